/*
 * Turns the state of the running game into queued mouse events, a little per frame, until a stage
 * has been played. AutoPlayer::before_frame reads its phase and the GameManager status, and moves
 * through consent and title into a loop of pick, drag and settle until the result status appears.
 * A press and its release are queued in different calls, so the caller has to pump events and step
 * the game in between. PieceCarry and next_piece_carry know nothing of these phases, which lets
 * the generator script share them.
 */
#include "app/autoplay.hpp"

#include "engine/backend/sdl/sdl_platform.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/services/ad_mediation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/consent/Popup.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/screens/StageSelectButton.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

namespace player {

namespace {
using Mouse = engine::SdlPlatform::MouseAction;
constexpr int kSettleFrames = 30;
constexpr int kResultFrames = 150;
constexpr int kTitleFrames = 60;  // the title's fade-in, and the wait before pressing PLAY again

// The depth is dropped after projection. With no main camera the result is a default Vector2, not
// an error.
engine::Vector2 to_screen(engine::Vector3 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    const engine::Vector3 s = cam->world_to_screen_point(world);
    return {s.x, s.y};
}

engine::Vector2 centre_of(const engine::Component& c) {
    const engine::RectTransform* rt = c.object().get_component<engine::RectTransform>();
    return rt ? rt->screen_rect().center() : engine::Vector2{};
}

// The close button of the simulated network's interstitial, while one shows.
engine::Button* interstitial_close() {
    engine::SceneObject* ad = engine::scene().find(engine::SimulatedAdMediation::kInterstitialObjectName);
    if (!ad) return nullptr;
    // Only direct children are looked at, and the first one with a Button wins.
    for (engine::Transform* child : ad->transform().children())
        if (auto* b = child->object().get_component<engine::Button>()) return b;
    return nullptr;
}

PuzzleController* active_puzzle() {
    engine::SceneObject* o = engine::scene().find_with_tag(PuzzleController::MainTag);
    return o ? o->get_component<PuzzleController>() : nullptr;
}
}  // namespace

// Resets the count, so one PieceCarry serves piece after piece. The move is queued ahead of the
// press so the pointer is already at the piece when the button goes down.
void PieceCarry::start(engine::SdlPlatform& platform, engine::Vector2 from, engine::Vector2 to) {
    from_ = from;
    to_ = to;
    step_ = 0;
    platform.push_mouse(Mouse::Move, from);
    platform.push_mouse(Mouse::Down, from);
}

bool PieceCarry::step(engine::SdlPlatform& platform) {
    ++step_;
    // With kFrames at 12, the 6th call is halfway (t = 0.5) and the 12th reaches `to_`. Calls 13
    // and 14 would overshoot, so t is capped at 1; the 14th also releases.
    const float t = static_cast<float>(step_) / kFrames;
    platform.push_mouse(Mouse::Move, from_ + (to_ - from_) * (t > 1 ? 1 : t));
    // Held two frames at the end, so the last move is seen before the release.
    if (step_ < kFrames + 2) return false;
    platform.push_mouse(Mouse::Up, to_);
    return true;
}

void AutoPlayer::press(engine::Vector2 p) {
    platform_.push_mouse(Mouse::Move, p);
    platform_.push_mouse(Mouse::Down, p);
}

bool AutoPlayer::consent_step() {
    PrivacyAgreement::Popup* popup = PrivacyAgreement::Popup::Instance();
    if (!popup || popup->IsAgreed()) return false;
    engine::Button* button = popup->nextButton.get();
    engine::Canvas* view = popup->privacyPolicyView.get();
    // True keeps before_frame in the consent phases. The frames spent here are not counted in
    // wait_, so the delay below starts once the view is enabled.
    if (!button || !view || !view->enabled()) return true;
    // Let the show animation finish before pressing.
    if (++wait_ < 40) return true;
    const engine::Rect r = button->object().get_component<engine::RectTransform>()->screen_rect();
    // The 40th counted call presses. wait_ stays at 40, so the next call passes the check at 41
    // and releases.
    if (phase_ == Phase::Consent) {
        press(r.center());
        phase_ = Phase::Agree;
    } else {
        platform_.push_mouse(Mouse::Up, r.center());
        engine::Log::info("autoplay: pressed the agree button");
        phase_ = Phase::Stage;
        wait_ = 0;
    }
    return true;
}

// Keeps the point and the pointer `what` for title_step, which releases and logs one call later;
// the text must live that long, as a string literal does.
void AutoPlayer::tap(const engine::Component& target, const char* what) {
    tap_at_ = centre_of(target);
    tap_what_ = what;
    tap_held_ = true;
    press(tap_at_);
}

// A played data folder opens on the title screen: PLAY, once its fade-in has ended; an ad
// that the pacing shows on the way is closed.
bool AutoPlayer::title_step() {
    // The release comes before any look at the scene, because the press may already have changed
    // the screen or removed the button.
    if (tap_held_) {
        platform_.push_mouse(Mouse::Up, tap_at_);
        engine::Log::info(std::string("autoplay: pressed ") + tap_what_);
        tap_held_ = false;
        return true;
    }
    if (engine::Button* close = interstitial_close()) {
        tap(*close, "the ad's close button");
        return true;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->Equals(GameStatus::Title)) {
        title_wait_ = 0;
        return false;
    }
    if (++title_wait_ < kTitleFrames) return true;
    // Restarting the count makes this a retry: if the title is still up 60 counted frames later,
    // PLAY is pressed again.
    title_wait_ = 0;
    if (auto* play = engine::scene().find_first_of_type<StageSelectButton>()) tap(*play, "PLAY");
    return true;
}

bool next_piece_carry(const PuzzleController& puzzle, engine::Vector2& from, engine::Vector2& to, int& index) {
    if (!puzzle.thisTransform) return false;
    for (std::size_t i = 0; i < puzzle.pieces.size(); ++i) {
        const PuzzlePiece& piece = puzzle.pieces[i];
        if (piece.isEmbedded || !piece.transform || !piece.renderer) continue;
        const engine::Vector3 centre = piece.renderer->bounds().center;
        // The picture's centre may lie away from the piece's own position, so that offset is
        // carried over to the target. A piece at (1, 0) with its centre at (1.5, 0) and its home
        // at (4, 2) is dragged to (4.5, 2).
        const engine::Vector3 offset = centre - piece.transform->position();
        const engine::Vector3 home = puzzle.thisTransform->transform_point(piece.startPosition);
        from = to_screen(centre);
        to = to_screen(home + offset);
        index = static_cast<int>(i);
        return true;
    }
    return false;
}

bool AutoPlayer::pick_next_piece() {
    // Looked up for each pick, so no puzzle pointer is held across a scene load.
    PuzzleController* puzzle = active_puzzle();
    return puzzle && next_piece_carry(*puzzle, from_, to_, piece_);
}

void AutoPlayer::before_frame() {
    if (phase_ == Phase::Done) return;
    if (phase_ == Phase::Consent || phase_ == Phase::Agree) {
        if (consent_step()) return;
        phase_ = Phase::Stage;
    }
    // Asked only between carries, so a tap's events never mix with those of a drag in progress.
    if (phase_ == Phase::Stage && title_step()) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (gm->Equals(GameStatus::Result)) {
        if (phase_ != Phase::Result) {
            engine::Log::info("autoplay: reached the result screen after placing " + std::to_string(placed_) +
                              " pieces");
            phase_ = Phase::Result;
            wait_ = 0;
        }
        if (++wait_ >= kResultFrames) phase_ = Phase::Done;
        return;
    }
    if (!gm->Equals(GameStatus::InGame)) return;
    switch (phase_) {
        case Phase::Stage:
            // Let the scatter's glides end first.
            if (++wait_ < 60) return;
            // With no piece to move the phase stays, and the pick is tried again each frame until
            // the result status shows.
            if (!pick_next_piece()) return;
            carry_.start(platform_, from_, to_);
            phase_ = Phase::Drag;
            return;
        case Phase::Drag:
            if (carry_.step(platform_)) {
                // Counts drops, not fits: a piece that did not embed is picked again and counted
                // again.
                ++placed_;
                engine::Log::info("autoplay: dropped piece " + std::to_string(piece_));
                phase_ = Phase::Settle;
                wait_ = 0;
            }
            return;
        case Phase::Settle:
            if (++wait_ < kSettleFrames) return;
            phase_ = Phase::Stage;
            // The scatter wait is needed only before the first piece; starting at 60 lets the next
            // Stage call pick at once.
            wait_ = 60;
            return;
        default: return;
    }
}

}  // namespace player
