// The real scene, built as the player builds it, fed random pointer input through the desktop
// player's event source for a fixed number of frames with a fixed seed.
//
// JG_SOAK_FRAMES (default 20000) and JG_SOAK_SEED (default 1) set the run; scripts/soak.sh is
// the long form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "content/scene.hpp"
#include "engine/app/application.hpp"
#include "engine/app/scene_loader.hpp"
#include "engine/app/screen.hpp"
#include "engine/core/log.hpp"
#include "engine/input/event_input.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/screens/BackHomeButton.hpp"
#include "game/flow/screens/ResultNextButton.hpp"
#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

namespace {

using engine::Vector2;

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

constexpr int kWidth = 450, kHeight = 800;  // the player's window
constexpr int kLeft = 0;                    // the left mouse button

// Puts every piece of the open stage home with pointer drags, one piece at a time, so that
// the flow also reaches the result screen.
class Solver {
public:
    // False when there is nothing (more) to drag.
    bool step(engine::EventInputSource& events, double time) {
        if (phase_ == 0) {
            if (!pick()) return false;
            events.mouse_motion(from_, time);
            events.mouse_down(kLeft, from_, time);
            phase_ = 1;
        } else if (phase_ < 8) {
            const float t = static_cast<float>(phase_) / 7.0f;
            events.mouse_motion(from_ + (to_ - from_) * t, time);
            ++phase_;
        } else if (phase_ == 8) {
            events.mouse_up(kLeft, to_, time);
            ++phase_;
        } else if (++phase_ > 20) {
            phase_ = 0;  // past the pick-up delay
        }
        return true;
    }
    void reset() { phase_ = 0; }

private:
    static Vector2 Screen(engine::Vector3 world) {
        const engine::Camera* cam = engine::Camera::main();
        const engine::Vector3 s = cam ? cam->world_to_screen_point(world) : engine::Vector3{};
        return {s.x, s.y};
    }
    // The press lands on the centre of the first loose piece, but another piece may lie on
    // top of it there: the one the press picks up is the one dragged home. (The game centres
    // a dragged piece on the pointer, so where on it the press lands does not matter.)
    bool pick() {
        engine::SceneObject* o = engine::scene().find_with_tag(PuzzleController::MainTag);
        PuzzleController* puzzle = o ? o->get_component<PuzzleController>() : nullptr;
        if (!puzzle || !puzzle->thisTransform) return false;
        const auto loose = [](const PuzzlePiece& p) { return !p.isEmbedded && p.transform && p.renderer; };
        for (const PuzzlePiece& first : puzzle->pieces) {
            if (!loose(first)) continue;
            const engine::Vector3 pressed = first.renderer->bounds().center;
            const PuzzlePiece* piece = &first;
            const engine::Collider2D* top = engine::Physics2D::overlap_point(pressed.xy());
            const PieceInfo* info = top ? top->object().get_component<PieceInfo>() : nullptr;
            if (info && info->pieceId >= 0 && static_cast<std::size_t>(info->pieceId) < puzzle->pieces.size() &&
                loose(puzzle->pieces[static_cast<std::size_t>(info->pieceId)]))
                piece = &puzzle->pieces[static_cast<std::size_t>(info->pieceId)];
            const engine::Vector3 centre = piece->renderer->bounds().center;
            const engine::Vector3 home = puzzle->thisTransform->transform_point(piece->startPosition);
            from_ = Screen(pressed);
            to_ = Screen(home + (centre - piece->transform->position()));
            return true;
        }
        return false;
    }
    int phase_ = 0;
    Vector2 from_, to_;
};

}  // namespace

TEST(Soak, RandomPointerInputKeepsTheGameHealthy) {
    const long frames = EnvNumber("JG_SOAK_FRAMES", 20000);
    const unsigned seed = static_cast<unsigned>(EnvNumber("JG_SOAK_SEED", 1));
    std::mt19937 random(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    // A little past every edge too: presses outside the window must be harmless.
    auto anywhere = [&] {
        return Vector2{static_cast<float>(std::uniform_int_distribution<int>(-60, kWidth + 60)(random)),
                       static_cast<float>(std::uniform_int_distribution<int>(-60, kHeight + 60)(random))};
    };

    const engine::TemporaryDataFolder data;
    engine::Log::set_console(false);
    engine::LogCapture log;
    engine::Application::set_url_opener([](const std::string&) { return false; });

    engine::testkit::Harness h(1.0f / 60.0f);
    engine::screen().set_size(kWidth, kHeight);
    engine::EventInputSource& events = h.engine().system<engine::Input>().use_source<engine::EventInputSource>();
    h.engine().system<engine::UiEventSystem>();
    h.engine().system<engine::SceneLoader>().register_scene(0, [&h](engine::Scene&) {
        content::build_game_scene(h.engine());
    });
    content::build_game_scene(h.engine());

    std::set<GameStatus> seen;
    std::vector<long> resident;
    Solver solver;
    bool held = false, solving = false;
    Vector2 at;
    for (long frame = 0; frame < frames; ++frame) {
        const double time = static_cast<double>(frame) / 60.0;
        const GameManager* gm = GameManager::Instance();
        const GameStatus status = gm ? gm->Get() : GameStatus::Loading;
        seen.insert(status);
        // Random presses rarely find NEXT and then HOME, the one way back to the title; late in
        // a run that has not been there yet, the soak presses them where they show.
        const bool go_home = !seen.count(GameStatus::Title) && frame > frames * 3 / 4 && !held && !solving;
        const engine::Component* way = nullptr;
        if (go_home && status == GameStatus::Result) way = h.scene().find_first_of_type<ResultNextButton>();
        if (go_home && status == GameStatus::InGame) way = h.scene().find_first_of_type<BackHomeButton>();
        if (way && way->object().active_in_hierarchy() && chance(0.05)) {
            if (const auto* rt = way->object().get_component<engine::RectTransform>()) {
                at = rt->screen_rect().center();
                events.mouse_motion(at, time);
                events.mouse_down(kLeft, at, time);
                events.mouse_up(kLeft, at, time + 0.1);
            }
        } else if (solving) {
            solving = status == GameStatus::InGame && solver.step(events, time);
        } else if (status == GameStatus::InGame && chance(0.002)) {
            if (held) events.mouse_up(kLeft, at, time);
            held = false;
            solver.reset();
            solving = true;
        } else if (held) {
            if (chance(0.15)) {
                events.mouse_up(kLeft, at, time);
                held = false;
            } else {
                at = at + Vector2{static_cast<float>(std::uniform_int_distribution<int>(-25, 25)(random)),
                                  static_cast<float>(std::uniform_int_distribution<int>(-25, 25)(random))};
                events.mouse_motion(at, time);
            }
        } else if (chance(0.1)) {
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            if (kind < 4) {
                // A press on a button that is there to be pressed.
                const auto buttons = h.scene().find_all_of_type<engine::Button>();
                if (!buttons.empty()) {
                    const engine::Button* b = buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random)];
                    if (const auto* rt = b->object().get_component<engine::RectTransform>()) {
                        at = rt->screen_rect().center();
                    }
                }
            } else {
                at = anywhere();
            }
            events.mouse_motion(at, time);
            events.mouse_down(kLeft, at, time);
            held = true;
            if (kind == 9) {
                // A double tap: two quick clicks on one spot.
                events.mouse_up(kLeft, at, time);
                events.mouse_down(kLeft, at, time + 0.05);
                events.mouse_up(kLeft, at, time + 0.1);
                held = false;
            } else if (kind == 8) {
                events.finger_down(7, at, time);
                events.finger_motion(7, anywhere(), time + 0.01);
                events.finger_up(7, at, time + 0.02);
            }
        }
        h.frame();
        if (frame % 100 == 0) resident.push_back(ResidentKb());
    }
    engine::Log::set_console(true);

    std::size_t errors = 0;
    for (const engine::LogEntry& e : log.entries())
        if (e.level == engine::LogLevel::Error && errors++ < 10) ADD_FAILURE() << "error line: " << e.message;
    EXPECT_EQ(errors, 0u);
    for (const GameStatus s : {GameStatus::Title, GameStatus::Initialize, GameStatus::InGame, GameStatus::Result})
        EXPECT_TRUE(seen.count(s)) << "the flow never reached status " << static_cast<int>(s);

    // Warm-up is the first tenth; the highest resident size in the second tenth against the
    // highest in the last one. Sanitizer quarantines keep growing a while, so the margin is wide.
    ASSERT_GE(resident.size(), 20u);
    const std::size_t tenth = resident.size() / 10;
    const long early = *std::max_element(resident.begin() + static_cast<long>(tenth),
                                         resident.begin() + static_cast<long>(2 * tenth));
    const long late = *std::max_element(resident.end() - static_cast<long>(tenth), resident.end());
    const long first = *std::max_element(resident.begin(), resident.begin() + static_cast<long>(tenth));
    std::cout << "soak: " << frames << " frames, seed " << seed << ", resident (highest) " << first / 1024
              << " MB in the first tenth, " << early / 1024 << " MB in the second, " << late / 1024
              << " MB in the last, " << log.entries().size() << " log lines\n";
    EXPECT_LE(late, early + early / 4 + 64 * 1024) << "resident memory grows";
}
