// The first launch and the one after it, on the player's own scene: the consent dialog,
// stage one played to the end, and the next launch opening at the title with the progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/consent/Popup.hpp"
#include "game/flow/screens/InGameView.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "tests/content/game_scene.hpp"

using game_scene_test::GameScene;

namespace {

// Every event as "name key=value ...", in the order sent.
std::vector<std::string> Events(const GameScene& s) {
    std::vector<std::string> out;
    for (const auto& e : s.services.analytics->events()) {
        std::string line = e.name;
        if (e.params)
            for (const auto& [k, v] : *e.params) line += " " + k + "=" + v;
        out.push_back(line);
    }
    return out;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

bool PopupShown(const GameScene& s) {
    const auto& group = s.Find<PrivacyAgreement::Popup>().canvasGroup;
    return group->interactable && group->transform().local_scale().x > 0;
}

std::vector<int> ActiveStages() {
    std::vector<int> out;
    const engine::Transform& root = *StageManager::Instance()->stageTransform;
    for (int i = 0; i < root.child_count(); ++i)
        if (root.child(i).object().active_self()) out.push_back(i);
    return out;
}

// Counts the entries of one state from the first frame on.
struct EntryCount {
    explicit EntryCount(engine::Event<>& action) { action.add_listener([this] { ++count; }); }
    int count = 0;
};

TEST(FirstLaunch, TheAgreementOpensStageOneAndTheNextLaunchOpensAtTheTitleWithTheProgress) {
    engine::TemporaryDataFolder data;
    float clearTime = 0;
    {
        GameScene s(data);
        EntryCount initialize(s.game().OnInitializeAction);
        const UIManager& ui = s.Find<UIManager>();
        PrivacyAgreement::Popup& popup = s.Find<PrivacyAgreement::Popup>();
        s.h.frames(8);
        // The dialog waits; nothing of the game has begun.
        ASSERT_TRUE(PopupShown(s));
        EXPECT_TRUE(s.Is(GameStatus::Loading));
        EXPECT_TRUE(Events(s).empty());

        // A tap beside the panel, on the overlay, agrees to nothing.
        s.Tap({5, 400});
        s.h.frames(4);
        EXPECT_FALSE(popup.IsAgreed());
        EXPECT_TRUE(PopupShown(s));

        // The finger on the agree button, through the UI event system.
        s.Tap(*popup.nextButton);
        EXPECT_TRUE(popup.IsAgreed());
        EXPECT_FALSE(PopupShown(s));
        EXPECT_EQ(ReadJson(data / engine::kPreferenceFileName)["PrivacyAgreement"], 1);

        ASSERT_TRUE(s.h.run_until([&] { return !s.Is(GameStatus::Loading); }, 60));
        EXPECT_EQ(Events(s), std::vector<std::string>{"game_start stage=1"});
        EXPECT_EQ(ui.titlePanelCanvasGroup->alpha, 0.0f);
        EXPECT_EQ(ActiveStages(), std::vector<int>{0});
        EXPECT_EQ(s.Find<InGameView>().stageNumberTMP->text, "1");
        EXPECT_EQ(initialize.count, 1);

        // Stage one played to the end, the tutorial's hand along the first drop.
        ASSERT_TRUE(s.CompleteStage());
        s.h.frame();
        EXPECT_TRUE(SettingManager::IsTutorialCompleted.value());
        EXPECT_EQ(Events(s), (std::vector<std::string>{"game_start stage=1", "get_score stage=1 score=3"}));
        EXPECT_TRUE(ui.resultView->enabled());
        clearTime = s.Find<AchievementManager>().stageSaves.at(0).clearTime;
    }

    {
        GameScene s(data);
        EntryCount title(s.game().OnTitleAction);
        const UIManager& ui = s.Find<UIManager>();
        s.h.frames(2);
        EXPECT_FALSE(PopupShown(s));
        EXPECT_TRUE(s.Is(GameStatus::Title));
        EXPECT_EQ(title.count, 1);
        EXPECT_TRUE(Events(s).empty());
        // The progress is back: the first uncompleted stage, its label, the records.
        EXPECT_EQ(s.StageIndex(), 1);
        EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), 1);
        EXPECT_EQ(s.Find<AchievementManager>().stageSaves,
                  (std::vector<StageSaveData>{{1, true, clearTime}, {2, false, StageSaveData::NoClearTime}}));
        EXPECT_TRUE(SettingManager::IsTutorialCompleted.value());
        EXPECT_EQ(s.Find<InGameView>().stageNumberTMP->text, "2");
        // The title screen, nothing else: no stage shown.
        EXPECT_TRUE(ui.stageSelectView->enabled());
        EXPECT_FALSE(ui.inGameView->enabled());
        EXPECT_FALSE(ui.resultView->enabled());
        EXPECT_TRUE(ActiveStages().empty());
    }
}

}  // namespace
