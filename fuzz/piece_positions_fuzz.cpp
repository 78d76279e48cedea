// Saved piece positions are outside input (a hand-edited or damaged preference file). A load
// must swallow anything, and what the puzzle saves after a load must load back to itself:
// save(load(x)) read again and saved gives the same pieces in the same places. Depth is
// compared loosely: a regroup puts members a hair in front of their group's mean depth, so
// grouped pieces creep forward by that much at every launch.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/preference_store.hpp"
#include "fuzz/fuzz_support.hpp"
#include "tests/game/puzzle/model/PlayFixture.hpp"

namespace {

const std::string kKey = "Puzzle";
const std::string kPositionsKey = "Puzzle_Positions";

struct Texts {
    std::optional<std::string> placed, positions;
    bool operator==(const Texts&) const = default;
};

struct Shape {
    int cols = 3, rows = 3;
    bool groups = false, turning = false, positionSaving = true;
};

// The positions text as numbers: id then x, y, z, angle per entry.
std::vector<std::vector<double>> Entries(const std::string& text) {
    std::vector<std::vector<double>> out;
    std::size_t start = 0;
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        std::vector<double>& entry = out.emplace_back();
        std::size_t at = start;
        while (at <= bar) {
            const std::size_t end = std::min(text.find('/', at), bar);
            double v = NAN;
            std::from_chars(text.data() + at, text.data() + end, v);
            entry.push_back(v);
            at = end + 1;
        }
        start = bar + 1;
    }
    return out;
}

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance * (1 + std::fabs(a)); }

bool SamePlaces(const std::string& a, const std::string& b) {
    const auto ea = Entries(a), eb = Entries(b);
    if (ea.size() != eb.size()) return false;
    for (std::size_t i = 0; i < ea.size(); ++i) {
        if (ea[i].size() != 5 || eb[i].size() != 5 || ea[i][0] != eb[i][0]) return false;
        if (!Near(ea[i][1], eb[i][1], 1e-5) || !Near(ea[i][2], eb[i][2], 1e-5) || !Near(ea[i][3], eb[i][3], 1e-3))
            return false;
        const double turn = std::remainder(ea[i][4] - eb[i][4], 360.0);
        if (std::fabs(turn) > 1e-3) return false;
    }
    return true;
}

std::optional<std::string> Read(const std::string& key) {
    engine::PreferenceStore& store = engine::PreferenceStore::instance();
    if (!store.has_key(key)) return std::nullopt;
    return store.get_string(key);
}

// One launch: the pieces scattered as a new stage has them, the texts loaded, the regroup
// given its tenth of a second, then saved as at quitting.
Texts LoadAndSave(const Shape& s, const Texts& in) {
    puzzle_test::PlayFixture p(puzzle_test::FixtureOptions{.cols = s.cols, .rows = s.rows, .groups = s.groups});
    p.c().randomizeRotation = s.turning;
    p.c().enablePositionSaving = s.positionSaving;
    p.ScatterInARow();
    engine::PreferenceStore& store = engine::PreferenceStore::instance();
    if (in.placed) store.set_string(kKey, *in.placed);
    if (in.positions) store.set_string(kPositionsKey, *in.positions);
    p.c().LoadProgress(kKey);
    p.Frames(10);
    store.delete_key(kKey);
    store.delete_key(kPositionsKey);
    p.c().SaveProgress(kKey);
    return {Read(kKey), Read(kPositionsKey)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_log();
    fuzz::Input in(data, size);
    const std::uint8_t shape = in.byte();
    Shape s;
    s.cols = 1 + (shape & 3);
    s.rows = 1 + ((shape >> 2) & 1) + ((shape >> 3) & 1);
    s.groups = (shape >> 4) & 1;
    s.turning = (shape >> 5) & 1;
    s.positionSaving = !((shape >> 6) & 1);
    Texts read;
    if (!in.empty()) read.placed = std::string(in.part('\n'));
    if (!in.empty()) read.positions = std::string(in.rest());

    const Texts saved = LoadAndSave(s, read);
    FUZZ_CHECK(saved.placed.has_value(), "the placed ids are always saved");
    FUZZ_CHECK(saved.positions.has_value() == s.positionSaving, "positions are saved exactly when enabled");
    const Texts again = LoadAndSave(s, saved);
    const bool same = again.placed == saved.placed && again.positions.has_value() == saved.positions.has_value() &&
                      (!saved.positions || SamePlaces(*saved.positions, *again.positions));
    if (!same) {
        std::fprintf(stderr, "saved:  [%s] [%s]\nreload: [%s] [%s]\n", saved.placed->c_str(),
                     saved.positions.value_or("-").c_str(), again.placed.value_or("-").c_str(),
                     again.positions.value_or("-").c_str());
        FUZZ_CHECK(false, "what a load saved loads back to the same texts");
    }
    return 0;
}
