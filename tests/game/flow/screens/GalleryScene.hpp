/*
 * Builds a scene on top of FlowScene for the gallery and button tests and gives them helpers to
 * drive and read it. The constructor needs a fixed order: the save file is written and opened
 * before Build, and the gallery, result and button objects come after it because they hang on
 * views that Build creates. Tests then act through Tap, Reach and SetIndex and read the outcome
 * from the image, label and canvas pointers kept as members. Reachability and the ad counter live
 * outside the object, so constructor and destructor both set them.
 */
#pragma once
// The start-up scene in small with the title gallery, the result view, PLAY, NEXT and the
// settings gear added, a settings page and the offline warning. Progress comes from a save file written first.
// Screen points: the canvases are 900x1600 with one unit per pixel, centred.
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "game/ads/AdsCycle.hpp"
#include "game/consent/pages/NetworkManager.hpp"
#include "game/flow/screens/ResultNextButton.hpp"
#include "game/flow/screens/ResultView.hpp"
#include "game/flow/screens/SettingButton.hpp"
#include "game/flow/screens/StageSelectButton.hpp"
#include "game/flow/screens/TitleView.hpp"
#include "tests/game/flow/FlowScene.hpp"
#include "tests/game/flow/StoredProgress.hpp"

namespace gallery_test {

using flow_test::kDt;

using flow_test::Stored;

// Moves the origin from the canvas centre to the screen corner: kPlay {0, -600} becomes pixel
// {450, 200} and kSettings {350, 700} becomes {800, 1500}.
inline engine::Vector2 Screen(engine::Vector2 ui) { return {450 + ui.x, 800 + ui.y}; }
constexpr engine::Vector2 kPlay{0, -600}, kSettings{350, 700}, kResultNext{0, -600};

class GalleryScene {
public:
    // `tutorialKey`: empty leaves the key out of the save file, else its JSON value.
    GalleryScene(const std::vector<Stored>& progress, int stages = 4, std::string tutorialKey = "true")
        : s(stages) {
        // The counter is static and would carry presses over from an earlier test. After the reset
        // it reads 1, which is what the button tests count from.
        AdsCycle::ResetPublicCount();
        SetOnline(true);
        flow_test::WriteSaveFile(engine::data_folder() / engine::kSaveDataFileName, progress, tutorialKey);
        // Opening has to follow the write and precede Build, since the launch picks its first
        // stage from the stored progress.
        engine::SaveData::instance().open(engine::data_folder() / engine::kSaveDataFileName);
        flow_test::Store({true, flow_test::StoredState::Tutorial::Absent});
        s.Build();
        AddGallery();
        AddResult();
        AddButtons();
    }

    ~GalleryScene() {
        // The override holds the address of a member of this object, so it has to be cleared
        // before that member goes away.
        engine::Application::override_reachability(nullptr);
        AdsCycle::ResetPublicCount();
    }
    // A copy would not own the override: the registered pointer would still lead to the first
    // object's `reachability`.
    GalleryScene(const GalleryScene&) = delete;
    GalleryScene& operator=(const GalleryScene&) = delete;

    void SetOnline(bool online) {
        reachability = online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                              : engine::NetworkReachability::NotReachable;
        // Passes a pointer, so `reachability` must live as long as the override does. Calling this
        // from the constructor body is fine because the members are already initialised there.
        engine::Application::override_reachability(&reachability);
    }

    // Mouse down and up on a screen point, then long enough for the press animation to fire.
    void Tap(engine::Vector2 ui) {
        s.Click(Screen(ui));
        // With steps of 1/64 s these 16 frames make 0.25 s.
        s.h.frames(16);
    }
    // Steps until the status is `st` (the flow notices a change at its next test).
    void Reach(GameStatus st) {
        s.game->MoveTo(st);
        // These frames also run the start of whatever the new state triggers. Tests that measure a
        // fade from its first step call MoveTo themselves and use run_until instead.
        s.h.frames(3);
    }
    int Index() const { return s.stageManager->currentStageIndex.value(); }
    // Writes the observed value directly, without SelectPuzzle. The gallery reacts within the
    // call, so its label can be read with no frame in between.
    void SetIndex(int i) { s.stageManager->currentStageIndex.set_value(i); }
    std::vector<std::string> GameStarts() const {
        std::vector<std::string> out;
        // Collects the first parameter's value of each game_start event, oldest first. It is the
        // stage number counted from 1, so index 0 is reported as "1". Events without parameters
        // are skipped.
        for (const auto& e : s.services.analytics->events())
            if (e.name == "game_start" && e.params) out.push_back(e.params->at(0).second);
        return out;
    }

    static int Shown(const std::vector<engine::Image*>& images) {
        int n = 0;
        for (auto* i : images) n += i->enabled() ? 1 : 0;
        return n;
    }
    // Names of the enabled frames, in the order gold, silver, bronze, empty.
    static std::string Frames(const std::vector<engine::Image*>& frames) {
        static const char* const kNames[] = {"Gold", "Silver", "Bronze", "Empty"};
        std::string out;
        // Two frames lit together give "Gold+Silver", which matches no single expected name, so a
        // leftover frame fails the comparison. The list may hold at most four images, one per
        // name; the result screen passes three.
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i]->enabled()) out += std::string(out.empty() ? "" : "+") + kNames[i];
        return out.empty() ? "none" : out;
    }

    flow_test::FlowScene s;
    // Title gallery.
    engine::Image* picture = nullptr;
    engine::Label* stageLabel = nullptr;
    std::vector<engine::Image*> titleFrames, titleStars;
    // Result screen.
    engine::Image* painting = nullptr;
    std::vector<engine::Image*> resultFrames, resultStars;
    // The settings page.
    engine::Canvas* settingView = nullptr;
    engine::CanvasGroup* settingPanel = nullptr;
    engine::Canvas* offlineWarning = nullptr;
    // Read through the pointer given to override_reachability, so it must stay a member and not
    // become a local of SetOnline.
    engine::NetworkReachability reachability{};

private:
    engine::SceneObject& Ui(const std::string& name, engine::SceneObject& parent, engine::Vector2 pos,
                            engine::Vector2 size) {
        auto& o = s.h.object(name, &parent.transform());
        auto& rt = o.add_component<engine::RectTransform>();
        rt.anchored_position = pos;
        rt.size_delta = size;
        return o;
    }
    engine::Image& Picture(const std::string& name, engine::SceneObject& parent) {
        auto& i = Ui(name, parent, {0, 300}, {600, 600}).add_component<engine::Image>();
        // Pictures let touches through, so only the buttons' own images can catch a tap.
        i.raycast_target = false;
        return i;
    }

    void AddGallery() {
        engine::SceneObject& title = s.stageSelectView->object();
        picture = &Picture("StagePicture", title);
        // This order fixes the indices used for the view below and the names that Frames prints.
        for (const char* f : {"Gold", "Silver", "Bronze", "Empty"}) titleFrames.push_back(&Picture(f, title));
        for (int i = 0; i < 3; ++i) titleStars.push_back(&Picture("Star" + std::to_string(i), title));
        stageLabel = &Ui("StageLabel", title, {0, -300}, {400, 80}).add_component<engine::Label>();
        title.add_component_with<TitleView>([&](TitleView& v) {
            v.backgroundCanvas = s.titlePanel;
            v.puzzleImage = picture;
            v.currentStageTMP = stageLabel;
            v.goldFrame = titleFrames[0];
            v.silverFrame = titleFrames[1];
            v.bronzeFrame = titleFrames[2];
            v.emptyFrame = titleFrames[3];
            for (auto* star : titleStars) v.stargather.emplace_back(star);
        });
    }

    void AddResult() {
        engine::SceneObject& result = s.resultView->object();
        painting = &Picture("ResultPicture", result);
        // No "Empty" here: the result view is given three frames, and indices 0 to 2 still agree
        // with Frames.
        for (const char* f : {"Gold", "Silver", "Bronze"}) resultFrames.push_back(&Picture(f, result));
        for (int i = 0; i < 3; ++i) resultStars.push_back(&Picture("Star" + std::to_string(i), result));
        result.add_component_with<ResultView>([&](ResultView& v) {
            v.resultPuzzlePainting = painting;
            v.goldFrame = resultFrames[0];
            v.silverFrame = resultFrames[1];
            v.bronzeFrame = resultFrames[2];
            for (auto* star : resultStars) v.stargather.emplace_back(star);
        });
    }

    template <class B>
    B& Button(const std::string& name, engine::SceneObject& parent, engine::Vector2 pos, engine::Vector2 size) {
        auto& o = Ui(name, parent, pos, size);
        // Image and group are added first so that both are already on the object when B is
        // created.
        o.add_component<engine::Image>();
        o.add_component<engine::CanvasGroup>();
        return o.add_component<B>();
    }

    void AddButtons() {
        engine::SceneObject& title = s.stageSelectView->object();
        Button<StageSelectButton>("PlayButton", title, kPlay, {300, 120});

        auto& pageObject = s.h.object("SettingView");
        pageObject.add_component<engine::RectTransform>();
        settingView = &pageObject.add_component<engine::Canvas>();
        settingView->sorting_order = 5;
        settingView->set_enabled(false);
        // The panel has a group but no image, so it catches no touch and the settings button can
        // be pressed again while the page is open.
        settingPanel = &Ui("Panel", pageObject, {0, 0}, {800, 800}).add_component<engine::CanvasGroup>();
        auto& settings = Button<SettingButton>("SettingsButton", title, kSettings, {100, 100});
        settings.settingView = settingView;
        settings.settingPanelGroup = settingPanel;

        auto& warning = s.h.object("NetworkUIView");
        warning.add_component<engine::RectTransform>();
        offlineWarning = &warning.add_component<engine::Canvas>();
        // Starts hidden, so a test that finds it enabled knows that a press opened it.
        offlineWarning->set_enabled(false);
        s.h.object("NetworkManager")
            .add_component_with<TemplateUIViews::Scripts::OfflineWarning::NetworkManager>(
                [&](auto& m) { m.networkUiView = offlineWarning; });

        Button<ResultNextButton>("NextButton", s.resultView->object(), kResultNext, {300, 120});
    }
};

}  // namespace gallery_test
