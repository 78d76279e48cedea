#pragma once
// The preference store: small typed values (32-bit integers, floats, texts) under text
// keys, held in memory and written to the preference file only by save(). The player
// saves once more when it quits.
//
// Game code reaches the one store of the current data folder with instance(). Other
// instances may be made on any file, e.g. by a test that wants to see what is on disk.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    // The store backed by <data folder>/preferences.json, opened on first use and reopened
    // after the data folder changes. Throws StorageError when no data folder is set.
    static PreferenceStore& instance();

    PreferenceStore() = default;  // not tied to a file: save() reports a failure
    explicit PreferenceStore(std::filesystem::path file);
    // Drops what is held and loads `file` (a file that cannot be read is moved aside).
    void open(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

    bool has_key(std::string_view key) const;
    // A key that is missing, or holds a value of another type, reads as the default.
    std::int32_t get_int(std::string_view key, std::int32_t default_value = 0) const;
    float get_float(std::string_view key, float default_value = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view default_value = {}) const;

    // A key holds one value; setting it with another type replaces the value and its type.
    // Texts are UTF-8; bytes that are not are written to the file as U+FFFD.
    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void delete_key(std::string_view key);
    void delete_all();

    // Writes every value to the file atomically. Returns false, with an error line in the
    // engine log, when the file could not be written; the values stay in memory.
    bool save();
    bool has_unsaved_changes() const { return dirty_; }
    std::size_t size() const { return values_.size(); }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    template <class T>
    const T* find(std::string_view key) const;
    void put(std::string_view key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // The file there could not be read nor moved aside: never write over it.
    bool locked_ = false;
};

}  // namespace engine
