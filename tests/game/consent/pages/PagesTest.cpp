/*
 * Drives the settings page, the offline warning and the shared button behaviour by scripted mouse
 * input, then reads the resulting scales, alphas, canvas states and opened addresses. PagesScene
 * loads the whole scene in one go and steps one frame; each test then presses at fixed screen
 * points and advances time in frames of 1/32 s, so frame counts stand for positions within an
 * animation. Screen size, input source, URL opener, reachability and NetworkManager::Instance()
 * are reached globally, so a test builds a new PagesScene rather than sharing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/app/screen.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/scene/transform.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/GameSettings.hpp"
#include "game/consent/pages/LicenceButton.hpp"
#include "game/consent/pages/LicenseCloseButton.hpp"
#include "game/consent/pages/NetworkManager.hpp"
#include "game/consent/pages/NetworkUICloseButton.hpp"
#include "game/consent/pages/PrivacyPolicyButton.hpp"
#include "game/consent/pages/Scrollbar.hpp"
#include "game/consent/pages/SettingBackButton.hpp"

namespace {

namespace Common = TemplateUIViews::Scripts::Common;
namespace Setting = TemplateUIViews::Scripts::Setting;
namespace Offline = TemplateUIViews::Scripts::OfflineWarning;
using engine::NetworkReachability;
using engine::Vector2;

// 1/32 s is exact in binary.
constexpr float kDt = 1.0f / 32.0f;

// A button that counts its clicks and lets the test switch its animations off.
class ProbeButton : public Common::AbstructButton {
public:
    int clicks = 0;
    // The callback is set when the component starts, so clicks counts completed clicks only; the
    // presses themselves are not counted. The using lines below make two members of the base
    // callable from the tests.
    void on_start() override {
        onClickCallback = [this] { ++clicks; };
    }
    using AbstructButton::ButtonActive;
    using AbstructButton::IsPushed;
};

// The settings page and the offline warning on a 900x1600 screen (one design unit per
// pixel, canvas centre at 450,800), pressed through the real UI event system.
class PagesScene {
public:
    // Centres in screen pixels. The buttons are 300x120, so rows 200 apart leave 80 pixels between
    // neighbours: kLicence covers y 1040 to 1160 and kPrivacy 840 to 960. Keep such gaps when
    // adding a button, or a click may land on two.
    static constexpr Vector2 kLicence{450, 1100}, kPrivacy{450, 900}, kBack{450, 700}, kLicenceClose{450, 500},
        kWarningClose{450, 300}, kProbe{150, 1400};

    PagesScene() {
        engine::screen().set_size(900, 1600);
        input = &engine::input().use_source<engine::ScriptedInput>();
        engine::UiEventSystem::get();
        // Records the address in place of opening a browser, and reports success to the caller.
        engine::Application::set_url_opener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // The scene starts online; a test that needs the device offline switches it over itself.
        SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);

        auto& scene = h.scene();
        scene.begin_load();
        auto& page = h.object("SettingView");
        settingView = &page.add_component<engine::Canvas>();
        page.add_component<engine::RectTransform>();
        settingGroup = &page.add_component<engine::CanvasGroup>();

        // At full scale the panel covers x 50 to 850 and y 200 to 1400, which includes kLicence
        // and kLicenceClose. A test clicks both while it is open, so those buttons have to stay
        // reachable in front of it.
        auto& panel = Ui("LicensePanel", page, {0, 0}, {800, 1200});
        // Closed means scale zero here, not a disabled object, which is why the tests read
        // PanelScale() to tell open from closed.
        panel.transform().set_local_scale({0, 0, 0});
        licensePanel = panel.get_component<engine::RectTransform>();
        scrollbar = &Ui("Scrollbar", panel, {390, 0}, {10, 1000}).add_component<Common::Scrollbar>();

        licence = &Ui("LicenceButton", page, At(kLicence)).add_component_with<Setting::LicenceButton>(
            [&](Setting::LicenceButton& b) {
                b.licensePanel = licensePanel;
                b.scrollbar = scrollbar;
            });
        Ui("PrivacyPolicyButton", page, At(kPrivacy)).add_component<Setting::PrivacyPolicyButton>();
        Ui("SettingBackButton", page, At(kBack)).add_component_with<Setting::SettingBackButton>([&](auto& b) {
            b.settingView = settingView;
            b.settingGroup = settingGroup;
        });
        Ui("LicenseCloseButton", page, At(kLicenceClose)).add_component_with<Setting::LicenseCloseButton>([&](auto& b) {
            b.licensePanel = licensePanel;
        });
        probeObject = &Ui("Probe", page, At(kProbe));
        probe = &probeObject->add_component<ProbeButton>();

        auto& warning = h.object("NetworkUIView");
        networkUiView = &warning.add_component<engine::Canvas>();
        warning.add_component<engine::RectTransform>();
        networkUiGroup = &warning.add_component<engine::CanvasGroup>();
        // Hidden until ShowWarning() enables the canvas; the group's alpha is a separate value
        // that the closing fade changes.
        networkUiView->set_enabled(false);
        Ui("CloseButton", warning, At(kWarningClose)).add_component_with<Offline::NetworkUICloseButton>([&](auto& b) {
            b.networkUiView = networkUiView;
            b.networkUiGroup = networkUiGroup;
        });
        network = &h.object("NetworkManager").add_component_with<Offline::NetworkManager>(
            [&](Offline::NetworkManager& m) { m.networkUiView = networkUiView; });
        scene.end_load();
        // Steps the loaded scene once, so that start-up work such as ProbeButton's on_start is
        // over before a test presses anything.
        h.frame();
    }
    // The opener captures this and the override was given the address of a member, so both are
    // withdrawn before the members are destroyed.
    ~PagesScene() {
        engine::Application::set_url_opener(nullptr);
        engine::Application::override_reachability(nullptr);
    }

    // The value is stored in the member first because its address is passed on; the address of the
    // parameter would dangle after the return.
    void SetReachability(NetworkReachability r) {
        reachability = r;
        engine::Application::override_reachability(&reachability);
    }
    // Down in the next frame, up and the click in the one after.
    void Click(Vector2 p) {
        input->set_mouse_position(p);
        input->click();
        h.frames(2);
    }
    // Leaves the button held down after one frame, so an animation can be watched in the pressed
    // state. Follow it with Release before the next Press or Click.
    void Press(Vector2 p) {
        input->set_mouse_position(p);
        input->press();
        h.frame();
    }
    // Moves the pointer before letting go, so a point other than the pressed one plays a finger
    // that slid off the button.
    void Release(Vector2 p) {
        input->set_mouse_position(p);
        input->release();
        h.frame();
    }
    // Only x is read, for the panel and the probe alike; y and z are not checked.
    float PanelScale() const { return licensePanel->transform().local_scale().x; }
    float ProbeScale() const { return probeObject->transform().local_scale().x; }
    float ProbeAlpha() const { return probeObject->get_component<engine::CanvasGroup>()->alpha; }

    engine::testkit::Harness h{kDt};
    engine::ScriptedInput* input = nullptr;
    NetworkReachability reachability{};
    std::vector<std::string> opened;
    engine::Canvas* settingView = nullptr;
    engine::CanvasGroup* settingGroup = nullptr;
    engine::RectTransform* licensePanel = nullptr;
    Common::Scrollbar* scrollbar = nullptr;
    Setting::LicenceButton* licence = nullptr;
    engine::SceneObject* probeObject = nullptr;
    ProbeButton* probe = nullptr;
    engine::Canvas* networkUiView = nullptr;
    engine::CanvasGroup* networkUiGroup = nullptr;
    Offline::NetworkManager* network = nullptr;

private:
    // Turns a screen pixel into an offset from the canvas centre: kLicence {450, 1100} becomes {0,
    // 300} and kProbe {150, 1400} becomes {-300, 600}.
    static Vector2 At(Vector2 screen) { return {screen.x - 450, screen.y - 800}; }
    engine::SceneObject& Ui(const std::string& name, engine::SceneObject& parent, Vector2 pos,
                            Vector2 size = {300, 120}) {
        auto& o = h.object(name, &parent.transform());
        auto& rt = o.add_component<engine::RectTransform>();
        rt.anchored_position = pos;
        rt.size_delta = size;
        o.add_component<engine::Image>();  // what the pointer hits
        return o;
    }
};

TEST(NetworkManager, OnlineMeansCarrierDataOrALocalNetwork) {
    const std::vector<std::pair<NetworkReachability, bool>> cases = {
        {NetworkReachability::NotReachable, false},
        {NetworkReachability::ReachableViaCarrierDataNetwork, true},
        {NetworkReachability::ReachableViaLocalAreaNetwork, true},
    };
    PagesScene s;
    for (const auto& [reach, online] : cases) {
        // No frame runs between the switch and the question, so IsOnline() has to answer from the
        // reachability of that moment.
        s.SetReachability(reach);
        EXPECT_EQ(Offline::NetworkManager::Instance()->IsOnline(), online) << static_cast<int>(reach);
    }
}

TEST(NetworkManager, TheWarningClosesOnlyOnceTheDeviceIsOnlineAndEndsAtFullAlpha) {
    PagesScene s;
    s.SetReachability(NetworkReachability::NotReachable);
    Offline::NetworkManager::Instance()->ShowWarning();
    EXPECT_TRUE(s.networkUiView->enabled());

    s.Click(PagesScene::kWarningClose);
    // Ten frames are 0.3125 s, well beyond the 0.12 s fade, so a canvas that is still enabled at
    // full alpha shows that the offline click started no fade at all.
    s.h.frames(10);
    EXPECT_TRUE(s.networkUiView->enabled());
    EXPECT_EQ(s.networkUiGroup->alpha, 1.0f);

    s.SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    s.Click(PagesScene::kWarningClose);
    s.h.frames(2);  // 0.0625 s into the 0.12 s fade
    EXPECT_TRUE(s.networkUiView->enabled());
    EXPECT_GT(s.networkUiGroup->alpha, 0.0f);
    EXPECT_LT(s.networkUiGroup->alpha, 1.0f);
    // Five frames since the click make 0.15625 s, so the fade is over. Alpha has to be back at 1
    // by then, or the next ShowWarning() would enable an invisible canvas.
    s.h.frames(3);
    EXPECT_FALSE(s.networkUiView->enabled());
    EXPECT_EQ(s.networkUiGroup->alpha, 1.0f);

    // Showing and hiding by code act at once: no frame is stepped before either check.
    Offline::NetworkManager::Instance()->ShowWarning();
    EXPECT_TRUE(s.networkUiView->enabled());
    Offline::NetworkManager::Instance()->HideWarning();
    EXPECT_FALSE(s.networkUiView->enabled());
}

TEST(NetworkManager, ALaterDuplicateRemovesItselfAndAMissingOneIsLogged) {
    PagesScene s;
    auto& other = s.h.object("SecondNetworkManager");
    // The second manager sits on an object of its own. Only the component may go: the object stays
    // alive and Instance() still returns the first one.
    other.add_component<Offline::NetworkManager>();
    s.h.frame();
    EXPECT_EQ(other.get_component<Offline::NetworkManager>(), nullptr);
    EXPECT_TRUE(other.alive());
    EXPECT_EQ(Offline::NetworkManager::Instance(), s.network);

    // Capturing begins before the manager is destroyed, and the message is expected from the
    // Instance() call that finds none.
    engine::LogCapture log;
    s.h.scene().destroy(*s.network);
    s.h.frame();
    EXPECT_EQ(Offline::NetworkManager::Instance(), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "TemplateUIViews.Scripts.OfflineWarning.NetworkManager is nothing."));
}

TEST(SettingsPage, BackFadesThePageOutAndLeavesItClosedAtFullAlphaAlsoOnADoubleClick) {
    // Each pass builds a new scene, and SCOPED_TRACE names the click count in a failure. The
    // second click lands two frames, or 0.0625 s, after the first, while the page is still fading.
    for (int clicks : {1, 2}) {
        SCOPED_TRACE(clicks);
        PagesScene s;
        for (int i = 0; i < clicks; ++i) s.Click(PagesScene::kBack);  // both within the 0.16 s fade
        EXPECT_TRUE(s.settingView->enabled());
        EXPECT_LT(s.settingGroup->alpha, 1.0f);
        // Six frames are 0.1875 s, longer than the whole fade, so the page is closed even if the
        // second click began the fade afresh.
        s.h.frames(6);
        EXPECT_FALSE(s.settingView->enabled());
        EXPECT_EQ(s.settingGroup->alpha, 1.0f);
    }
}

TEST(SettingsPage, LicencesOpenThenScrollToTheTopAgainOnEveryPressAndClose) {
    PagesScene s;
    // Any value but 1 would do; 1 is the top, and the check needs to see the bar move there.
    s.scrollbar->value = 0.3f;
    s.Click(PagesScene::kLicence);
    EXPECT_GT(s.PanelScale(), 0.0f);
    EXPECT_LT(s.PanelScale(), 1.0f);
    EXPECT_EQ(s.scrollbar->value, 0.3f);  // only once the panel is open
    s.h.frames(3);
    EXPECT_EQ(s.PanelScale(), 1.0f);
    EXPECT_EQ(s.scrollbar->value, 1.0f);

    // The panel is already open now, so this covers the press that has nothing to open but must
    // still bring the list back to the top.
    s.scrollbar->value = 0.2f;
    s.Click(PagesScene::kLicence);
    s.h.frames(3);
    EXPECT_EQ(s.PanelScale(), 1.0f);
    EXPECT_EQ(s.scrollbar->value, 1.0f);

    s.Click(PagesScene::kLicenceClose);
    s.h.frames(2);
    EXPECT_EQ(s.PanelScale(), 0.0f);
}

TEST(SettingsPage, ThePrivacyPolicyOpensInTheBrowserOnlineOrNot) {
    PagesScene s;
    s.Click(PagesScene::kPrivacy);
    // The second click is made offline and must add the same address again, so the button may not
    // depend on NetworkManager being online.
    s.SetReachability(NetworkReachability::NotReachable);
    s.Click(PagesScene::kPrivacy);
    EXPECT_EQ(s.opened, (std::vector<std::string>{std::string(GameSettings::PrivacyPolicyUrl),
                                                  std::string(GameSettings::PrivacyPolicyUrl)}));
    EXPECT_TRUE(std::string(GameSettings::PrivacyPolicyUrl).ends_with("/privacypolicy.html"));
}

TEST(TemplateButton, APressShrinksAndFadesTogetherAndOnlyAClickActs) {
    PagesScene s;
    s.Press(PagesScene::kProbe);
    // Half a second lets the press animation settle while the button is held. The end values are
    // compared with a tolerance because they are reached through float steps.
    s.h.run_for(0.5f);
    EXPECT_NEAR(s.ProbeScale(), 0.9f, 1e-5f);
    EXPECT_NEAR(s.ProbeAlpha(), 0.8f, 1e-5f);
    EXPECT_EQ(s.probe->clicks, 0);  // a press alone does nothing

    // The point {700, 100} lies outside every button, and the button must return to full size and
    // alpha although no click came of the press.
    s.Release({700, 100});  // slid off: no click
    s.h.run_for(0.5f);
    EXPECT_EQ(s.probe->clicks, 0);
    EXPECT_NEAR(s.ProbeScale(), 1.0f, 1e-5f);
    EXPECT_NEAR(s.ProbeAlpha(), 1.0f, 1e-5f);

    s.Click(PagesScene::kProbe);
    EXPECT_EQ(s.probe->clicks, 1);
}

TEST(TemplateButton, SwitchedOffItPlaysNoAnimationButStillActsUntilItIsEnabledAgain) {
    PagesScene s;
    // The values below are compared exactly, since with the animations off nothing should have
    // touched the scale or alpha.
    s.probe->ButtonActive(false);
    s.Press(PagesScene::kProbe);
    s.h.run_for(0.5f);
    EXPECT_EQ(s.ProbeScale(), 1.0f);
    EXPECT_EQ(s.ProbeAlpha(), 1.0f);
    s.Release(PagesScene::kProbe);
    EXPECT_EQ(s.probe->clicks, 1);

    // Disabling and enabling again restores the animations that ButtonActive(false) switched off
    // and leaves the button not pushed, so the next press shrinks it to 0.9 as usual.
    s.probe->set_enabled(false);
    s.probe->set_enabled(true);
    EXPECT_FALSE(s.probe->IsPushed());
    s.Press(PagesScene::kProbe);
    s.h.run_for(0.5f);
    EXPECT_NEAR(s.ProbeScale(), 0.9f, 1e-5f);
}

TEST(TemplateButton, TheCanvasGroupItNeedsIsAddedWhenMissing) {
    // The component is added once to a running scene and once between begin_load and end_load,
    // because creation steps may run at different moments in the two cases. The group has to exist
    // after one frame in both.
    for (bool loading : {false, true}) {
        SCOPED_TRACE(loading);
        PagesScene s;
        if (loading) s.h.scene().begin_load();
        auto& bare = s.h.object("Bare");
        bare.add_component<ProbeButton>();
        if (loading) s.h.scene().end_load();
        s.h.frame();
        EXPECT_NE(bare.get_component<engine::CanvasGroup>(), nullptr);
    }
}

}  // namespace
