#pragma once
// The standard easing curves; each maps 0 to 0 and 1 to 1.
namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Tweens that name no curve use this one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float evaluate_ease(Ease ease, float t);

}  // namespace engine
