#pragma once
// Rich-text markup as the game's labels carry it: <b>, <i>, <u>, <color=...>, <link="id">
// and <br>, each closed by its </name> tag. Anything else that looks like a tag, and a
// closing tag with nothing open to close, stays in the text as typed, so a stray '<' in a
// message is never swallowed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct TextStyle {
    std::optional<Color> color;  // none: the label's own colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int link = -1;  // index into ParsedText::links, -1 outside every link
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::u32string text;  // may hold '\n' (from the source or from <br>)
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

struct ParsedText {
    // Adjacent characters of the same style share one run; no run is empty.
    std::vector<TextRun> runs;
    // Ids of the link tags in the order they were opened; a link's index is its position here.
    std::vector<std::string> links;

    std::u32string plain_text() const;
    // Empty when `index` names no link.
    std::string_view link_id(int index) const;
};

ParsedText parse_rich_text(std::string_view utf8);

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or one of the names
// black, blue, green, orange, purple, red, white, yellow.
std::optional<Color> parse_text_color(std::string_view value);

}  // namespace engine
