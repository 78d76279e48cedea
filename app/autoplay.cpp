#include "app/autoplay.hpp"

#include "engine/backend/sdl/sdl_platform.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/consent/Popup.hpp"
#include "game/flow/GameManager.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

namespace player {

namespace {
using Mouse = engine::SdlPlatform::MouseAction;
constexpr int kDragFrames = 12;
constexpr int kSettleFrames = 30;
constexpr int kResultFrames = 150;

engine::Vector2 to_screen(engine::Vector3 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    const engine::Vector3 s = cam->world_to_screen_point(world);
    return {s.x, s.y};
}

PuzzleController* active_puzzle() {
    engine::SceneObject* o = engine::scene().find_with_tag(PuzzleController::MainTag);
    return o ? o->get_component<PuzzleController>() : nullptr;
}
}  // namespace

void AutoPlayer::press(engine::Vector2 p) {
    platform_.push_mouse(Mouse::Move, p);
    platform_.push_mouse(Mouse::Down, p);
}

bool AutoPlayer::consent_step() {
    PrivacyAgreement::Popup* popup = PrivacyAgreement::Popup::Instance();
    if (!popup || popup->IsAgreed()) return false;
    engine::Button* button = popup->nextButton.get();
    engine::Canvas* view = popup->privacyPolicyView.get();
    if (!button || !view || !view->enabled()) return true;
    // Let the show animation finish before pressing.
    if (++wait_ < 40) return true;
    const engine::Rect r = button->object().get_component<engine::RectTransform>()->screen_rect();
    if (phase_ == Phase::Consent) {
        press({r.x + r.width / 2, r.y + r.height / 2});
        phase_ = Phase::Agree;
    } else {
        platform_.push_mouse(Mouse::Up, {r.x + r.width / 2, r.y + r.height / 2});
        engine::Log::info("autoplay: pressed the agree button");
        phase_ = Phase::Stage;
        wait_ = 0;
    }
    return true;
}

bool AutoPlayer::pick_next_piece() {
    PuzzleController* puzzle = active_puzzle();
    if (!puzzle || !puzzle->thisTransform) return false;
    for (std::size_t i = 0; i < puzzle->pieces.size(); ++i) {
        const PuzzlePiece& piece = puzzle->pieces[i];
        if (piece.isEmbedded || !piece.transform || !piece.renderer) continue;
        const engine::Vector3 centre = piece.renderer->bounds().center;
        const engine::Vector3 offset = centre - piece.transform->position();
        const engine::Vector3 home = puzzle->thisTransform->transform_point(piece.startPosition);
        from_ = to_screen(centre);
        to_ = to_screen(home + offset);
        piece_ = static_cast<int>(i);
        return true;
    }
    return false;
}

void AutoPlayer::before_frame() {
    if (phase_ == Phase::Done) return;
    if (phase_ == Phase::Consent || phase_ == Phase::Agree) {
        if (consent_step()) return;
        phase_ = Phase::Stage;
    }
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
            if (!pick_next_piece()) return;
            press(from_);
            step_ = 0;
            phase_ = Phase::Drag;
            return;
        case Phase::Drag: {
            ++step_;
            const float t = static_cast<float>(step_) / kDragFrames;
            platform_.push_mouse(Mouse::Move, from_ + (to_ - from_) * (t > 1 ? 1 : t));
            if (step_ >= kDragFrames + 2) {
                platform_.push_mouse(Mouse::Up, to_);
                ++placed_;
                engine::Log::info("autoplay: dropped piece " + std::to_string(piece_));
                phase_ = Phase::Settle;
                wait_ = 0;
            }
            return;
        }
        case Phase::Settle:
            if (++wait_ < kSettleFrames) return;
            phase_ = Phase::Stage;
            wait_ = 60;
            return;
        default: return;
    }
}

}  // namespace player
