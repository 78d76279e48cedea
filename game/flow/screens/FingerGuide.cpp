/*
 * Launches the tutorial hand when the completed flag is delivered as false. The flag is held in
 * SettingManager: on_start fills it from the save file, the subscription reacts to it, and
 * TutorialComplete sets and stores it.
 */
#include "game/flow/screens/FingerGuide.hpp"

#include "engine/async/async_system.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/save_data.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/SettingManager.hpp"

void FingerGuide::on_start() {
    _fingerSpriteRenderer = object().get_component<engine::SpriteRenderer>();
    _ct = destroy_token();
    // Loaded before subscribing, so the subscriber starts from the stored value; with no stored
    // key the tutorial counts as not completed.
    SettingManager::IsTutorialCompleted.set_value(engine::SaveData::instance().load<bool>(GameManager::TutorialKey, false));
    SettingManager::IsTutorialCompleted
        .subscribe([this](bool completed) {
            if (!completed) engine::launch(GuideRoutine(), this);
        })
        .add_to(*this);
}

engine::Task<> FingerGuide::GuideRoutine() {
    // The zero vector means no start position yet, so this holds until SetDefaultFingerPosition is
    // given a point away from the origin.
    co_await engine::wait_while([this] { return engine::Vector3::approximately(_defaultFingerPosition, {}); }, _ct);
    co_await engine::delay(0.8f, _ct);
    // A drop during the waits has ended the tutorial already: no hand.
    if (SettingManager::IsTutorialCompleted.value()) co_return;
    if (engine::SpriteRenderer* r = _fingerSpriteRenderer.get()) {
        _fadeIn = engine::tweens::color(*r, engine::Color{0, 0, 0, 0}, engine::Color{1, 1, 1, 1}, 0.3f)
                      .set_ease(engine::Ease::Linear);
    }
    GuideTween = engine::tweens::move_from(transform(), _defaultFingerPosition, _boardCenterPosition, 1.2f)
                     .set_ease(engine::Ease::InOutQuad)
                     .set_loops(-1, engine::LoopType::Restart)
                     .set_end_delay(0.65f)
                     .on_complete([this] {
                         // The fade-in must not outlast the fade-out.
                         _fadeIn.kill();
                         if (engine::SpriteRenderer* r = _fingerSpriteRenderer.get())
                             engine::tweens::color(*r, engine::Color{1, 1, 1, 1}, engine::Color{0, 0, 0, 0}, 0.15f)
                                 .set_ease(engine::Ease::Linear);
                     });
}

void FingerGuide::TutorialComplete() {
    // For true the subscriber above launches nothing; the saved key then keeps the hand away on
    // later launches. GuideTween is not touched here.
    SettingManager::IsTutorialCompleted.set_value(true);
    engine::SaveData::instance().save(GameManager::TutorialKey, true);
}
