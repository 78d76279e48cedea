#pragma once
// Scoped data folders, mainly for tests: every store and the analytics log use the given
// folder while the object lives, and the previous folder comes back afterwards.
#include <filesystem>
#include <optional>

namespace engine {

// Makes an existing (or creatable) folder current for its lifetime.
class ScopedDataFolder {
public:
    explicit ScopedDataFolder(const std::filesystem::path& folder);
    ~ScopedDataFolder();
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

private:
    std::optional<std::filesystem::path> previous_;
};

// Creates a fresh empty folder under the system's temporary folder, makes it current,
// and deletes it with everything in it at the end.
class TemporaryDataFolder {
public:
    TemporaryDataFolder();
    ~TemporaryDataFolder();
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::optional<std::filesystem::path> previous_;
};

}  // namespace engine
