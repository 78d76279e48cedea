#pragma once
// Owns the app status and runs the one endless flow: the privacy agreement, the loading
// step once, then Title, Initialize, InGame and Result for ever, invoking each state's
// handlers once on every entry.
#include <functional>

#include "engine/async/task.hpp"
#include "engine/core/cancellation.hpp"
#include "engine/core/event.hpp"
#include "game/flow/GameStatus.hpp"
#include "game/flow/Singleton.hpp"

class GameManager : public Singleton<GameManager> {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr const char* TutorialKey = "IsTutorialCompleted";

    // Only stores the status; the flow notices the change at its next test.
    void MoveTo(GameStatus state) { _gameStatus = state; }
    bool Equals(GameStatus state) const { return state == _gameStatus; }
    GameStatus Get() const { return _gameStatus; }

    // The loading step, set at launch and called once by the flow.
    std::function<engine::Task<>()> OnLoadingFunc;
    engine::Event<> OnTitleAction;
    engine::Event<> OnInitializeAction;
    engine::Event<> OnInGameAction;
    engine::Event<> OnResultAction;

    void on_start() override;

private:
    void InitialSettings();
    engine::Task<> GameFlow(engine::CancellationToken token);
    engine::Task<> ShowPrivacyPolicy(engine::CancellationToken token);
    engine::Task<> LoadingStep();
    engine::Task<> WaitWhileAction(GameStatus status, const engine::Event<>& action, engine::CancellationToken token);

    GameStatus _gameStatus = GameStatus::Loading;
    engine::CancellationToken _ct;
};
