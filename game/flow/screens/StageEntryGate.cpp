/*
 * Shared steps of the stage-opening buttons: one function claims the press, the other decides
 * whether the stage may open.
 */
#include "game/flow/screens/StageEntryGate.hpp"

#include "game/consent/pages/NetworkManager.hpp"
#include "game/flow/GameManager.hpp"

namespace OfflineWarning = TemplateUIViews::Scripts::OfflineWarning;

std::optional<StageEntryRun> BeginStageEntry(GameStatus screen, const std::shared_ptr<bool>& pending) {
    const GameManager* game = GameManager::Instance();
    if (!game || !game->Equals(screen) || !pending || *pending) return std::nullopt;
    // The temporary is moved into the optional and left with a null pointer, so its destructor
    // does not clear the mark just set.
    return StageEntryRun(pending);
}

engine::Task<bool> PassStageEntryGate(std::shared_ptr<AdsCycle> cycle) {
    if (!OfflineWarning::NetworkManager::IsOnline()) {
        if (auto* network = OfflineWarning::NetworkManager::Instance()) network->ShowWarning();
        co_return false;
    }
    // Held by this task: the button may go while the ad is awaited.
    if (cycle) co_await cycle->PlayCyclicInterstitial();
    co_return true;
}
