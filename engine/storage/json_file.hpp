#pragma once
// File plumbing shared by the stores: atomic replacement and a careful load that never
// lets an unreadable file be overwritten without a trace.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct FileWriteResult {
    bool ok = false;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
};

// Writes `bytes` to a temporary file in the target's folder, flushes and fsyncs it, then
// renames it over `target` (and syncs the folder). Readers see either the old file or the
// new one, never a part of it; on failure the old file is untouched and no temporary is
// left behind.
FileWriteResult write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

// Removes the temporaries that writes of `target` cut short (by a crash or a kill) left in
// its folder. True when none is left.
bool remove_unfinished_writes(const std::filesystem::path& target);

// The name an unreadable file is moved to: "<name>.corrupt-<UTC yyyymmddThhmmssZ>", with
// "-2", "-3", ... added when that name is taken.
std::filesystem::path set_aside_path(const std::filesystem::path& file);

enum class JsonFileState {
    Missing,     // no file: start empty
    Loaded,      // `object` holds the file's top-level object
    SetAside,    // unreadable; renamed to `set_aside_to`; start empty
    Unreadable,  // unreadable and could not be renamed: start empty, never write over it
};

struct JsonFileLoad {
    JsonFileState state = JsonFileState::Missing;
    nlohmann::json object = nlohmann::json::object();
    std::filesystem::path set_aside_to;
};

// Names used in the log lines of a store, e.g. {"preference file", "preferences"}.
struct StoreNames {
    std::string_view file;
    std::string_view contents;
};

// Reads a file that must hold one JSON object. A file that cannot be read or parsed, or
// holds something else, is moved aside and reported with an error line in the engine log.
JsonFileLoad load_json_object_file(const std::filesystem::path& file, StoreNames names);

// A 32-bit float as a JSON number with the shortest text that reads back to the same
// float (0.1f is written 0.1, not 0.10000000149011612). NaN and the infinities, which JSON
// has no numbers for, become {"float": "nan" | "inf" | "-inf"}.
nlohmann::json float_to_json(float value);
// The inverse: a JSON float number in float range, or the tagged form above. Integers,
// texts and anything else give nullopt (the stores treat them as another type).
std::optional<float> float_from_json(const nlohmann::json& j);

// Readable file text of a JSON document (indented, UTF-8 kept as is, ends with a newline).
std::string json_file_text(const nlohmann::json& doc);

}  // namespace engine
