/*
 * Drives the generation screen with one small action per frame, choosing its route by whether
 * saved puzzles are listed. The saved route opens the menu, presses the first entry and waits for
 * a puzzle with the expected name ending. The other route sets the sliders, generates, shuffles,
 * then alternates Pieces, Drag and Settle until the overlay shows. The helpers wait, click and
 * drag_slider return true once, when their action is over, and before_frame uses that to change
 * phase. They share frames_ and step_ across the phases, so each leaves its counter at 0 when it
 * finishes.
 */
#include "app/generator_autoplay.hpp"

#include "content/generation_scene.hpp"
#include "engine/backend/sdl/sdl_platform.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/puzzle/generation/GenerationScreen.hpp"
#include "game/puzzle/generation/LoadGeneratedPuzzles.hpp"
#include "game/puzzle/play/GameController.hpp"
#include "game/puzzle/play/SimpleDialog.hpp"

namespace player {

namespace {
using Mouse = engine::SdlPlatform::MouseAction;
namespace names = content::generation_names;
constexpr int kDragFrames = PieceCarry::kFrames;

// An object that is inactive, itself or through a parent, counts as absent. This is how click and
// drag_slider hold back until a panel is open.
engine::RectTransform* rect_of(const char* name) {
    engine::SceneObject* o = engine::scene().find(name);
    return o && o->active_in_hierarchy() ? o->get_component<engine::RectTransform>() : nullptr;
}

GameController* play() { return engine::scene().find_first_of_type<GameController>(); }

// The played puzzle once it is made and ends with `suffix`.
PuzzleController* made(const std::string& suffix) {
    GameController* gc = play();
    PuzzleController* p = gc ? gc->puzzle.get() : nullptr;
    // A puzzle without pieces, or a controller that is not enabled, counts as not made yet, so
    // callers simply ask again next frame.
    if (!p || p->pieces.empty() || !gc->enabled()) return nullptr;
    return p->object().name().ends_with(suffix) ? p : nullptr;
}

void log_made(const PuzzleController& p) {
    engine::Log::info("autoplay: generated " + p.object().name() + " with " + std::to_string(p.pieces.size()) +
                      " pieces");
}

// Unlike rect_of, this does not ask whether the object is active.
std::string text_of(const char* name) {
    engine::SceneObject* o = engine::scene().find(name);
    const engine::Label* l = o ? o->get_component<engine::Label>() : nullptr;
    return l ? l->text : std::string();
}
}  // namespace

// True on the call numbered `frames`: wait(30) is false 29 times, then true. The count then
// restarts, so a caller that stays in its phase waits the full time again.
bool GeneratorAutoPlayer::wait(int frames) {
    if (++frames_ < frames) return false;
    frames_ = 0;
    return true;
}

// step_ 0 means nothing is held, 1 means the button is down. A missing element leaves step_ at 0,
// so the press is retried on a later call.
bool GeneratorAutoPlayer::click(const char* name) {
    if (step_ == 0) {
        engine::RectTransform* rt = rect_of(name);
        if (!rt) return false;
        up_at_ = rt->screen_rect().center();
        platform_.push_mouse(Mouse::Move, up_at_);
        platform_.push_mouse(Mouse::Down, up_at_);
        step_ = 1;
        return false;
    }
    // Released at the remembered point, without looking the element up again, since it may have
    // moved or gone since the press.
    platform_.push_mouse(Mouse::Up, up_at_);
    step_ = 0;
    return true;
}

bool GeneratorAutoPlayer::drag_slider(const char* name, float value) {
    engine::RectTransform* track = rect_of(name);
    if (!track) return false;
    const engine::Rect r = track->screen_rect();
    // Maps 2 to the track's left edge and 35 to its right edge. On a track 330 pixels wide, value
    // 4 lands 330 * 2 / 33 = 20 pixels in, and value 3 lands 10 pixels in.
    const engine::Vector2 target{r.x + r.width * (value - 2) / 33, r.y + r.height / 2};
    if (step_ == 0) {
        const engine::Transform& t = track->transform();
        // The drag starts at the centre of the track's first child; a track without children is
        // pressed at the target itself.
        from_ = t.child_count() > 0 ? t.child(0).object().get_component<engine::RectTransform>()->screen_rect().center() : target;
        platform_.push_mouse(Mouse::Move, from_);
        platform_.push_mouse(Mouse::Down, from_);
    } else if (step_ <= kDragFrames) {
        const float f = static_cast<float>(step_) / kDragFrames;
        platform_.push_mouse(Mouse::Move, from_ + (target - from_) * f);
    } else {
        platform_.push_mouse(Mouse::Up, target);
        step_ = 0;
        return true;
    }
    ++step_;
    return false;
}

void GeneratorAutoPlayer::before_frame() {
    switch (phase_) {
        case Phase::Start:
            if (wait(30)) phase_ = Phase::Guide;
            return;
        case Phase::Guide: {
            const SimpleDialog* guide = engine::scene().find_first_of_type<SimpleDialog>();
            if (!guide || guide->IsClosed()) {
                phase_ = Phase::Choose;
                return;
            }
            // The 20-frame pause applies only before a press. With step_ at 1 the button is down,
            // and the release must follow in the next frame. The phase repeats for as long as the
            // guide stays open.
            if (step_ == 1 || wait(20)) {
                if (click(names::DialogNext)) engine::Log::info("autoplay: pressed the guide's next button");
            }
            return;
        }
        case Phase::Choose: {
            const LoadGeneratedPuzzles* list = engine::scene().find_first_of_type<LoadGeneratedPuzzles>();
            phase_ = list && !list->LoadDatas().empty() ? Phase::OpenList : Phase::OpenMenu;
            return;
        }
        case Phase::OpenList:
            if (click(names::Menu)) phase_ = Phase::PressSaved;
            return;
        case Phase::PressSaved: {
            // Same pattern as in the later phases: the pause runs while step_ is 0 and is skipped
            // once a press is under way.
            if (step_ == 0 && !wait(20)) return;
            engine::SceneObject* content = engine::scene().find(names::ListContent);
            const LoadGeneratedPuzzles* list = engine::scene().find_first_of_type<LoadGeneratedPuzzles>();
            if (!content || !list || content->transform().child_count() == 0) return;
            if (step_ == 0) {
                for (engine::Transform* entry : content->transform().children())
                    if (const auto* l = entry->object().get_component_in_children<engine::Label>())
                        engine::Log::info("autoplay: listed " + l->text);
                // Pairs the first saved size with the first list entry, which is the one pressed
                // below. A size of (4, 3) gives "_4x3", the ending that made() looks for.
                const engine::Vector2 size = list->LoadDatas().front();
                expected_ = "_" + std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
            }
            if (click(content->transform().child(0).object().name().c_str())) phase_ = Phase::Saved;
            return;
        }
        case Phase::Saved:
            if (PuzzleController* p = made(expected_)) {
                log_made(*p);
                phase_ = Phase::Done;
            }
            return;
        case Phase::OpenMenu:
            if (click(names::Menu)) phase_ = Phase::Cols;
            return;
        case Phase::Cols:
            if (step_ == 0 && !wait(20)) return;
            if (drag_slider(names::ColsSlider, 4)) phase_ = Phase::Rows;
            return;
        case Phase::Rows:
            if (step_ == 0 && !wait(10)) return;
            if (drag_slider(names::RowsSlider, 3)) {
                engine::Log::info("autoplay: sliders at " + text_of(names::ColsValue) + " x " + text_of(names::RowsValue));
                phase_ = Phase::CloseMenu;
            }
            return;
        case Phase::CloseMenu:
            if (step_ == 0 && !wait(10)) return;
            if (click(names::Menu)) phase_ = Phase::Generate;
            return;
        case Phase::Generate:
            if (step_ == 0 && !wait(10)) return;
            // A held press is finished first, even if the puzzle has appeared meanwhile. Otherwise
            // Generate is pressed again, after another 10 frames, until a puzzle ending in "_4x3"
            // exists; the ending must match the slider values 4 and 3 set above.
            if (step_ == 1 || !made("_4x3")) {
                if (click(names::Generate)) expected_ = "_4x3";
                return;
            }
            phase_ = Phase::Shuffle;
            return;
        case Phase::Shuffle:
            if (step_ == 0) {
                PuzzleController* p = made(expected_);
                if (!p) return;
                // frames_ is 0 only on the first frame of the pause, which keeps this to one line
                // per pause.
                if (frames_ == 0) log_made(*p);
                if (!wait(60)) return;
            }
            if (click(names::Shuffle)) {
                engine::Log::info("autoplay: shuffled");
                phase_ = Phase::Settle;
            }
            return;
        case Phase::Settle:
            if (wait(50)) phase_ = Phase::Pieces;
            return;
        case Phase::Pieces: {
            const GenerationScreen* screen = engine::scene().find_first_of_type<GenerationScreen>();
            // Checked before picking, so the overlay ends the loop. When no piece is left but the
            // overlay is not up yet, the pick below fails and this phase runs again next frame.
            if (screen && screen->OverlayShown()) {
                engine::Log::info("autoplay: the puzzle is complete after placing " + std::to_string(placed_) + " pieces");
                phase_ = Phase::Complete;
                return;
            }
            GameController* gc = play();
            if (!gc || !gc->puzzle || !next_piece_carry(*gc->puzzle, from_, to_, piece_)) return;
            carry_.start(platform_, from_, to_);
            phase_ = Phase::Drag;
            return;
        }
        case Phase::Drag:
            if (carry_.step(platform_)) {
                ++placed_;
                // Settle leads back to Pieces, after a drop as after the shuffle, so a piece is
                // not picked while the last one may still be moving.
                phase_ = Phase::Settle;
            }
            return;
        case Phase::Complete:
            if (wait(30)) phase_ = Phase::Done;
            return;
        case Phase::Done: return;
    }
}

}  // namespace player
