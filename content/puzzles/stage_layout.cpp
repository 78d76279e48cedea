/*
 * Turns a zero-based stage index into the stage's piece count, painting id and object name. Each
 * lookup checks the index range first, and the name is built on the painting id, so two stages
 * that share a painting differ in name by their number alone.
 */
#include "content/puzzles/stage_layout.hpp"

#include <array>
#include <cctype>
#include <stdexcept>

#include "content/art/paintings.hpp"

namespace content::puzzles {

namespace {

struct Band {
    int lastStage;  // 1-based, inclusive
    int pieces;
};
// Must stay in ascending order of lastStage, since piece_amount takes the first band that reaches
// the stage: index 6 is stage 7, which passes 3 and 6 and stops at {9, 5}, so 5 pieces.
constexpr std::array<Band, 9> kPieceBands{{
    {3, 3}, {6, 4}, {9, 5}, {12, 6}, {16, 7}, {22, 8}, {28, 9}, {34, 10}, {40, 11},
}};

void check_index(int stage_index) {
    if (stage_index < 0 || stage_index >= kStageCount) {
        throw std::out_of_range("no stage with index " + std::to_string(stage_index));
    }
}

}  // namespace

int piece_amount(int stage_index) {
    check_index(stage_index);
    for (const Band& b : kPieceBands)
        if (stage_index + 1 <= b.lastStage) return b.pieces;
    return kPieceBands.back().pieces;
}

int paint_id(int stage_index) {
    check_index(stage_index);
    return stage_index % art::kPaintingCount + 1;
}

std::string stage_name(int stage_index) {
    check_index(stage_index);
    const int n = stage_index + 1;  // 1..40
    // Pads to two digits, so n = 7 gives "07"; this form holds up to 99.
    const std::string number{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    // "Harbour at Dusk" -> "HarbourAtDusk": words capitalised, spaces and marks dropped.
    std::string title;
    bool word_start = true;
    for (const char c : art::painting_title(paint_id(stage_index))) {
        // The character functions are undefined for negative char values, hence the cast.
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            word_start = true;
            continue;
        }
        title += word_start ? static_cast<char>(std::toupper(u)) : c;
        word_start = false;
    }
    return std::string("Stage") + number + "_" + title;
}

}  // namespace content::puzzles
