/*
 * A press starts a task that may end at the gate with the title still in place; past it, the title
 * fades and the selected stage is handed to the game flow.
 */
#include "game/flow/screens/StageSelectButton.hpp"

#include "game/ads/AnalyticsManager.hpp"
#include "game/flow/screens/StageEntryGate.hpp"
#include "game/flow/Define.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "game/flow/stages/StageManager.hpp"

void StageSelectButton::on_start() {
    adsCycle = std::make_shared<AdsCycle>(Define::InterstitialAdsCycle);
    OnClickCallback = [this] { engine::launch(Play(), this); };
}

engine::Task<> StageSelectButton::Play() {
    // Must stay a named local: its destructor frees the button on every exit, early returns
    // included.
    const std::optional<StageEntryRun> run = BeginStageEntry(GameStatus::Title, pending_);
    if (!run) co_return;
    if (!co_await PassStageEntryGate(adsCycle)) co_return;
    StageManager* stages = StageManager::Instance();
    if (!stages) co_return;
    // Sent before the fade, so it reports the index as it is now; index 0 goes out as stage 1.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->SendStageNumberEvent(stages->currentStageIndex.value() + 1);
    if (UIManager* ui = UIManager::Instance()) co_await ui->TitlePageFadeOut();
    // Read again: the arrows may have moved the index during the fade.
    stages = StageManager::Instance();
    if (!stages) co_return;
    stages->SelectPuzzle(stages->currentStageIndex.value());
    if (GameManager* game = GameManager::Instance()) game->MoveTo(GameStatus::Initialize);
}
