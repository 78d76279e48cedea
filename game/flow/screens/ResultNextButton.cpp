/*
 * Runs a press as a task that passes the gate, advances the shared stage index and hands over to
 * the game flow.
 */
#include "game/flow/screens/ResultNextButton.hpp"

#include "game/ads/AnalyticsManager.hpp"
#include "game/flow/screens/StageEntryGate.hpp"
#include "game/flow/Define.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/stages/StageManager.hpp"

void ResultNextButton::on_start() {
    adsCycle = std::make_shared<AdsCycle>(Define::InterstitialAdsCycle);
    OnClickCallback = [this] { engine::launch(Next(), this); };
}

engine::Task<> ResultNextButton::Next() {
    const std::optional<StageEntryRun> run = BeginStageEntry(GameStatus::Result, pending_);
    if (!run) co_return;
    if (!co_await PassStageEntryGate(adsCycle)) co_return;
    StageManager* stages = StageManager::Instance();
    if (!stages) co_return;
    const int i = stages->currentStageIndex.value();
    // Wraps after the last stage: with 10 stages, index 8 becomes 9 and index 9 becomes 0.
    stages->currentStageIndex.set_value(i < stages->GetStageAmount() - 1 ? i + 1 : 0);
    const int next = stages->currentStageIndex.value();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendStageNumberEvent(next + 1);
    // Selected before the status moves, since the flow invokes the Initialize handlers once it
    // sees the new status.
    stages->SelectPuzzle(next);
    if (GameManager* game = GameManager::Instance()) game->MoveTo(GameStatus::Initialize);
}
