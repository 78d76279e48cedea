#pragma once
// File plumbing shared by the stores: atomic replacement and a careful load that never
// lets an unreadable file be overwritten without a trace.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/files.hpp"

namespace engine {

// Deepest nesting of arrays and objects a store file may hold. The stores' own values nest
// two or three levels; anything deeper is damage, and copying or writing it could exhaust
// the stack.
inline constexpr int kMaxJsonDepth = 64;

// The name an unreadable file is moved to: "<name>.corrupt-<UTC yyyymmddThhmmssZ>", with
// "-2", "-3", ... added when that name is taken.
std::filesystem::path set_aside_path(const std::filesystem::path& file);

enum class JsonFileState {
    Missing,     // no file: start empty
    Loaded,      // `object` holds the file's top-level object
    SetAside,    // unreadable; renamed to its set_aside_path; start empty
    Unreadable,  // unreadable and could not be renamed: start empty, never write over it
};

struct JsonFileLoad {
    JsonFileState state = JsonFileState::Missing;
    nlohmann::json object = nlohmann::json::object();
};

// Names used in the log lines of a store, e.g. {"preference file", "preferences"}.
struct StoreNames {
    std::string_view file;
    std::string_view contents;
};

// Reads a file that must hold one JSON object. A file that cannot be read or parsed, nests
// deeper than kMaxJsonDepth, or holds something else, is moved aside and reported with an error line in the engine log.
JsonFileLoad load_json_object_file(const std::filesystem::path& file, StoreNames names);

// A 32-bit float as a JSON number with the shortest text that reads back to the same
// float (0.1f is written 0.1, not 0.10000000149011612). NaN and the infinities, which JSON
// has no numbers for, become {"float": "nan" | "inf" | "-inf"}.
nlohmann::json float_to_json(float value);
// The inverse: a JSON float number in float range, or the tagged form above. Integers,
// texts and anything else give nullopt (the stores treat them as another type).
std::optional<float> float_from_json(const nlohmann::json& j);

// Readable file text of a JSON object: one top-level key per line, each value written
// compactly, so the text never grows faster than the document (UTF-8 kept as is, ends with
// a newline).
std::string json_file_text(const nlohmann::json& doc);

}  // namespace engine
