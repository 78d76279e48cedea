#include "game/flow/screens/StageEntryGate.hpp"

#include "game/consent/pages/NetworkManager.hpp"

namespace OfflineWarning = TemplateUIViews::Scripts::OfflineWarning;

engine::Task<bool> PassStageEntryGate(std::shared_ptr<AdsCycle> cycle) {
    if (!OfflineWarning::NetworkManager::IsOnline()) {
        if (auto* network = OfflineWarning::NetworkManager::Instance()) network->ShowWarning();
        co_return false;
    }
    // Held by this task: the button may go while the ad is awaited.
    if (cycle) co_await cycle->PlayCyclicInterstitial();
    co_return true;
}
