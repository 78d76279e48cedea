#include "game/flow/screens/StageSelectButton.hpp"

#include "game/ads/AnalyticsManager.hpp"
#include "game/consent/pages/NetworkManager.hpp"
#include "game/flow/Define.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "game/flow/stages/StageManager.hpp"

namespace OfflineWarning = TemplateUIViews::Scripts::OfflineWarning;

void StageSelectButton::on_start() {
    adsCycle = std::make_shared<AdsCycle>(Define::InterstitialAdsCycle);
    OnClickCallback = [this] { engine::launch(Play(), this); };
}

engine::Task<> StageSelectButton::Play() {
    if (!OfflineWarning::NetworkManager::IsOnline()) {
        if (auto* network = OfflineWarning::NetworkManager::Instance()) network->ShowWarning();
        co_return;
    }
    // Kept alive here: the button may go while the ad is awaited.
    const std::shared_ptr<AdsCycle> cycle = adsCycle;
    co_await cycle->PlayCyclicInterstitial();
    StageManager* stages = StageManager::Instance();
    if (!stages) co_return;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->SendStageNumberEvent(stages->currentStageIndex.value() + 1);
    if (UIManager* ui = UIManager::Instance()) co_await ui->TitlePageFadeOut();
    // Read again: the arrows may have moved the index during the fade.
    stages = StageManager::Instance();
    if (!stages) co_return;
    stages->SelectPuzzle(stages->currentStageIndex.value());
    if (GameManager* game = GameManager::Instance()) game->MoveTo(GameStatus::Initialize);
}
