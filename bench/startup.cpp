// Start-up cost of the stage content: drawing the 20 paintings and building the 40 stage puzzles
// (cutting, collider tracing, scene objects with prepared controllers).
//
// BM_StartUp times every part inside the same iterations, next to a baseline that copies each
// stage's picture once (the least any cut must do); the "*_ratio" counters are part time over
// baseline time. The other benchmarks time one part each; the last two set the whole scene
// and the whole player process on every core against one thread, in the same iterations.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/puzzles/stage_puzzles.hpp"
#include "content/scene.hpp"
#include "engine/app/engine.hpp"
#include "engine/core/worker_pool.hpp"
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
        t0 = Clock::now();
        std::vector<cp::StageCut> cuts = builder.cut_all();
        t_cut += seconds_since(t0);

        t0 = Clock::now();
        builder.trace_all(cuts);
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
    for (auto _ : state) benchmark::DoNotOptimize(builder.cut_all());
}
BENCHMARK(BM_CutFortyStages)->Unit(benchmark::kMillisecond);

void BM_TraceFortyStages(benchmark::State& state) {
    cp::StageBuilder builder({}, paintings());
    std::vector<cp::StageCut> cuts = builder.cut_all();
    std::size_t points = 0;
    for (auto _ : state) {
        builder.trace_all(cuts);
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

namespace {

// The same scene and first frame on one thread and on the process's pool, alternating in every
// iteration so both see the same load: "speedup" is one-thread time over pool time.
void BM_WholeSceneOneThreadAgainstAll(benchmark::State& state) {
    engine::TemporaryDataFolder data;
    const int all = engine::WorkerPool::default_threads();
    double one_ms = 0, all_ms = 0;
    auto build = [] {
        engine::Engine eng;
        const auto t0 = Clock::now();
        content::build_game_scene(eng);
        eng.step(1.0f / 60.0f);
        return 1e3 * seconds_since(t0);
    };
    for (auto _ : state) {
        engine::WorkerPool::set_shared_threads(1);
        one_ms += build();
        engine::WorkerPool::set_shared_threads(all);
        all_ms += build();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["threads"] = all;
    state.counters["one_thread_ms"] = one_ms / n;
    state.counters["all_threads_ms"] = all_ms / n;
    state.counters["speedup"] = one_ms / all_ms;
}
BENCHMARK(BM_WholeSceneOneThreadAgainstAll)->Unit(benchmark::kMillisecond)->Iterations(6);

// The whole player process to its first frame (headless), started from this benchmark's
// folder, on one thread and on all, alternating. Skipped when the player is not built there.
double run_player(const std::string& player, const std::string& data_dir, bool one_thread) {
    std::vector<std::string> args = {player, "--headless", "--frames", "1", "--data-dir", data_dir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).rfind("JG_THREADS=", 0) != 0) env_strings.emplace_back(*e);
    if (one_thread) env_strings.emplace_back("JG_THREADS=1");
    std::vector<char*> envp;
    for (std::string& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, player.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return 1e3 * seconds_since(t0);
}

void BM_PlayerToFirstFrame(benchmark::State& state) {
    const std::filesystem::path player = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "jigsaw-gallery";
    if (!std::filesystem::exists(player)) {
        state.SkipWithError("the player is not built next to this benchmark");
        return;
    }
    const engine::TemporaryDataFolder data;
    const std::string dir = data.path().string();
    double one_ms = 0, all_ms = 0;
    for (auto _ : state) {
        const double one = run_player(player.string(), dir, true);
        const double all = run_player(player.string(), dir, false);
        if (one < 0 || all < 0) {
            state.SkipWithError("the player failed");
            break;
        }
        one_ms += one;
        all_ms += all;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["threads"] = engine::WorkerPool::default_threads();
    state.counters["one_thread_ms"] = one_ms / n;
    state.counters["all_threads_ms"] = all_ms / n;
    state.counters["speedup"] = one_ms / all_ms;
}
BENCHMARK(BM_PlayerToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
