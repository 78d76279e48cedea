#include "game/flow/screens/ResultNextButton.hpp"

#include "game/ads/AnalyticsManager.hpp"
#include "game/consent/pages/NetworkManager.hpp"
#include "game/flow/Define.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/stages/StageManager.hpp"

namespace OfflineWarning = TemplateUIViews::Scripts::OfflineWarning;

void ResultNextButton::on_start() {
    adsCycle = std::make_shared<AdsCycle>(Define::InterstitialAdsCycle);
    OnClickCallback = [this] { engine::launch(Next(), this); };
}

engine::Task<> ResultNextButton::Next() {
    if (!OfflineWarning::NetworkManager::IsOnline()) {
        if (auto* network = OfflineWarning::NetworkManager::Instance()) network->ShowWarning();
        co_return;
    }
    // Kept alive here: the button may go while the ad is awaited.
    const std::shared_ptr<AdsCycle> cycle = adsCycle;
    co_await cycle->PlayCyclicInterstitial();
    StageManager* stages = StageManager::Instance();
    if (!stages) co_return;
    const int i = stages->currentStageIndex.value();
    stages->currentStageIndex.set_value(i < stages->GetStageAmount() - 1 ? i + 1 : 0);
    const int next = stages->currentStageIndex.value();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendStageNumberEvent(next + 1);
    stages->SelectPuzzle(next);
    if (GameManager* game = GameManager::Instance()) game->MoveTo(GameStatus::Initialize);
}
