#pragma once
// The first-run tutorial hand: fades in at the scatter's start point and moves to the
// board centre again and again until the first single-piece drop.
#include "engine/async/task.hpp"
#include "engine/core/cancellation.hpp"
#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/Singleton.hpp"

class FingerGuide : public Singleton<FingerGuide> {
public:
    void on_start() override;

    void SetDefaultFingerPosition(engine::Vector3 position) { _defaultFingerPosition = position; }
    void TutorialComplete();

    engine::Vector3 _boardCenterPosition{3.2f, 4.5f, -10.0f};
    engine::Ref<engine::SpriteRenderer> _fingerSpriteRenderer;
    engine::TweenHandle GuideTween;
    engine::Vector3 _defaultFingerPosition{0, 0, 0};
    engine::CancellationToken _ct;

private:
    engine::Task<> GuideRoutine();
    engine::TweenHandle _fadeIn;
};
