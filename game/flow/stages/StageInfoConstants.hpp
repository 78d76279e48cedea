#pragma once
// The fixed per-stage tables: stage numbers, piece counts, paintings and the two star limits.
#include <array>
#include <cstdint>

namespace StageTables {
inline constexpr int StageCount = 40;
using Table = std::array<std::int32_t, StageCount>;

// One value per band of stage numbers: 1-3, 4-6, 7-9, 10-12, 13-16, 17-22, 23-28, 29-34, 35-40.
constexpr Table Stepped(std::array<std::int32_t, 9> values) {
    constexpr std::array<int, 9> lastStageOfBand{3, 6, 9, 12, 16, 22, 28, 34, 40};
    Table t{};
    int band = 0;
    for (int i = 0; i < StageCount; ++i) {
        while (i + 1 > lastStageOfBand[band]) ++band;
        t[i] = values[band];
    }
    return t;
}
}  // namespace StageTables

class StageInfoConstants {
public:
    static constexpr int StageCount = StageTables::StageCount;
    using Table = StageTables::Table;

    // Indexed by the 0-based stage index.
    static inline Table StageNumbers = [] {
        Table t{};
        for (int i = 0; i < StageCount; ++i) t[i] = i + 1;
        return t;
    }();
    static inline Table PieceAmount = StageTables::Stepped({3, 4, 5, 6, 7, 8, 9, 10, 11});
    // Stages 1-20 show paintings 1-20, stages 21-40 show them again.
    static inline const Table PaintId = [] {
        Table t{};
        for (int i = 0; i < StageCount; ++i) t[i] = i % 20 + 1;
        return t;
    }();

    // The 3-star limit in whole seconds: the least clear time that earns only 2 stars.
    static int GetStar3Time(int stageIndex);
    // The 2-star limit in whole seconds: the least clear time that earns only 1 star.
    static int GetStar2Time(int stageIndex);

private:
    static inline const Table Star2MinTime = StageTables::Stepped({5, 8, 10, 15, 20, 25, 30, 35, 40});
    static inline const Table Star1MinTime = StageTables::Stepped({10, 16, 20, 30, 40, 50, 60, 70, 80});
};
