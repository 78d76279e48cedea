/*
 * Works out, prepares and remembers the one folder the process keeps its data in.
 * set_data_folder() passes a path through prepare_data_folder() before it replaces the current
 * folder, while clearing and exchanging replace it unchecked. All three raise a generation count,
 * by which users of the old folder notice the change. default_data_folder() only computes a path
 * and leaves the current folder alone.
 */
#include "engine/storage/data_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/files.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct CurrentFolder {
    std::optional<fs::path> folder;
    // Starts at 1, so a user that remembers 0 sees a change on its first comparison.
    unsigned generation = 1;
};

CurrentFolder& current() {
    static CurrentFolder c;
    return c;
}

// False for null, empty and relative values; an empty string has its terminator at index 0.
bool usable(const char* value) { return value && value[0] == '/'; }

}  // namespace

fs::path default_data_folder(std::string_view product, const char* xdg_data_home, const char* home) {
    // The name must be a single path component: a leading slash would replace the base folder when
    // joined, ".." would climb out of it, and a NUL would cut the path short in system calls.
    if (product.empty() || product == "." || product == ".." || product.find('/') != std::string_view::npos ||
        product.find('\0') != std::string_view::npos)
        throw StorageError("The product name \"" + std::string(product) + "\" cannot be used as a folder name");
    // The XDG rules say a relative value is invalid and must be ignored.
    if (usable(xdg_data_home)) return fs::path(xdg_data_home) / std::string(product);
    if (usable(home)) return fs::path(home) / ".local" / "share" / std::string(product);
    throw StorageError("No home folder is known (HOME is unset and XDG_DATA_HOME is not an absolute path); "
                       "give the data folder with --data-dir");
}

fs::path default_data_folder(std::string_view product) {
    const char* home = std::getenv("HOME");
    if (!usable(home)) {
        // Services started without HOME still have a passwd entry.
        if (const passwd* pw = getpwuid(getuid()); pw && usable(pw->pw_dir)) home = pw->pw_dir;
    }
    // `home` may still be null here; the other overload then throws unless XDG_DATA_HOME is
    // absolute.
    return default_data_folder(product, std::getenv("XDG_DATA_HOME"), home);
}

fs::path prepare_data_folder(const fs::path& folder) {
    if (folder.empty()) throw StorageError("The data folder path is empty");
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    if (ec) throw StorageError("Cannot resolve the data folder " + in_quotes(folder) + ": " + ec.message());
    // Purely textual: "/a/b/../c" becomes "/a/c" without a look at the disk.
    absolute = absolute.lexically_normal();

    if (fs::exists(absolute, ec) && !fs::is_directory(absolute, ec))
        throw StorageError("The data folder " + in_quotes(absolute) + " exists but is not a folder");
    // A folder that already exists is no error here, so new and existing folders take the same
    // path.
    fs::create_directories(absolute, ec);
    if (ec) throw StorageError("Cannot create the data folder " + in_quotes(absolute) + ": " + ec.message());
    if (!fs::is_directory(absolute, ec))
        throw StorageError("The data folder " + in_quotes(absolute) + " exists but is not a folder");

    // A folder we may list but not write in would only fail later, at the first save.
    std::string probe = (absolute / ".write-test-XXXXXX").string();
    // mkstemp writes the unique name over the X characters in `probe`, which must therefore be
    // writable and afterwards names the file to remove. It never opens an existing file.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        // Saved first, because building the message could change errno.
        const int err = errno;
        throw StorageError("Cannot write in the data folder " + in_quotes(absolute) + ": " + std::strerror(err));
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return absolute;
}

void set_data_folder(const fs::path& folder) {
    // If this throws, the previous folder and its generation stay in force.
    fs::path prepared = prepare_data_folder(folder);
    auto& c = current();
    c.folder = std::move(prepared);
    ++c.generation;
}

void clear_data_folder() {
    auto& c = current();
    c.folder.reset();
    ++c.generation;
}

bool has_data_folder() { return current().folder.has_value(); }

const fs::path& data_folder() {
    const auto& c = current();
    if (!c.folder)
        throw StorageError("No data folder is set: the player sets one at start-up, tests use "
                           "engine::TemporaryDataFolder");
    return *c.folder;
}

unsigned data_folder_generation() { return current().generation; }

namespace detail {
std::optional<fs::path> exchange_data_folder(std::optional<fs::path> folder) {
    auto& c = current();
    std::optional<fs::path> previous = std::move(c.folder);
    // Needed even when `folder` is empty: an optional that was moved from still counts as holding
    // a value.
    c.folder = std::move(folder);
    ++c.generation;
    return previous;
}
}  // namespace detail

}  // namespace engine
