#pragma once
// The game's start-up scene in small: the consent popup with its agree button, the three
// screens, a stage root with a few tiny puzzles, every manager, and probes that write what
// happens (component starts, state actions) into one ordered journal with frame numbers.
// The screen is 900x1600 pixels, one design unit per pixel; the pointer goes through the
// real UI event system.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/screen.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/ads/AnalyticsManager.hpp"
#include "game/consent/Popup.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/screens/FingerGuide.hpp"
#include "game/flow/screens/InGameView.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "game/flow/stages/StageManager.hpp"
#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

namespace flow_test {

// 1/64 s is exact in binary: the 0.2 s title fade takes exactly 13 tween steps.
constexpr float kDt = 1.0f / 64.0f;

inline const char* StatusName(GameStatus s) {
    switch (s) {
        case GameStatus::Loading: return "Loading";
        case GameStatus::Title: return "Title";
        case GameStatus::Initialize: return "Initialize";
        case GameStatus::InGame: return "InGame";
        case GameStatus::Result: return "Result";
    }
    return "?";
}

// Ordered record of what happened, each line "what@frame".
struct Journal {
    std::vector<std::string> lines;
    void Write(const std::string& what) {
        lines.push_back(what + "@" + std::to_string(engine::time().frame_count()));
    }
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

// Writes "start:<object>" when it runs its before-first-frame step.
class StartProbe : public engine::Component {
public:
    Journal* journal = nullptr;
    int order = 0;
    int execution_order() const override { return order; }
    void on_start() override { journal->Write("start:" + object().name()); }
};

// Adds one handler to each state action of the GameManager and writes "<State>" when it runs.
// moveOnFromInitialize stands in for the play controller, which moves straight on to InGame.
class StateRecorder : public engine::Component {
public:
    Journal* journal = nullptr;
    bool moveOnFromInitialize = false;
    void on_start() override {
        GameManager& game = *GameManager::Instance();
        game.OnTitleAction.add_listener([this] { journal->Write("Title"); });
        game.OnInitializeAction.add_listener([this] {
            journal->Write("Initialize");
            if (moveOnFromInitialize) GameManager::Instance()->MoveTo(GameStatus::InGame);
        });
        game.OnInGameAction.add_listener([this] { journal->Write("InGame"); });
        game.OnResultAction.add_listener([this] { journal->Write("Result"); });
    }
};

// Makes one more probe during its first update, so that component starts a frame later.
class LateSpawner : public engine::Component {
public:
    Journal* journal = nullptr;
    void on_update() override {
        if (spawned) return;
        spawned = true;
        auto& late = scene().create_object("LateComponent");
        late.add_component_with<StartProbe>([this](StartProbe& p) { p.journal = journal; });
    }

private:
    bool spawned = false;
};

// What a stored launch holds before the game starts.
struct StoredState {
    bool agreed = false;
    enum class Tutorial { Absent, False, True } tutorial = Tutorial::Absent;
};

// Writes the stored state into the current data folder, as an earlier launch would have.
inline void Store(const StoredState& s) {
    if (s.agreed) {
        engine::PreferenceStore::instance().set_int("PrivacyAgreement", 1);
        engine::PreferenceStore::instance().save();
    }
    if (s.tutorial != StoredState::Tutorial::Absent)
        engine::SaveData::instance().save("IsTutorialCompleted", s.tutorial == StoredState::Tutorial::True);
}

// Settings are static: each scene starts from the defaults and leaves them so, after its
// engine (and every subscriber) has gone.
struct DefaultSettings {
    DefaultSettings() { SettingManager::ResetToDefaults(); }
    ~DefaultSettings() { SettingManager::ResetToDefaults(); }
    DefaultSettings(const DefaultSettings&) = delete;
    DefaultSettings& operator=(const DefaultSettings&) = delete;
};

class FlowScene {
public:
    explicit FlowScene(int stages = 3) : stageCount(stages) {
        engine::screen().set_size(900, 1600);
        input = &engine::input().use_source<engine::ScriptedInput>();
        engine::UiEventSystem::get();
    }

    // Every field is set before any creation step, as a loaded scene does.
    void Build() {
        auto& scene = h.scene();
        scene.begin_load();
        // Made first on purpose: nothing may depend on the managers being made in some order.
        game = &h.object("GameManager").add_component<GameManager>();
        Probe("GameManager");

        BuildPopup();
        BuildScreens();
        BuildStages();

        auto& managers = h.object("Managers");
        stageManager = &managers.add_component<StageManager>();
        stageManager->stageTransform = &stageRoot->transform();
        for (int p = 0; p < 20; ++p) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = "painting" + std::to_string(p + 1);
            stageManager->completePuzzleSprite.push_back(sprite);
        }
        analytics = &managers.add_component<AnalyticsManager>();
        ui = &managers.add_component<UIManager>();
        ui->stageSelectView = stageSelectView;
        ui->inGameView = inGameView;
        ui->resultView = resultView;
        ui->titlePanelCanvasGroup = titlePanel;
        ui->inGameBackButton = backButtonGroup;
        recorder = &managers.add_component_with<StateRecorder>([this](StateRecorder& r) {
            r.journal = &journal;
            r.moveOnFromInitialize = moveOnFromInitialize;
        });

        auto& hand = h.object("FingerGuide");
        hand.add_component<engine::SpriteRenderer>();
        hand.add_component<FingerGuide>();
        Probe("FingerGuide");

        // Made last, yet it must load the progress before any subscriber of the stage index.
        achievements = &h.object("AchievementManager").add_component<AchievementManager>();
        Probe("AchievementManager");

        auto& spawner = h.object("Spawner");
        spawner.add_component_with<LateSpawner>([this](LateSpawner& s) { s.journal = &journal; });
        scene.end_load();
    }

    // Mouse down in the next frame, up (and the click) in the one after.
    void Click(engine::Vector2 p) {
        input->set_mouse_position(p);
        input->click();
        h.frames(2);
    }
    // The agree button's centre on the screen once the dialog stands at scale 1.
    static engine::Vector2 AgreeButtonPoint() { return {450, 600}; }

    bool PopupShown() const { return popupGroup->interactable && popupGroup->transform().local_scale().x > 0; }
    bool StageActive(int i) const { return stageRoot->transform().child(i).object().active_self(); }
    std::vector<bool> ActiveStages() const {
        std::vector<bool> out;
        for (int i = 0; i < stageCount; ++i) out.push_back(StageActive(i));
        return out;
    }
    std::uint64_t Frame() { return h.time().frame_count(); }

    DefaultSettings settings;  // made first, gone last
    int stageCount;
    bool moveOnFromInitialize = false;
    Journal journal;

    engine::ServiceDoubles services;  // outlives the engine
    engine::testkit::Harness h{kDt};
    engine::ScriptedInput* input = nullptr;

    GameManager* game = nullptr;
    StageManager* stageManager = nullptr;
    AchievementManager* achievements = nullptr;
    AnalyticsManager* analytics = nullptr;
    UIManager* ui = nullptr;
    StateRecorder* recorder = nullptr;
    PrivacyAgreement::Popup* popup = nullptr;
    engine::CanvasGroup* popupGroup = nullptr;
    engine::Button* agreeButton = nullptr;
    engine::Canvas* stageSelectView = nullptr;
    engine::Canvas* inGameView = nullptr;
    engine::Canvas* resultView = nullptr;
    engine::CanvasGroup* titlePanel = nullptr;
    engine::CanvasGroup* backButtonGroup = nullptr;
    engine::Label* stageNumberLabel = nullptr;
    engine::SceneObject* stageRoot = nullptr;

private:
    void Probe(const std::string& name) {
        engine::SceneObject* o = h.scene().find(name);
        o->add_component_with<StartProbe>([this](StartProbe& p) { p.journal = &journal; });
    }

    engine::SceneObject& Ui(const std::string& name, engine::SceneObject& parent, engine::Vector2 pos,
                            engine::Vector2 size) {
        auto& o = h.object(name, &parent.transform());
        auto& rt = o.add_component<engine::RectTransform>();
        rt.anchored_position = pos;
        rt.size_delta = size;
        return o;
    }

    engine::Canvas& CanvasObject(const std::string& name, int sorting) {
        auto& o = h.object(name);
        o.add_component<engine::RectTransform>();
        auto& c = o.add_component<engine::Canvas>();
        c.sorting_order = sorting;
        return c;
    }

    void BuildPopup() {
        engine::Canvas& view = CanvasObject("PrivacyPolicyView", 10);
        view.set_enabled(false);  // the popup enables it
        auto& bg = Ui("Background", view.object(), {0, 0}, {0, 0});
        bg.get_component<engine::RectTransform>()->stretch();
        auto& background = bg.add_component<engine::Image>();
        auto& panel = Ui("Panel", view.object(), {0, 0}, {800, 1000});
        popupGroup = &panel.add_component<engine::CanvasGroup>();
        auto& mainText = Ui("MainText", panel, {0, 250}, {600, 300}).add_component<engine::RichText>();
        auto& subText = Ui("SubText", panel, {0, 50}, {600, 100}).add_component<engine::RichText>();
        auto& buttonObject = Ui("AgreeButton", panel, {0, -200}, {400, 160});
        buttonObject.add_component<engine::Image>();
        agreeButton = &buttonObject.add_component<engine::Button>();
        auto& label = Ui("Label", buttonObject, {0, 0}, {400, 160}).add_component<engine::RichText>();

        popup = &h.object("Popup").add_component<PrivacyAgreement::Popup>();
        popup->background = &background;
        popup->canvasGroup = popupGroup;
        popup->mainText = &mainText;
        popup->subText = &subText;
        popup->nextButtonLabel = &label;
        popup->nextButton = agreeButton;
        popup->privacyPolicyView = &view;
        Probe("Popup");
    }

    void BuildScreens() {
        stageSelectView = &CanvasObject("StageSelectView", 0);
        titlePanel = &stageSelectView->object().add_component<engine::CanvasGroup>();
        Probe("StageSelectView");

        inGameView = &CanvasObject("InGameScreen", 1);
        auto& number = Ui("StageNumber", inGameView->object(), {0, 700}, {200, 100});
        stageNumberLabel = &number.add_component<engine::Label>();
        stageNumberLabel->text = "(scene)";
        number.add_component_with<InGameView>([this](InGameView& v) { v.stageNumberTMP = stageNumberLabel; });
        Probe("StageNumber");
        auto& back = Ui("BackHome", inGameView->object(), {-350, 700}, {120, 120});
        back.add_component<engine::Image>();
        backButtonGroup = &back.add_component<engine::CanvasGroup>();

        resultView = &CanvasObject("ResultScreen", 2);
    }

    // Tiny puzzles laid out as the stage flow expects: tagged root with a controller and
    // two pieces, each with a renderer, a collider and its id.
    void BuildStages() {
        stageRoot = &h.object("Stages");
        for (int i = 0; i < stageCount; ++i) {
            auto& puzzle = h.object("Stage" + std::to_string(i + 1), &stageRoot->transform());
            puzzle.set_tag(PuzzleController::MainTag);
            puzzle.add_component<PuzzleController>();
            for (int k = 0; k < 2; ++k) {
                auto& piece = h.object("piece_" + std::to_string(k), &puzzle.transform());
                piece.add_component<engine::SpriteRenderer>();
                piece.add_component<engine::BoxCollider2D>();
                piece.add_component_with<PieceInfo>([k](PieceInfo& p) { p.pieceId = k; });
            }
        }
    }
};

}  // namespace flow_test
