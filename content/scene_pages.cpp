// The settings page with its licence notices, the offline warning, and the ads: the manager,
// a banner preview canvas it switches off, and the placeholder strip along the bottom edge.
// Laid out on the 900 x 1600 design canvas.
#include "content/scene_pages.hpp"

#include "content/ui_kit.hpp"

#include <memory>
#include <string>

#include "content/art/ui_art.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ads/AdvertiseBottom.hpp"
#include "game/ads/AdvertiseManager.hpp"
#include "game/consent/pages/LicenceButton.hpp"
#include "game/consent/pages/LicenseCloseButton.hpp"
#include "game/consent/pages/NetworkManager.hpp"
#include "game/consent/pages/NetworkUICloseButton.hpp"
#include "game/consent/pages/PrivacyPolicyButton.hpp"
#include "game/consent/pages/Scrollbar.hpp"
#include "game/consent/pages/ScrollingText.hpp"
#include "game/consent/pages/SettingBackButton.hpp"
#include "game/flow/SettingManager.hpp"

namespace content {

namespace {

using namespace engine;
using namespace content::kit;
namespace art = content::art;
namespace Setting = TemplateUIViews::Scripts::Setting;
namespace Offline = TemplateUIViews::Scripts::OfflineWarning;
namespace Common = TemplateUIViews::Scripts::Common;

constexpr Color kDim{0.05f, 0.06f, 0.1f, 0.6f};

// Above the screens (0 to 2); the consent popup (10) stays on top of them all.
constexpr int kSettingOrder = 5;
// The licence canvas is a child of the settings page but has an order of its own, one above the
// page's 5, so the notices cover the page.
constexpr int kLicenceOrder = 6;
constexpr int kBannerStripOrder = 4;
constexpr int kOfflineOrder = 8;

// A canvas with its group on the same object, off until something opens it.
SceneObject& page(Scene& scene, const std::string& name, int order, Canvas*& canvas, CanvasGroup*& group) {
    // The canvas and group come back through the reference parameters, so a builder that passes
    // fields of its PagesAndAds can hand them to buttons straight after this call.
    auto& o = scene.create_object(name);
    canvas = &design_canvas(o, order);
    o.add_component<RectTransform>();
    group = &o.add_component<CanvasGroup>();
    // Just the canvas is disabled here; the object itself is not deactivated.
    canvas->set_enabled(false);
    return o;
}

// A captioned button face; the template button adds the behaviour and finds the group.
SceneObject& face(Scene& scene, const std::string& name, Transform& parent, Vector2 pos, Vector2 size,
                  const std::string& caption, Color colour) {
    auto& o = ui(scene, name, parent, pos, size);
    image(o, art::make_button(static_cast<int>(size.x), static_cast<int>(size.y), colour));
    o.add_component<CanvasGroup>();
    // Text size follows the button height: a face 130 units high gets a caption of size 52, one of
    // 120 gets 48.
    label(ui(scene, "Label", o.transform(), {0, 0}, size), caption, size.y * 0.4f, Color::white(), true);
    return o;
}

void build_settings(Scene& scene, PagesAndAds& out) {
    // Has to run before the buttons are made: it fills settingView and settingGroup, which the
    // back button copies below. Called later, the button would be given the null defaults.
    auto& root = page(scene, "SettingView", kSettingOrder, out.settingView, out.settingGroup);
    // With a null texture the image is given no sprite, just the translucent dim colour over the
    // whole page.
    image(stretched(scene, "Background", root.transform()), nullptr, kDim);
    // Positions count from the panel's centre, so its 900 units run from -450 to 450. The licence
    // button covers 75 to 205, the privacy one -85 to 45 and the back button -355 to -225; a new
    // row has to fit between those ranges.
    auto& panel = ui(scene, "Panel", root.transform(), {0, 0}, {760, 900});
    image(panel, art::make_panel(760, 900));
    auto& p = panel.transform();
    label(ui(scene, "Title", p, {0, 340}, {700, 110}), "SETTINGS", 66, kInk, true);

    // Kept as a reference because the panel and scrollbar it needs are built further down; its
    // fields are filled at the end of this function.
    auto& licenceButton = face(scene, "LicenceButton", p, {0, 140}, {560, 130}, "LICENCES", kCalm)
                              .add_component<Setting::LicenceButton>();
    face(scene, "PrivacyPolicyButton", p, {0, -20}, {560, 130}, "PRIVACY POLICY", kCalm)
        .add_component<Setting::PrivacyPolicyButton>();
    face(scene, "SettingBackButton", p, {0, -290}, {400, 130}, "BACK", kAccent)
        .add_component_with<Setting::SettingBackButton>([&](Setting::SettingBackButton& b) {
            b.settingView = out.settingView;
            b.settingGroup = out.settingGroup;
        });

    // The licence notices: a panel of its own canvas, closed at scale 0.
    auto& licenceRoot = scene.create_object("LicenseView", &root.transform());
    design_canvas(licenceRoot, kLicenceOrder);
    licenceRoot.add_component<RectTransform>().stretch();
    auto& licence = ui(scene, "LicensePanel", licenceRoot.transform(), {0, 0}, {820, 1300});
    // Scale 0 hides the panel while its own canvas is left enabled, so showing it means raising
    // the scale. The licence and close buttons both receive this panel's rect.
    licence.transform().set_local_scale({0, 0, 0});
    image(licence, art::make_panel(820, 1300));
    RectTransform* licenceRect = licence.get_component<RectTransform>();
    auto& l = licence.transform();
    label(ui(scene, "Title", l, {0, 560}, {760, 100}), "LICENCES", 56, kInk, true);
    // The notices scroll under one finger; the label shows the lines that fit.
    auto& notices = ui(scene, "Notices", l, {-10, 20}, {700, 900});
    image(notices, nullptr, Color::clear());  // takes the drag
    Label& noticeLines = label(stretched(scene, "Lines", notices.transform()), "", 26, kInk);
    auto& track = ui(scene, "Scrollbar", l, {375, 20}, {14, 900});
    image(track, nullptr, {0.16f, 0.18f, 0.24f, 0.12f}).raycast_target = false;
    Common::Scrollbar& scrollbar = track.add_component<Common::Scrollbar>();
    auto& thumb = ui(scene, "Thumb", track.transform(), {0, 0}, {14, 900});
    image(thumb, nullptr, kCalm).raycast_target = false;
    notices.add_component_with<Common::ScrollingText>([&](Common::ScrollingText& t) {
        t.text = licence_notices();
        t.label = &noticeLines;
        t.scrollbar = &scrollbar;
        t.thumb = thumb.get_component<RectTransform>();
    });
    face(scene, "LicenseCloseButton", l, {0, -540}, {400, 120}, "CLOSE", kAccent)
        .add_component_with<Setting::LicenseCloseButton>(
            [&](Setting::LicenseCloseButton& b) { b.licensePanel = licenceRect; });
    // Wired once the panel exists; the scene is still loading, so before any lifecycle step.
    licenceButton.licensePanel = licenceRect;
    // The same Scrollbar that ScrollingText holds, so the button and the text share one bar.
    licenceButton.scrollbar = &scrollbar;
}

void build_offline_warning(Scene& scene, PagesAndAds& out) {
    // Fills networkUiView and networkUiGroup first, since the close button and the manager take
    // their copies from them.
    auto& root = page(scene, "NetworkUIView", kOfflineOrder, out.networkUiView, out.networkUiGroup);
    image(stretched(scene, "Background", root.transform()), nullptr, kDim);
    auto& panel = ui(scene, "Panel", root.transform(), {0, 0}, {760, 620});
    image(panel, art::make_panel(760, 620));
    auto& p = panel.transform();
    label(ui(scene, "Title", p, {0, 200}, {700, 100}), "OFFLINE", 60, kInk, true);
    label(ui(scene, "Message", p, {0, 40}, {660, 200}), "Please connect to the internet and try again.", 38, kInk);
    face(scene, "CloseButton", p, {0, -190}, {400, 130}, "OK", kAccent)
        .add_component_with<Offline::NetworkUICloseButton>([&](Offline::NetworkUICloseButton& b) {
            b.networkUiView = out.networkUiView;
            b.networkUiGroup = out.networkUiGroup;
        });

    // The manager sits on a root object of its own, not under the warning canvas it is given.
    auto& holder = scene.create_object("NetworkManager");
    out.networkManager = &holder.add_component_with<Offline::NetworkManager>(
        [&](Offline::NetworkManager& m) { m.networkUiView = out.networkUiView; });
}

void build_ads(Scene& scene, PagesAndAds& out) {
    // The strip that reserves the banner's area along the bottom edge.
    auto& stripRoot = scene.create_object("AdvertiseView");
    design_canvas(stripRoot, kBannerStripOrder);
    stripRoot.add_component<RectTransform>();
    auto& strip = scene.create_object("AdvertiseBottom", &stripRoot.transform());
    // Anchors from 0 to 1 across with a width delta of 0 give the strip its parent's full width.
    // Both vertical anchors are 0 and the pivot is at the bottom, so the height extends upwards
    // from the edge.
    strip.add_component_with<RectTransform>([](RectTransform& rt) {
        rt.anchor_min = {0, 0};
        rt.anchor_max = {1, 0};
        rt.pivot = {0.5f, 0};
        rt.anchored_position = {};
        rt.size_delta = {0, static_cast<float>(SettingManager::advertisementAreaHeight.value())};
    });
    image(strip, nullptr, AdvertiseBottom::StripColor).raycast_target = false;
    auto& caption = stretched(scene, "AdvertiseText", strip.transform());
    Label& text = label(caption, "", 40, Color::white(), true);
    out.advertiseBottom =
        &strip.add_component_with<AdvertiseBottom>([&](AdvertiseBottom& b) { b.advertiseText = &text; });

    // A banner preview of the layout; the manager switches it off at start-up.
    auto& preview = scene.create_object("BannerAdsView");
    // One above the strip, so order 5 puts the preview over it while it is enabled.
    Canvas& previewCanvas = design_canvas(preview, kBannerStripOrder + 1);
    preview.add_component<RectTransform>();
    // Anchored at the bottom centre with a centred pivot: 50 up with a height of 100 covers 0 to
    // 100 from the bottom edge.
    auto& dummy = ui(scene, "AdvertiseDummy", preview.transform(), {0, 50}, {640, 100}, {0.5f, 0});
    image(dummy, nullptr, {0.2f, 0.22f, 0.28f, 1}).raycast_target = false;

    auto& holder = scene.create_object("AdvertiseManager");
    out.advertiseManager = &holder.add_component_with<AdvertiseManager>([&](AdvertiseManager& m) {
        m.advertiseDummy = &dummy;
        m.bannerAdsView = &previewCanvas;
    });
}

}  // namespace

void build_pages_and_ads(Scene& scene, PagesAndAds* out) {
    // The builders need a real struct to fill and read back, while out may be null. The caller's
    // copy is written once, after all three have run, and holds plain pointers that own nothing.
    PagesAndAds built;
    build_settings(scene, built);
    build_offline_warning(scene, built);
    build_ads(scene, built);
    if (out) *out = built;
}

}  // namespace content
