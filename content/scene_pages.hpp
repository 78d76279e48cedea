#pragma once
// The settings page, the offline warning and the ads: their canvases, the network manager,
// the ads manager and the banner placeholder strip. Called by the scene builder between
// begin_load and end_load, so every field is set before the first lifecycle step.
#include <string>

namespace engine {
class Scene;
class Canvas;
class CanvasGroup;
}  // namespace engine
namespace TemplateUIViews::Scripts::OfflineWarning {
class NetworkManager;
}
class AdvertiseManager;
class AdvertiseBottom;

namespace content {

// What other parts of the scene wire to (the title's settings button opens settingView).
struct PagesAndAds {
    engine::Canvas* settingView = nullptr;       // disabled until opened
    engine::CanvasGroup* settingGroup = nullptr;
    engine::Canvas* networkUiView = nullptr;     // the offline warning, disabled until shown
    engine::CanvasGroup* networkUiGroup = nullptr;
    TemplateUIViews::Scripts::OfflineWarning::NetworkManager* networkManager = nullptr;
    AdvertiseManager* advertiseManager = nullptr;
    AdvertiseBottom* advertiseBottom = nullptr;
};

void build_pages_and_ads(engine::Scene& scene, PagesAndAds* out = nullptr);

// Every notice the licence panel scrolls through: the game's own, each library's, the font's.
const std::string& licence_notices();

}  // namespace content
