#pragma once
// Answers whether the device has a network, and shows the offline warning the play and next
// buttons put up when it has none. Only the kind of network is read: no host is contacted.
#include "engine/scene/object.hpp"
#include "engine/ui/canvas.hpp"
#include "game/consent/pages/Singleton.hpp"

namespace TemplateUIViews::Scripts::OfflineWarning {

class NetworkManager : public Common::Singleton<NetworkManager> {
public:
    // Set with the scene: the offline warning's canvas.
    engine::Ref<engine::Canvas> networkUiView;

    // Carrier data or a local network.
    static bool IsOnline();
    void ShowWarning();
    void HideWarning();

    void on_start() override { _isOnline = false; }

private:
    bool _isOnline = false;
};

}  // namespace TemplateUIViews::Scripts::OfflineWarning
