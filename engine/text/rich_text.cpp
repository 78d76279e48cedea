/*
 * Turns marked-up UTF-8 into runs of equally styled characters plus a list of link ids. The parser
 * walks the decoded text once: at each '<' it looks for a closing '>' and tries the body as a tag,
 * and whatever is not accepted is appended as ordinary text. Accepted tags change only the
 * open-tag state (depth counters for bold, italic and underline, stacks for colours and links) or
 * add a line break. Each appended character takes its style from that state at that moment.
 */
#include "engine/text/rich_text.hpp"

#include <array>
#include <cstdint>

#include "engine/text/utf8.hpp"

namespace engine {

namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = ascii_lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Strips one pair of matching quotes.
std::string_view unquote(std::string_view v) {
    // The size check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr std::array<NamedColor, 8> kNamedColors{{
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"green", {0, 1, 0, 1}},
    {"orange", {1, 128 / 255.0f, 0, 1}},
    {"purple", {160 / 255.0f, 32 / 255.0f, 240 / 255.0f, 1}},
    {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
}};

class Parser {
public:
    ParsedText run(std::u32string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == U'<') {
                const std::size_t end = tag_end(text, i);
                // A refused tag loses only its '<' to the plain text here; the rest is scanned
                // again as normal characters. In "a<<b>c" the first '<' stays as text, the second
                // opens a bold tag, and c is bold.
                if (end != std::u32string_view::npos && apply_tag(text.substr(i + 1, end - i - 1))) {
                    i = end + 1;
                    continue;
                }
            }
            append(text[i]);
            ++i;
        }
        // Moves the result out, so a Parser is good for one run.
        return std::move(out_);
    }

private:
    // Index of the '>' closing the tag that starts at `open`, or npos when another '<'
    // comes first (then this '<' is plain text) or nothing closes it.
    static std::size_t tag_end(std::u32string_view text, std::size_t open) {
        for (std::size_t j = open + 1; j < text.size(); ++j) {
            if (text[j] == U'>') return j;
            if (text[j] == U'<') break;
        }
        return std::u32string_view::npos;
    }

    // Tags are ASCII; a body with anything else is not a tag we know.
    static std::optional<std::string> ascii(std::u32string_view body) {
        std::string s;
        s.reserve(body.size());
        for (char32_t c : body) {
            if (c >= 0x80) return std::nullopt;
            s.push_back(static_cast<char>(c));
        }
        return s;
    }

    // Applies a known tag and returns true; returns false to keep the tag as text.
    bool apply_tag(std::u32string_view body32) {
        // Must stay a named local: body and the views cut from it point into this string.
        const auto decoded = ascii(body32);
        if (!decoded || decoded->empty()) return false;
        std::string_view body = *decoded;

        if (body.front() == '/') {
            const std::string_view name = body.substr(1);
            // Needs nothing open: </br> gives a line break just as <br> does.
            if (iequals(name, "br")) return line_break();
            if (iequals(name, "b")) return close_count(bold_);
            if (iequals(name, "i")) return close_count(italic_);
            if (iequals(name, "u")) return close_count(underline_);
            if (iequals(name, "color")) return close_stack(colors_);
            if (iequals(name, "link")) return close_stack(link_stack_);
            return false;
        }

        const std::size_t eq = body.find('=');
        // Without '=', eq is npos and substr takes the whole body as the name.
        const std::string_view name = body.substr(0, eq);
        if (eq == std::string_view::npos) {
            if (iequals(name, "b")) return ++bold_, true;
            if (iequals(name, "i")) return ++italic_, true;
            if (iequals(name, "u")) return ++underline_, true;
            if (iequals(name, "br") || iequals(name, "br/") || iequals(name, "br /")) return line_break();
            return false;
        }
        const std::string_view value = unquote(body.substr(eq + 1));
        if (iequals(name, "color")) {
            const auto c = parse_text_color(value);
            if (!c) return false;
            colors_.push_back(*c);
            return true;
        }
        if (iequals(name, "link")) {
            // The current size is the index the id gets on the next line, so the push must come
            // before emplace_back. Ids are not merged: two links with the same id get two indexes.
            link_stack_.push_back(static_cast<int>(out_.links.size()));
            out_.links.emplace_back(value);
            return true;
        }
        return false;
    }

    // Each kind of tag is counted on its own, so tags may overlap: in "<b><i>x</b>y</i>" x is bold
    // italic and y is only italic. At depth zero it returns false, which keeps the closing tag as
    // text.
    static bool close_count(int& depth) {
        if (depth == 0) return false;
        --depth;
        return true;
    }

    // Popping brings back the enclosing colour or link, so after an inner </color> the outer
    // colour applies again.
    template <typename T>
    static bool close_stack(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }

    bool line_break() {
        append(U'\n');
        return true;
    }

    TextStyle current_style() const {
        TextStyle s;
        if (!colors_.empty()) s.color = colors_.back();
        s.bold = bold_ > 0;
        s.italic = italic_ > 0;
        s.underline = underline_ > 0;
        s.link = link_stack_.empty() ? -1 : link_stack_.back();
        return s;
    }

    void append(char32_t c) {
        TextStyle style = current_style();
        // Compares styles, not tags, so "<b>a</b><b>b</b>" yields one bold run "ab". Creating a
        // run only when a character arrives is what keeps empty runs out.
        if (out_.runs.empty() || !(out_.runs.back().style == style)) out_.runs.push_back({{}, style});
        out_.runs.back().text.push_back(c);
    }

    ParsedText out_;
    std::vector<Color> colors_;
    std::vector<int> link_stack_;
    int bold_ = 0, italic_ = 0, underline_ = 0;
};

}  // namespace

std::u32string ParsedText::plain_text() const {
    std::u32string s;
    for (const TextRun& r : runs) s += r.text;
    return s;
}

std::string_view ParsedText::link_id(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= links.size()) return {};
    return links[static_cast<std::size_t>(index)];
}

ParsedText parse_rich_text(std::string_view utf8) { return Parser{}.run(utf8_decode(utf8)); }

std::optional<Color> parse_text_color(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        const std::size_t n = hex.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
        std::array<int, 4> ch{0, 0, 0, 255};
        // Three or four digits mean one digit per channel, six or eight mean two. Alpha keeps its
        // preset 255 when the text has no fourth channel.
        const std::size_t per = (n <= 4) ? 1 : 2;
        for (std::size_t k = 0; k * per < n; ++k) {
            int v = 0;
            for (std::size_t d = 0; d < per; ++d) {
                const int h = hex_value(hex[k * per + d]);
                if (h < 0) return std::nullopt;
                v = v * 16 + h;
            }
            // Multiplying by 17 doubles the digit, so F becomes 255 and 8 becomes 136 (hex 88).
            // "#F80" thus gives 255, 136, 0 with alpha 255, the same as "#FF8800".
            ch[k] = per == 1 ? v * 17 : v;
        }
        return Color{ch[0] / 255.0f, ch[1] / 255.0f, ch[2] / 255.0f, ch[3] / 255.0f};
    }
    for (const NamedColor& nc : kNamedColors)
        if (iequals(value, nc.name)) return nc.color;
    return std::nullopt;
}

}  // namespace engine
