#include "engine/storage/json_file.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string errno_text(int err) { return std::strerror(err); }

// Deepest nesting of arrays and objects in the text, counted without parsing (strings and
// their escapes skipped), so a hostile file is refused before any tree is built from it.
int nesting_depth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

fs::path set_aside_path(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file.string() + ".corrupt-" + stamp;
    fs::path candidate = base;
    // Stop at the first name that is free, or that cannot even be looked at (the rename
    // will then fail and say why).
    auto taken = [](const fs::path& p) {
        std::error_code ec;
        // Looks at the link itself, so a dangling symbolic link also counts as taken; a rename
        // onto it would replace it.
        const fs::file_status st = fs::symlink_status(p, ec);
        return !ec && st.type() != fs::file_type::not_found;
    };
    // The number is added to base, not to the last candidate, so the names run "-2", "-3" and
    // never "-2-3".
    for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

JsonFileLoad load_json_object_file(const fs::path& file, StoreNames names) {
    JsonFileLoad result;
    // Only a regular file is read: a FIFO or a device under the file's name would block the
    // launch, and counts as unreadable.
    FileReadResult read = read_regular_file(file);
    if (read.missing) return result;
    std::string problem;
    if (!read.ok()) {
        problem = std::move(read.error);
    } else if (nesting_depth({reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()}) >
               kMaxJsonDepth) {
        problem = "it nests values deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } else {
        try {
            nlohmann::json doc = nlohmann::json::parse(read.bytes);
            if (doc.is_object()) {
                result.state = JsonFileState::Loaded;
                result.object = std::move(doc);
                return result;
            }
            problem = std::string("it holds a JSON ") + doc.type_name() + ", not an object";
        } catch (const nlohmann::json::exception& e) {
            problem = read.bytes.empty() ? std::string("the file is empty") : std::string(e.what());
        }
    }

    // Keep the bytes: they may be all the player has, and someone may want to mend them.
    const fs::path aside = set_aside_path(file);
    if (::rename(file.c_str(), aside.c_str()) == 0) {
        result.state = JsonFileState::SetAside;
        Log::error("The " + std::string(names.file) + " " + in_quotes(file) + " could not be read (" + problem +
                   "); it was moved aside to " + in_quotes(aside) + " and the " + std::string(names.contents) +
                   " start empty.");
    } else {
        const int err = errno;
        result.state = JsonFileState::Unreadable;
        Log::error("The " + std::string(names.file) + " " + in_quotes(file) + " could not be read (" + problem +
                   ") nor moved aside (" + errno_text(err) + "); it is left as it is, the " +
                   std::string(names.contents) + " start empty and will not be written over it.");
    }
    return result;
}

nlohmann::json float_to_json(float value) {
    if (std::isnan(value)) return {{"float", "nan"}};
    if (std::isinf(value)) return {{"float", value > 0 ? "inf" : "-inf"}};
    char buf[64];
    // to_chars without a format gives the fewest digits that identify the float, "0.1" for 0.1f.
    // Reading those digits as a double gives the double nearest to 0.1, which the JSON writer
    // prints as 0.1; a plain cast would carry the float's rounding error into the text.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    double shortest = static_cast<double>(value);
    std::from_chars(buf, r.ptr, shortest);
    return shortest;
}

std::optional<float> float_from_json(const nlohmann::json& j) {
    // A whole float keeps its type through the file: 3.0f is written as 3.0 and is accepted here,
    // while a plain 3 is an integer and is not.
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Doubles up to half a float step above the largest float still round to it.
        const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
        if (!std::isfinite(d) || std::fabs(d) >= limit) return std::nullopt;
        return static_cast<float>(d);
    }
    // Exactly one member is required, so an object that merely contains "float" among others is
    // refused. The tags are case-sensitive: "NaN" gives nullopt.
    if (j.is_object() && j.size() == 1 && j.contains("float") && j["float"].is_string()) {
        const std::string& tag = j["float"].get_ref<const std::string&>();
        if (tag == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (tag == "inf") return std::numeric_limits<float>::infinity();
        if (tag == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::string json_file_text(const nlohmann::json& doc) {
    constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
    // An indented dump repeats the indentation of every level on every line: its size grows
    // with the square of the depth.
    if (!doc.is_object() || doc.empty()) return doc.dump(-1, ' ', false, kReplace) + "\n";
    std::string text = "{";
    const char* separator = "\n  ";
    for (const auto& [key, value] : doc.items()) {
        text += separator;
        text += nlohmann::json(key).dump(-1, ' ', false, kReplace);
        text += ": ";
        text += value.dump(-1, ' ', false, kReplace);
        separator = ",\n  ";
    }
    text += "\n}\n";
    return text;
}

}  // namespace engine
