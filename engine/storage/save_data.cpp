/*
 * Holds the save data as one JSON object, doc_, that mirrors the file. Saved and deleted keys
 * travel through a Batch: commit() applies them to a copy, write() replaces the file with that
 * copy, and only then does the copy become doc_. delete_file() bypasses this and removes the file
 * directly.
 */
#include "engine/storage/save_data.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"

namespace engine {

namespace {
constexpr StoreNames kNames{"save file", "save data"};
}

namespace detail {
std::optional<std::int32_t> decode_int32(const nlohmann::json& j) {
    // is_number_integer() is also true for unsigned numbers, so these are handled first: read as
    // int64, 18446744073709551615 would turn into -1 and pass the range test. 2147483647 is
    // accepted here, 2147483648 is not.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return static_cast<std::int32_t>(v);
        return std::nullopt;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}
}  // namespace detail

SaveData& SaveData::instance() {
    static SaveData store;
    static unsigned opened_for = 0;
    const unsigned generation = data_folder_generation();
    if (opened_for != generation) {
        store.open(data_folder() / kSaveDataFileName);
        opened_for = generation;
    }
    return store;
}

SaveData::SaveData(std::filesystem::path file) { open(std::move(file)); }

void SaveData::open(std::filesystem::path file) {
    file_ = std::move(file);
    // A kill during an earlier save leaves its temporary behind; nothing else will ever read it.
    remove_stale_temporaries(file_);
    JsonFileLoad loaded = load_json_object_file(file_, kNames);
    doc_ = std::move(loaded.object);
    locked_ = loaded.state == JsonFileState::Unreadable;
}

bool SaveData::write(const nlohmann::json& doc) {
    if (file_.empty()) {
        Log::error("The save data cannot be written: the store is not tied to a file.");
        return false;
    }
    if (locked_) {
        Log::error("The save data is not written: \"" + file_.string() +
                   "\" could not be read nor moved aside, and it is not written over.");
        return false;
    }
    const FileWriteResult written = write_file_atomically(file_, json_file_text(doc));
    if (!written) {
        Log::error("The save data could not be written to \"" + file_.string() + "\": " + written.error);
        return false;
    }
    return true;
}

bool SaveData::Batch::commit() {
    if (ops_.empty()) return true;
    nlohmann::json next = store_->doc_;
    // Changes apply in the order they were queued, so the last one for a key wins; erasing an
    // absent key does nothing.
    for (auto& [key, value] : ops_) {
        if (value)
            next[key] = std::move(*value);
        else
            next.erase(key);
    }
    // The values were moved out above, so the batch must be filled again before another commit,
    // also after a failed write.
    ops_.clear();
    if (!store_->write(next)) return false;
    store_->doc_ = std::move(next);
    return true;
}

bool SaveData::delete_key(std::string_view key) {
    // A missing key already counts as deleted, and the file is not rewritten for it.
    if (!key_exists(key)) return true;
    return batch().delete_key(key).commit();
}

bool SaveData::delete_file() {
    if (file_.empty()) {
        doc_ = nlohmann::json::object();
        return true;
    }
    // A file that is already gone counts as deleted.
    if (std::remove(file_.c_str()) != 0 && errno != ENOENT) {
        // Copied first because building the message and logging may change errno.
        const int err = errno;
        Log::error("The save file \"" + file_.string() + "\" could not be deleted: " + std::strerror(err));
        return false;
    }
    doc_ = nlohmann::json::object();
    // Deleting the whole file is an explicit wish, also for a file that was unreadable.
    locked_ = false;
    return true;
}

}  // namespace engine
