#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/data_folder.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "tests/game/flow/FlowScene.hpp"

using flow_test::FlowScene;

namespace {

std::vector<std::string> Events(const FlowScene& s) {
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

// A new process on the same data folder: both stores read their files afresh.
void ReopenStores(const engine::TemporaryDataFolder& data) {
    engine::PreferenceStore::instance().open(data / engine::kPreferenceFileName);
    engine::SaveData::instance().open(data / engine::kSaveDataFileName);
}

TEST(FirstLaunch, TheAgreementOpensStageOneAndTheNextLaunchOpensAtTheTitleWithTheProgress) {
    engine::TemporaryDataFolder data;
    {
        FlowScene s;
        s.Build();
        s.h.frames(8);
        // The dialog waits; nothing of the game has begun.
        ASSERT_TRUE(s.PopupShown());
        EXPECT_EQ(s.game->Get(), GameStatus::Loading);
        EXPECT_TRUE(Events(s).empty());

        // A tap beside the button, on the overlay, agrees to nothing.
        s.input->tap(1, {450, 1400});
        s.h.frames(4);
        EXPECT_FALSE(s.popup->IsAgreed());
        EXPECT_TRUE(s.PopupShown());

        // The finger on the agree button, through the UI event system.
        s.input->tap(1, FlowScene::AgreeButtonPoint());
        s.h.frames(2);
        EXPECT_TRUE(s.popup->IsAgreed());
        EXPECT_FALSE(s.PopupShown());
        EXPECT_EQ(ReadJson(data / engine::kPreferenceFileName)["PrivacyAgreement"], 1);

        ASSERT_TRUE(s.h.run_until([&] { return s.game->Equals(GameStatus::Initialize); }, 60));
        EXPECT_EQ(Events(s), std::vector<std::string>{"game_start stage=1"});
        EXPECT_EQ(s.titlePanel->alpha, 0.0f);
        EXPECT_EQ(s.ActiveStages(), (std::vector<bool>{true, false, false}));
        EXPECT_EQ(s.stageNumberLabel->text, "1");
        EXPECT_EQ(s.journal.Starting("Initialize").size(), 1u);

        // What the play brings about: the tutorial's first drop, then the completion.
        s.game->MoveTo(GameStatus::InGame);
        s.h.frame();
        FingerGuide::Instance()->TutorialComplete();
        s.ui->DisableBackHome();
        s.achievements->RecordClearTime(4.25f);
        s.achievements->IncrementCompleteStageIndex();
        s.game->MoveTo(GameStatus::Result);
        s.h.frame();
        EXPECT_EQ(Events(s), (std::vector<std::string>{"game_start stage=1", "get_score stage=1 score=3"}));
        EXPECT_TRUE(s.resultView->enabled());
    }

    ReopenStores(data);
    {
        FlowScene s;
        s.Build();
        s.h.frames(2);
        EXPECT_FALSE(s.PopupShown());
        EXPECT_EQ(s.game->Get(), GameStatus::Title);
        EXPECT_EQ(s.journal.Starting("Title"), std::vector<std::string>{"Title@2"});
        EXPECT_TRUE(Events(s).empty());
        // The progress is back: the first uncompleted stage, its label, the records.
        EXPECT_EQ(s.stageManager->currentStageIndex.value(), 1);
        EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), 1);
        EXPECT_EQ(s.achievements->stageSaves,
                  (std::vector<StageSaveData>{{1, true, 4.25f}, {2, false, StageSaveData::NoClearTime}}));
        EXPECT_TRUE(SettingManager::IsTutorialCompleted.value());
        EXPECT_EQ(s.stageNumberLabel->text, "2");
        // The title screen, nothing else: no stage shown, the panel as the scene gave it.
        EXPECT_TRUE(s.stageSelectView->enabled());
        EXPECT_FALSE(s.inGameView->enabled());
        EXPECT_FALSE(s.resultView->enabled());
        EXPECT_EQ(s.ActiveStages(), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(s.titlePanel->alpha, 1.0f);
    }
}

}  // namespace
