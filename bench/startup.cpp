// Start-up cost of the stage content: drawing the 20 paintings and building the 40 stage puzzles
// (cutting, collider tracing, scene objects with prepared controllers).
//
// BM_StartUp times every part inside the same iterations, next to a baseline that copies each
// stage's picture once (the least any cut must do); the "*_ratio" counters are part time over
// baseline time. The other benchmarks time one part each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "content/puzzles/stage_puzzles.hpp"
#include "content/scene.hpp"
#include "engine/app/engine.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/scene/scene.hpp"

namespace cp = content::puzzles;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

const cp::StagePaintings& paintings() {
    static const cp::StagePaintings p = cp::draw_stage_paintings();
    return p;
}

// One copy of every stage's picture: the floor under cutting it.
std::size_t copy_pictures(const cp::StagePaintings& p) {
    std::size_t sum = 0;
    for (int i = 0; i < cp::kStageCount; ++i) {
        engine::Texture2D copy = *p.of(cp::paint_id(i));
        sum += copy.pixels()[static_cast<std::size_t>(i)].r;
    }
    return sum;
}

void BM_StartUp(benchmark::State& state) {
    double t_base = 0, t_paint = 0, t_cut = 0, t_trace = 0, t_objects = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        cp::StagePaintings drawn = cp::draw_stage_paintings();
        t_paint += seconds_since(t0);

        t0 = Clock::now();
        benchmark::DoNotOptimize(copy_pictures(drawn));
        t_base += seconds_since(t0);

        cp::StageBuilder builder({}, std::move(drawn));
        std::vector<cp::StageCut> cuts;
        t0 = Clock::now();
        for (int i = 0; i < cp::kStageCount; ++i) cuts.push_back(builder.cut(i));
        t_cut += seconds_since(t0);

        t0 = Clock::now();
        for (cp::StageCut& c : cuts) builder.trace_colliders(c);
        t_trace += seconds_since(t0);

        engine::Scene scene;
        t0 = Clock::now();
        engine::SceneObject& root = scene.create_object(cp::kStageRootName);
        for (const cp::StageCut& c : cuts) builder.instantiate(scene, &root.transform(), c);
        t_objects += seconds_since(t0);
        benchmark::DoNotOptimize(root.transform().child_count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["paintings_ms"] = 1e3 * t_paint / n;
    state.counters["cutting_ms"] = 1e3 * t_cut / n;
    state.counters["colliders_ms"] = 1e3 * t_trace / n;
    state.counters["objects_ms"] = 1e3 * t_objects / n;
    state.counters["puzzles_ms"] = 1e3 * (t_cut + t_trace + t_objects) / n;
    state.counters["baseline_ms"] = 1e3 * t_base / n;
    state.counters["cutting_ratio"] = t_cut / t_base;
    state.counters["colliders_ratio"] = t_trace / t_base;
    state.counters["puzzles_ratio"] = (t_cut + t_trace + t_objects) / t_base;
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

void BM_Paintings(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(cp::draw_stage_paintings());
}
BENCHMARK(BM_Paintings)->Unit(benchmark::kMillisecond);

void BM_CutFortyStages(benchmark::State& state) {
    cp::StageBuilder builder({}, paintings());
    for (auto _ : state)
        for (int i = 0; i < cp::kStageCount; ++i) benchmark::DoNotOptimize(builder.cut(i));
}
BENCHMARK(BM_CutFortyStages)->Unit(benchmark::kMillisecond);

void BM_TraceFortyStages(benchmark::State& state) {
    cp::StageBuilder builder({}, paintings());
    std::vector<cp::StageCut> cuts;
    for (int i = 0; i < cp::kStageCount; ++i) cuts.push_back(builder.cut(i));
    std::size_t points = 0;
    for (auto _ : state) {
        for (cp::StageCut& c : cuts) builder.trace_colliders(c);
        benchmark::DoNotOptimize(cuts.front().outlines.data());
    }
    for (const cp::StageCut& c : cuts)
        for (const auto& path : c.outlines) points += path.size();
    state.counters["collider_points"] = static_cast<double>(points);
}
BENCHMARK(BM_TraceFortyStages)->Unit(benchmark::kMillisecond);

// The whole start-up: paintings drawn, then the stage root with its 40 puzzles.
void BM_BuildStageRoot(benchmark::State& state) {
    for (auto _ : state) {
        engine::Scene scene;
        benchmark::DoNotOptimize(cp::build_stage_root(scene).transform().child_count());
    }
}
BENCHMARK(BM_BuildStageRoot)->Unit(benchmark::kMillisecond);

// One stage of eleven pieces (stage 40), with its painting given.
void BM_BuildOneStage(benchmark::State& state) {
    cp::StageBuilder builder({}, paintings());
    for (auto _ : state) {
        engine::Scene scene;
        benchmark::DoNotOptimize(builder.build_puzzle(scene, nullptr, cp::kStageCount - 1).name().size());
    }
}
BENCHMARK(BM_BuildOneStage)->Unit(benchmark::kMillisecond);

}  // namespace

// What a player waits for: the whole scene (paintings, puzzles, UI art, managers) and the
// first frame (every before-first-frame step, the draw list), without a window.
void BM_WholeSceneAndFirstFrame(benchmark::State& state) {
    engine::TemporaryDataFolder data;
    double scene_ms = 0, frame_ms = 0;
    for (auto _ : state) {
        engine::Engine eng;
        const auto t0 = std::chrono::steady_clock::now();
        content::build_game_scene(eng);
        const auto t1 = std::chrono::steady_clock::now();
        eng.step(1.0f / 60.0f);
        const auto t2 = std::chrono::steady_clock::now();
        scene_ms += std::chrono::duration<double, std::milli>(t1 - t0).count();
        frame_ms += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["scene_ms"] = scene_ms / n;
    state.counters["first_frame_ms"] = frame_ms / n;
}
BENCHMARK(BM_WholeSceneAndFirstFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
