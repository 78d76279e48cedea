#pragma once
// The consent dialog as the scene lays it out, on a 900x1600 screen (one design unit per
// pixel): a full-screen overlay, a 800x1000 panel in the middle with the main text above
// and the agree button below its centre, and a mouse or finger scripted through the real
// UI event system.
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/app/screen.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/consent/HyperLink.hpp"
#include "game/consent/Popup.hpp"

namespace consent_test {

// 1/32 s is exact in binary, so the show animation's steps are too.
constexpr float kDt = 1.0f / 32.0f;
constexpr float kPanelAlphaFromScene = 0.25f;

class PopupScene {
public:
    explicit PopupScene(engine::SystemLanguage language = engine::SystemLanguage::English) {
        engine::Application::override_system_language(&language);
        engine::Application::set_url_opener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine::screen().set_size(900, 1600);
        input = &engine::input().use_source<engine::ScriptedInput>();
        engine::UiEventSystem::get();  // the scene's event system, as the player makes it
    }
    ~PopupScene() {
        engine::Application::set_url_opener(nullptr);
        engine::Application::override_system_language(nullptr);
    }

    // Builds the dialog as a loaded scene does: every field set before any creation step.
    void Build() {
        auto& scene = h.scene();
        scene.begin_load();
        auto& view = h.object("PrivacyPolicyView");
        canvas = &view.add_component<engine::Canvas>();
        view.add_component<engine::RectTransform>();
        canvas->set_enabled(false);  // the popup enables it

        auto& bg = Ui("Background", view, {0, 0}, {0, 0});
        bg.get_component<engine::RectTransform>()->stretch();
        background = &bg.add_component<engine::Image>();
        background->color = {0.2f, 0.3f, 0.4f, 0.5f};

        panel = &Ui("Panel", view, {0, 0}, {800, 1000});
        panel->add_component<engine::Image>().raycast_target = false;
        group = &panel->add_component<engine::CanvasGroup>();
        group->alpha = kPanelAlphaFromScene;

        auto& main = Ui("MainText", *panel, {0, 250}, {600, 300});
        mainText = &main.add_component<engine::RichText>();
        mainText->raycast_target = true;
        mainText->text = kSceneText;
        link = &main.add_component<HyperLink>();
        link->onClick.add_listener([this](std::string id) { clicked.push_back(std::move(id)); });

        subText = &Ui("SubText", *panel, {0, 50}, {600, 100}).add_component<engine::RichText>();
        subText->text = kSceneText;

        auto& buttonObject = Ui("NextButton", *panel, {0, -100}, {400, 160});
        buttonObject.add_component<engine::Image>();
        button = &buttonObject.add_component<engine::Button>();
        buttonLabel = &Ui("Label", buttonObject, {0, 0}, {400, 160}).add_component<engine::RichText>();
        buttonLabel->text = kSceneText;

        popup = &h.object("Popup").add_component<PrivacyAgreement::Popup>();
        popup->background = background;
        popup->canvasGroup = group;
        popup->mainText = mainText;
        popup->subText = subText;
        popup->nextButtonLabel = buttonLabel;
        popup->nextButton = button;
        popup->privacyPolicyView = canvas;
        scene.end_load();
    }

    // Screen pixel of the agree button's centre while the dialog is at scale 1; it stays
    // inside the button all through the show animation.
    static engine::Vector2 ButtonPoint() { return {450, 700}; }

    // Mouse down in the next frame, up (and the click) in the one after.
    void Click(engine::Vector2 p) {
        input->set_mouse_position(p);
        input->click();
        h.frames(2);
    }
    void Tap(engine::Vector2 p) {
        input->tap(1, p);
        h.frames(2);
    }

    // Screen pixel in the middle of the first character of link `index` of the text.
    static engine::Vector2 LinkPoint(const engine::RichText& text, int index = 0) {
        const auto* rt = text.object().get_component<engine::RectTransform>();
        const engine::Rect r = rt->screen_rect();
        for (const auto& g : text.layout().glyphs())
            if (g.style.link == index)
                return {r.x + g.box.x + g.box.width / 2, r.y + r.height - (g.box.y + g.box.height / 2)};
        return {-1, -1};
    }
    // Screen pixel in the middle of the text's first character.
    static engine::Vector2 FirstCharacterPoint(const engine::RichText& text) {
        const engine::Rect r = text.object().get_component<engine::RectTransform>()->screen_rect();
        const auto& g = text.layout().glyphs().front();
        return {r.x + g.box.x + g.box.width / 2, r.y + r.height - (g.box.y + g.box.height / 2)};
    }

    float Scale() const { return panel->transform().local_scale().x; }

    static constexpr const char* kSceneText = "(set with the scene)";

    engine::TemporaryDataFolder data;  // outlives the engine
    engine::testkit::Harness h{kDt};
    engine::ScriptedInput* input = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> clicked;

    engine::Canvas* canvas = nullptr;
    engine::Image* background = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::RichText* mainText = nullptr;
    engine::RichText* subText = nullptr;
    engine::RichText* buttonLabel = nullptr;
    engine::Button* button = nullptr;
    HyperLink* link = nullptr;
    PrivacyAgreement::Popup* popup = nullptr;

private:
    engine::SceneObject& Ui(const std::string& name, engine::SceneObject& parent, engine::Vector2 pos,
                            engine::Vector2 size) {
        auto& o = h.object(name, &parent.transform());
        auto& rt = o.add_component<engine::RectTransform>();
        rt.anchored_position = pos;
        rt.size_delta = size;
        return o;
    }
};

}  // namespace consent_test
