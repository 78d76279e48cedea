#include "game/flow/GameManager.hpp"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/app/application.hpp"
#include "engine/async/async_system.hpp"
#include "engine/input/input.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/save_data.hpp"
#include "game/ads/AnalyticsManager.hpp"
#include "game/consent/Popup.hpp"
#include "game/flow/AppEnvironment.hpp"
#include "game/flow/DebugOptions.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "game/flow/stages/StageManager.hpp"

namespace {

// The flow cannot go on without these scene objects: a missing one ends it with a log line.
template <class T>
T& Require(T* found, const char* name) {
    if (!found) throw std::runtime_error(std::string("<b>GameManager</b>: the scene holds no ") + name);
    return *found;
}

}  // namespace

void GameManager::on_start() {
    _gameStatus = GameStatus::Loading;
    InitialSettings();
    engine::launch(GameFlow(_ct), this);
}

void GameManager::InitialSettings() {
    _ct = destroy_token();
    engine::Application::set_target_frame_rate(TargetFrameRate);
    // One finger only: two-finger zoom and rotation stay idle.
    engine::input().set_multi_touch_enabled(false);
    if constexpr (AppEnvironment::IsDevelopment) {
        engine::Services::debug_panel().start(std::make_shared<DebugOptions>());
    }
    OnLoadingFunc = [this] { return LoadingStep(); };
}

engine::Task<> GameManager::GameFlow(engine::CancellationToken token) {
    co_await ShowPrivacyPolicy(token);
    co_await OnLoadingFunc();
    constexpr GameStatus loop[] = {GameStatus::Title, GameStatus::Initialize, GameStatus::InGame, GameStatus::Result};
    for (;;) {
        bool entered = false;
        for (const GameStatus state : loop) {
            if (_gameStatus == state) entered = true;
            const engine::Event<>& action = state == GameStatus::Title        ? OnTitleAction
                                            : state == GameStatus::Initialize ? OnInitializeAction
                                            : state == GameStatus::InGame     ? OnInGameAction
                                                                              : OnResultAction;
            co_await WaitWhileAction(state, action, token);
        }
        // A status outside the loop (nothing writes one) must not spin within a frame.
        if (!entered) co_await engine::next_frame(token);
    }
}

engine::Task<> GameManager::ShowPrivacyPolicy(engine::CancellationToken token) {
    using PrivacyAgreement::Popup;
    Require(Popup::Instance(), "Popup").ShowIfNeeded();
    // Never tested inside this call: the first test comes in a later frame, after every
    // component of the scene has run its before-first-frame step.
    co_await engine::wait_until(
        [] {
            const Popup* popup = Popup::Instance();
            return !popup || popup->IsAgreed();
        },
        token);
    Require(Popup::Instance(), "Popup");
    _gameStatus = GameStatus::Loading;
}

engine::Task<> GameManager::LoadingStep() {
    const engine::SaveData& save = engine::SaveData::instance();
    if (save.key_exists(TutorialKey) && save.load<bool>(TutorialKey, false)) {
        _gameStatus = GameStatus::Title;
        co_return;
    }
    StageManager& stages = Require(StageManager::Instance(), "StageManager");
    const int index = stages.currentStageIndex.value();
    Require(AnalyticsManager::Instance(), "AnalyticsManager").SendStageNumberEvent(index + 1);
    co_await Require(UIManager::Instance(), "UIManager").TitlePageFadeOut();
    StageManager& stagesNow = Require(StageManager::Instance(), "StageManager");
    stagesNow.SelectPuzzle(stagesNow.currentStageIndex.value());
    Require(GameManager::Instance(), "GameManager").MoveTo(GameStatus::Initialize);
}

engine::Task<> GameManager::WaitWhileAction(GameStatus status, const engine::Event<>& action,
                                            engine::CancellationToken token) {
    if (_gameStatus != status) co_return;
    action.invoke();
    // Named first: g++ 12 destroys by-value captures inside a co_await expression once too often.
    engine::WaitAwaiter left = engine::wait_while([this, status] { return _gameStatus == status; }, token);
    co_await left;
}
