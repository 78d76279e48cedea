/*
 * Reduces the platform's reachability value to online or offline and switches the warning canvas;
 * a missing canvas is skipped.
 */
#include "game/consent/pages/NetworkManager.hpp"

#include "engine/app/application.hpp"

namespace TemplateUIViews::Scripts::OfflineWarning {

bool NetworkManager::IsOnline() {
    const engine::NetworkReachability r = engine::Application::internet_reachability();
    // Only these two values count as online, so any other result is treated as offline.
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void NetworkManager::ShowWarning() {
    if (engine::Canvas* view = networkUiView.get()) view->set_enabled(true);
}

void NetworkManager::HideWarning() {
    if (engine::Canvas* view = networkUiView.get()) view->set_enabled(false);
}

}  // namespace TemplateUIViews::Scripts::OfflineWarning
