// ProcessPuzzle on generated boards of 100, 1,000 and 10,000 unit pieces, every piece
// scattered and listed as moved, as in play:
//  - Hold: a frame that only moves the held piece (must stay flat and allocation-free);
//  - PickUp: the frame a press lands on a piece (hit test over the board);
//  - DropJoin: the release of a piece over two loose neighbours, which joins all three.
// Counters: pieces, ns_per_frame, ns_per_piece, ratio_vs_100 (time per frame against the
// 100-piece board of the same kind in this run) and allocs_per_frame (global operator new
// calls inside the measured calls).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/image/texture.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/services/services.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/image.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

// ---------------------------------------------------------------- allocation count

namespace {
// Counts each call that reaches the two allocators below, from whichever thread; the benchmarks
// read it before and after the measured calls and use the difference. Relaxed order is enough
// because the count guards no other data.
std::atomic<std::size_t> g_allocations{0};

void* counted_alloc(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so at least one byte is
    // requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* counted_aligned_alloc(std::size_t n, std::align_val_t a) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at
    // alignment 64 give (100 + 63) / 64 * 64 = 128. A size of zero stays zero and is replaced by
    // one alignment unit.
    const std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
// noexcept would turn an escaping bad_alloc into termination, so failure is caught and returned as
// null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted_alloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted_alloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return counted_aligned_alloc(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return counted_aligned_alloc(n, a); }
// Memory from malloc and from aligned_alloc is released with free alike, so these forms of delete
// can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// ---------------------------------------------------------------- the board

namespace {

using engine::Vector2;
using engine::Vector3;

class SilentHaptics final : public engine::Haptics {
public:
    void play(engine::HapticPreset) override {}
};

// Four pixels at 4 pixels per unit make a sprite one unit wide, with its pivot at the centre. The
// texture is created once and shared by later calls.
std::shared_ptr<engine::Sprite> UnitSprite() {
    static auto texture = std::make_shared<engine::Texture2D>(4, 4);
    return engine::Sprite::create(texture, engine::Rect{0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
}

// A cols x rows puzzle of unit pieces; every piece scattered on a wide grid (3 units apart,
// so none touch) below the picture and listed as moved.
class Board {
public:
    explicit Board(int pieceCount, bool groups) {
        cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pieceCount))));
        rows = (pieceCount + cols - 1) / cols;
        engine::Log::set_console(false);
        SettingManager::IsTutorialCompleted.set_value(true);
        engine::Services::set_haptics(std::make_shared<SilentHaptics>());

        engine::Scene& scene = h.scene();
        scene.begin_load();
        engine::SceneObject& root = h.object("Puzzle");
        c = &root.add_component<PuzzleController>();
        c->enablePiecesGroups = groups;
        const auto sprite = UnitSprite();
        for (int id = 0; id < pieceCount; ++id) {
            engine::SceneObject& piece = h.object("piece", &root.transform());
            piece.transform().set_local_position({static_cast<float>(id % cols), -static_cast<float>(id / cols), 0});
            piece.add_component<engine::SpriteRenderer>().sprite = sprite;
            piece.add_component<engine::BoxCollider2D>();
            piece.add_component<PieceInfo>();
        }
        engine::SceneObject& gauge = h.object("Gauge");
        gauge.set_tag(PuzzleController::GaugeTag);
        gauge.add_component<engine::Image>();
        engine::SceneObject& cam = h.object("Main Camera");
        cam.set_tag(engine::Camera::kMainCameraTag);
        cam.transform().set_position({0, 0, -20});
        camera = &cam.add_component<engine::Camera>();
        camera->orthographic_size = 400;
        scene.end_load();
        c->Prepare();
        h.frame();
        c->set_enabled(false);
        c->set_enabled(true);
        for (int id = 0; id < pieceCount; ++id) c->MovePiece(id, Scattered(id), false, 0);
        if (groups) c->CreateUngroupedPiecesList();
        // The first query lays out the scene's grids of collider and sprite boxes: that is
        // the stage's load, not a frame of play.
        engine::Physics2D::overlap_point({0, 0});
        engine::SpriteRegistry::of(scene).for_each_touching_xy(scene, engine::Bounds{}, [](engine::SpriteRenderer&) {});
    }
    ~Board() { engine::Services::reset(); }

    // With 32 columns, id 33 lands at (-147, -23). The top row is at y = -20, which leaves the
    // space well above it free for BM_DropJoin.
    Vector3 Scattered(int id) const {
        return {-150.0f + 3.0f * static_cast<float>(id % cols), -20.0f - 3.0f * static_cast<float>(id / cols), 0};
    }

    // One input snapshot: the primary pointer at a world point, held or not.
    void Pointer(Vector3 world, bool held) {
        // Goes through the camera because raw input is in screen coordinates, whereas
        // ProcessPuzzle is given world points.
        const Vector3 s = camera->world_to_screen_point(world);
        engine::RawInput raw;
        raw.mouse_position = {s.x, s.y};
        raw.mouse_held[0] = held;
        engine::input().update(raw);
    }

    // A press that lands on the piece in this frame, past the pick-up delay.
    void PressOn(int id) {
        const Vector3 at = c->pieces[static_cast<std::size_t>(id)].transform->position();
        // Two snapshots, up then down, so the second one shows the button going down; a lone held
        // snapshot after an earlier hold would not.
        Pointer(at, false);
        Pointer(at, true);
        c->grabTime = -1e9f;
    }

    // Holds the scene; c and camera point into it and are valid only as long as it lives.
    engine::testkit::Harness h;
    PuzzleController* c = nullptr;
    engine::Camera* camera = nullptr;
    int cols = 0, rows = 0;
};

using Clock = std::chrono::steady_clock;

// ns per frame of the 100-piece board, per benchmark kind, from this run.
std::map<std::string, double>& Baselines() {
    static std::map<std::string, double> b;
    return b;
}

void Report(benchmark::State& state, const std::string& kind, int pieces, double nsPerFrame, std::size_t allocations,
            std::size_t frames) {
    // Needs the 100-piece run to come before the larger ones. If it was filtered out, ratio_vs_100
    // is omitted; with 200 ns at 100 pieces, 260 ns at 10,000 gives 1.3.
    if (pieces == 100) Baselines()[kind] = nsPerFrame;
    state.counters["pieces"] = pieces;
    state.counters["ns_per_frame"] = nsPerFrame;
    state.counters["ns_per_piece"] = nsPerFrame / pieces;
    const auto base = Baselines().find(kind);
    if (base != Baselines().end() && base->second > 0) state.counters["ratio_vs_100"] = nsPerFrame / base->second;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

// ---------------------------------------------------------------- benchmarks

void BM_Hold(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Board b(n, false);
    const int held = n / 2;
    b.PressOn(held);
    // The pick-up happens before the clock starts, so its hit test isn't charged to the hold
    // frames.
    if (b.c->ProcessPuzzle(b.c->pieces[static_cast<std::size_t>(held)].transform->position(), true, 0) !=
        PuzzleState::DragPiece) {
        state.SkipWithError("no pick-up");
        return;
    }
    b.Pointer({0, 0, 0}, true);  // held, no longer going down
    // Four distinct points visited in turn, so the target changes on every frame; frames & 3 wraps
    // from 3 back to 0.
    const Vector3 path[4] = {{-5, 3, 0}, {2, 8, 0}, {7, -1, 0}, {0, -6, 0}};
    std::size_t frames = 0;
    const std::size_t before = g_allocations.load();
    const auto start = Clock::now();
    for (auto _ : state) {
        const PuzzleState s = b.c->ProcessPuzzle(path[frames & 3], true, 0);
        benchmark::DoNotOptimize(s);
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    const std::size_t allocations = g_allocations.load() - before;
    Report(state, "Hold", n, ns / static_cast<double>(frames), allocations, frames);
}

void BM_PickUp(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Board b(n, false);
    const int id = n / 2;
    const Vector3 home = b.Scattered(id);
    std::size_t frames = 0, allocations = 0;
    double total = 0;
    for (auto _ : state) {
        b.PressOn(id);
        // The counter is read outside the two clock readings, so the timed span holds little but
        // ProcessPuzzle itself.
        const std::size_t before = g_allocations.load();
        const auto t0 = Clock::now();
        const PuzzleState s = b.c->ProcessPuzzle(home, true, 0);
        const auto t1 = Clock::now();
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(s);
        const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        state.SetIterationTime(ns * 1e-9);
        total += ns;
        ++frames;
        if (s != PuzzleState::DragPiece) {
            state.SkipWithError("no pick-up");
            return;
        }
        // Let go without a drop.
        b.c->currentObject = nullptr;
        b.c->currentPiece = -1;
        b.c->dragOffsetZ = 10;
        // PressOn aims at the piece's present position while ProcessPuzzle is given home, so the
        // two must agree again before the next iteration.
        b.c->pieces[static_cast<std::size_t>(id)].transform->set_position(home);
    }
    Report(state, "PickUp", n, total / static_cast<double>(frames), allocations, frames);
}

// Each iteration rebuilds the loose state, drives a press and a drag, then times the one call that
// sees the button up.
void BM_DropJoin(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Board b(n, true);
    // A piece in the middle of a row and its two side neighbours.
    const int held = (b.rows / 2) * b.cols + b.cols / 2;
    // On the 100-piece board held is 5 * 10 + 5 = 55, so left and right are 54 and 56. An inner
    // column is needed, or a neighbour would come from another row.
    const int left = held - 1, right = held + 1;
    const Vector3 spot{-100, 100, 0};
    // The neighbours will stand at offsets 0 and 1.9, so the held piece lands 0.95 from each along
    // x, 0.05 short of the exact one-unit spacing, and 0.05 too high. The join therefore has to
    // work from an imprecise drop.
    const Vector3 dropAt = spot + Vector3{0.95f, 0.05f, 0};
    engine::Transform& root = b.c->transform();
    auto piece = [&](int id) -> PuzzlePiece& { return b.c->pieces[static_cast<std::size_t>(id)]; };
    std::size_t frames = 0, allocations = 0;
    double total = 0;
    for (auto _ : state) {
        // Undo the previous join, lay the neighbours out again and pick the piece up.
        if (engine::Transform* group = piece(held).transform->parent(); group != &root) {
            // Moved out first so the three pieces are no longer children when their group object
            // is destroyed. The first iteration finds them under root and skips this.
            for (const int id : {left, held, right}) piece(id).transform->set_parent(&root, true);
            b.h.scene().destroy(group->object());
            b.h.scene().run_destroys();
        }
        for (const int id : {left, held, right}) piece(id).transform->set_rotation(engine::Quaternion::identity());
        piece(left).transform->set_position(spot);
        piece(right).transform->set_position(spot + Vector3{1.9f, 0, 0});
        piece(held).transform->set_position(b.Scattered(held));
        b.c->CreateUngroupedPiecesList();
        b.c->dragOffsetZ = 10;
        b.PressOn(held);
        // Picks the piece up, then drags it to dropAt in a second call. The snapshot after that
        // shows the button released, which leaves the drop itself to the timed call.
        b.c->ProcessPuzzle(b.Scattered(held), true, 0);
        b.Pointer(dropAt, true);
        b.c->ProcessPuzzle(dropAt, true, 0);
        b.Pointer(dropAt, false);

        const std::size_t before = g_allocations.load();
        const auto t0 = Clock::now();
        const PuzzleState s = b.c->ProcessPuzzle(dropAt, false, 0);
        const auto t1 = Clock::now();
        allocations += g_allocations.load() - before;
        const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        state.SetIterationTime(ns * 1e-9);
        total += ns;
        ++frames;
        // Equal parents alone prove nothing, since loose pieces share root; a join needs a common
        // parent other than root.
        if (s != PuzzleState::DropPiece || piece(left).transform->parent() != piece(right).transform->parent() ||
            piece(left).transform->parent() == &root) {
            state.SkipWithError("the drop did not join both neighbours");
            return;
        }
    }
    Report(state, "DropJoin", n, total / static_cast<double>(frames), allocations, frames);
}

}  // namespace

// 100 comes first because Report takes its baseline from it.
BENCHMARK(BM_Hold)->Arg(100)->Arg(1000)->Arg(10000);
// UseManualTime makes the library use the SetIterationTime values, leaving out each iteration's
// setup.
BENCHMARK(BM_PickUp)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime();
BENCHMARK(BM_DropJoin)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime();

BENCHMARK_MAIN();
