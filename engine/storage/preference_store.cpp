/*
 * Keeps typed preferences in a map and moves them between memory and one JSON file. open() fills
 * the map, the getters read it through find(), the setters change it through put(), and save()
 * writes the whole map back. Changes only raise dirty_ until a save succeeds, and locked_, settled
 * by each open(), makes save() refuse to write.
 */
#include "engine/storage/preference_store.hpp"

#include "engine/storage/save_data.hpp"

#include <limits>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/json_file.hpp"

namespace engine {

namespace {

constexpr StoreNames kNames{"preference file", "preferences"};

}  // namespace

PreferenceStore& PreferenceStore::instance() {
    static PreferenceStore store;
    static unsigned opened_for = 0;
    const unsigned generation = data_folder_generation();
    // A new generation number means the file must be opened again, and values not yet saved for
    // the former folder are dropped then. opened_for is set after open(), so if data_folder()
    // throws, the next call tries again.
    if (opened_for != generation) {
        store.open(data_folder() / kPreferenceFileName);
        opened_for = generation;
    }
    return store;
}

PreferenceStore::PreferenceStore(std::filesystem::path file) { open(std::move(file)); }

void PreferenceStore::open(std::filesystem::path file) {
    file_ = std::move(file);
    values_.clear();
    dirty_ = false;
    locked_ = false;
    // A kill during an earlier save leaves its temporary behind; nothing else will ever read it.
    remove_stale_temporaries(file_);
    JsonFileLoad loaded = load_json_object_file(file_, kNames);
    locked_ = loaded.state == JsonFileState::Unreadable;
    // items() only refers to the object, so loaded has to be a named variable that outlives the
    // loop.
    for (const auto& [key, j] : loaded.object.items()) {
        // Whole numbers are tried first and stay ints. One outside the 32-bit range, such as
        // 3000000000, passes neither numeric test, because float_from_json refuses integers, and
        // ends in the warning below.
        if (auto i = detail::decode_int32(j)) {
            values_.emplace(key, *i);
        } else if (auto f = float_from_json(j)) {
            values_.emplace(key, *f);
        } else if (j.is_string()) {
            values_.emplace(key, j.get<std::string>());
        } else {
            // Not something this store can hold; say so, since the next save drops it.
            Log::warning("The preference \"" + key + "\" in \"" + file_.string() + "\" holds a JSON " +
                         j.type_name() + ", which is not a preference value; it is ignored.");
        }
    }
}

template <class T>
const T* PreferenceStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    // get_if gives null for another type, so a missing key and a mismatched type look the same to
    // the getters.
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

bool PreferenceStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t PreferenceStore::get_int(std::string_view key, std::int32_t default_value) const {
    const auto* v = find<std::int32_t>(key);
    return v ? *v : default_value;
}

float PreferenceStore::get_float(std::string_view key, float default_value) const {
    const auto* v = find<float>(key);
    return v ? *v : default_value;
}

std::string PreferenceStore::get_string(std::string_view key, std::string_view default_value) const {
    const auto* v = find<std::string>(key);
    return v ? *v : std::string(default_value);
}

void PreferenceStore::put(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    // Set even when the new value equals the old one.
    dirty_ = true;
}

void PreferenceStore::set_int(std::string_view key, std::int32_t value) { put(key, value); }
void PreferenceStore::set_float(std::string_view key, float value) { put(key, value); }
void PreferenceStore::set_string(std::string_view key, std::string_view value) { put(key, std::string(value)); }

void PreferenceStore::delete_key(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::delete_all() {
    // Clearing an empty store is no change, but a dirty_ left by an earlier deletion must stay
    // set, since the file may still hold those keys.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool PreferenceStore::save() {
    if (file_.empty()) {
        Log::error("The preferences cannot be saved: the store is not tied to a file.");
        return false;
    }
    if (locked_) {
        Log::error("The preferences are not saved: \"" + file_.string() +
                   "\" could not be read nor moved aside, and it is not written over.");
        return false;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : values_) {
        nlohmann::json& slot = doc[entry.first];
        std::visit(
            [&slot](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // Floats need float_to_json so that they load as floats again and NaN survives;
                // ints and texts go in directly.
                if constexpr (std::is_same_v<V, float>)
                    slot = float_to_json(v);
                else
                    slot = v;
            },
            entry.second);
    }
    const FileWriteResult written = write_file_atomically(file_, json_file_text(doc));
    if (!written) {
        Log::error("The preferences could not be saved to \"" + file_.string() + "\": " + written.error);
        return false;
    }
    // Reached only after a successful write, so a failed save still counts as unsaved.
    dirty_ = false;
    return true;
}

}  // namespace engine
