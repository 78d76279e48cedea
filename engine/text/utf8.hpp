#pragma once
// UTF-8 to code points and back. Malformed input never throws: each bad byte becomes one
// U+FFFD, so a broken label still shows where it went wrong.
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

std::u32string utf8_decode(std::string_view utf8);
std::string utf8_encode(std::u32string_view text);
void utf8_append(std::string& out, char32_t cp);

}  // namespace engine
