/*
 * Runs the stage progress code on a temporary data folder and compares what it keeps in memory,
 * publishes to subscribers and writes to the save file. Each test builds a Launch, which reopens
 * the save data, assembles a small scene and runs its first frame. A second Launch on the same
 * folder stands for a restart of the game. Earlier progress is therefore written as JSON before
 * the Launch is built, because nothing reads a later change. Expectations look at the live objects
 * for the state in memory and parse the file again for what was really stored.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "game/ads/AnalyticsManager.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/screens/InGameView.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "game/flow/stages/StageManager.hpp"
#include "tests/game/flow/DefaultSettings.hpp"

namespace {

using Records = std::vector<StageSaveData>;
// Marks a record that has no clear time yet. In the JSON it appears as the plain number 3600.0, so
// the file texts below use that number where the records use kNone.
constexpr float kNone = StageSaveData::NoClearTime;

// Reads the stage index and the record under it as soon as it subscribes, as the title view
// and the next-stage arrow do.
class RecordReader : public engine::Component {
public:
    // Owned by the test. It has to be set before on_start runs, because the subscription made
    // there writes through it at once.
    std::vector<std::string>* seen = nullptr;
    void on_start() override {
        // Subscribing calls the function immediately with the current index, so the first entry in
        // `seen` shows what a component finds at its own start, before any later change.
        StageManager::Instance()->currentStageIndex
            .subscribe([this](int index) {
                const auto& list = AchievementManager::Instance()->stageSaves;
                // Both ends are checked before the cast below, since a negative index would turn
                // into a huge unsigned one. The "no record" entry makes a list that was too short
                // visible in the result instead of crashing.
                if (index < 0 || index >= static_cast<int>(list.size())) {
                    seen->push_back(std::to_string(index) + ": no record");
                    return;
                }
                const StageSaveData& r = list[static_cast<std::size_t>(index)];
                seen->push_back(std::to_string(index) + ": stage " + std::to_string(r.stageNumber) +
                                (r.isCompleted ? " completed" : " open"));
            })
            .add_to(*this);
    }
};

// One launch of the game's progress part on the current data folder: a stage root with
// `stages` children, the stage selector, the analytics manager and the progress keeper.
struct Launch {
    // `before` runs when the stage and analytics managers exist but the progress keeper does not.
    // A test can use it to fill in the stage manager or to create a component ahead of the keeper.
    explicit Launch(int stages = 3, std::function<void(Launch&)> before = {}) {
        // A new process reads the file afresh.
        engine::SaveData::instance().open(engine::data_folder() / engine::kSaveDataFileName);
        // The components are added between begin_load and end_load, so they start together in
        // execution order and not in the order of their creation.
        h.scene().begin_load();
        root = &h.object("Stages");
        for (int i = 0; i < stages; ++i) h.object("Stage" + std::to_string(i + 1), &root->transform());
        auto& managers = h.object("Managers");
        stageManager = &managers.add_component<StageManager>();
        stageManager->stageTransform = &root->transform();
        managers.add_component<AnalyticsManager>();
        if (before) before(*this);
        achievements = &h.object("Progress").add_component<AchievementManager>();
        h.scene().end_load();
        h.frame();
    }

    // What the play controller does when the puzzle is assembled.
    void Complete(float seconds) {
        // Completing does not move the stage index. Two calls in a row are a replay of the same
        // stage, and a test that wants the next one calls IncrementStageIndex itself.
        achievements->RecordClearTime(seconds);
        achievements->IncrementCompleteStageIndex();
    }
    int Index() const { return stageManager->currentStageIndex.value(); }
    // Joins the first two parameters of each score event, stage and then rating: 4.5 seconds on
    // stage 1 gives "1:3", 12 seconds gives "1:1". Parameters are taken by position, so a change
    // of their order in the event shows up here.
    std::vector<std::string> Scores() const {
        std::vector<std::string> out;
        for (const auto& e : services.analytics->events())
            if (e.name == "get_score" && e.params)
                out.push_back(e.params->at(0).second + ":" + e.params->at(1).second);
        return out;
    }

    flow_test::DefaultSettings settings;  // made first, gone last
    engine::ServiceDoubles services;
    // Declared after the settings and the service doubles, so it is destroyed before them and the
    // scene's components can still reach both while they go.
    engine::testkit::Harness h{1.0f / 64.0f};
    // These three point into the scene held by `h` and are valid as long as it is.
    engine::SceneObject* root = nullptr;
    StageManager* stageManager = nullptr;
    AchievementManager* achievements = nullptr;
};

// Reads the disk and not the SaveData instance. A missing file gives JSON null, which differs from
// an empty object, so a test can tell "never written" from "written without content". Malformed
// text throws.
nlohmann::json SaveFile(const engine::TemporaryDataFolder& data) {
    std::ifstream in(data / engine::kSaveDataFileName);
    if (!in) return nullptr;
    return nlohmann::json::parse(in);
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the text is on disk before a following Launch opens it.
void WriteSaveFile(const engine::TemporaryDataFolder& data, const std::string& text) {
    std::ofstream(data / engine::kSaveDataFileName) << text;
}

class Progress : public ::testing::Test {
protected:
    // Built anew for each test, so no progress leaks from one to the next. Launch reaches the same
    // folder through engine::data_folder().
    engine::TemporaryDataFolder data;
};

// The list holds one record more than the completed count, the extra one being the next open
// stage. With a count of 0 that is the single record of stage 1.
TEST_F(Progress, AFirstLaunchHasOneOpenRecordAndWritesNothing) {
    Launch game;
    EXPECT_EQ(game.Index(), 0);
    EXPECT_EQ(game.achievements->stageSaves, (Records{{1, false, kNone}}));
    EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), 0);
    EXPECT_EQ(game.achievements->currentClearTime, 0.0f);
    EXPECT_TRUE(SaveFile(data).is_null());
}

TEST_F(Progress, CompletionsCarryOverLaunchesOnOneSaveFile) {
    {
        Launch game;
        // Stage 1 becomes completed, the count goes from 0 to 1 and an open record for stage 2 is
        // appended. Times such as 4.5 have an exact binary form, so comparing the JSON for
        // equality is sound.
        game.Complete(4.5f);
        EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), 1);
        EXPECT_EQ(SaveFile(data), nlohmann::json::parse(R"({
            "_completeLatestStageNumber": 1,
            "stageSaves": [{"stageNumber": 1, "isCompleted": true, "clearTime": 4.5},
                           {"stageNumber": 2, "isCompleted": false, "clearTime": 3600.0}]})"));

        // A slower replay keeps the best time but is rated, and reported, on its own time.
        game.Complete(12.0f);
        EXPECT_EQ(game.achievements->currentClearTime, 12.0f);
        EXPECT_EQ(game.achievements->stageSaves, (Records{{1, true, 4.5f}, {2, false, kNone}}));
        // The replayed stage was already within the count, so the count stays at 1.
        EXPECT_EQ(SaveFile(data)["_completeLatestStageNumber"], 1);
        EXPECT_EQ(game.Scores(), (std::vector<std::string>{"1:3", "1:1"}));
    }
    {
        Launch game;
        // Opens at the first uncompleted stage.
        EXPECT_EQ(game.Index(), 1);
        EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), 1);
        EXPECT_EQ(game.achievements->stageSaves, (Records{{1, true, 4.5f}, {2, false, kNone}}));
        // Raises the count from 1 to 2. That has to come before the increment below, because
        // browsing stops at index = count and index 1 would otherwise be the end.
        game.Complete(20.0f);
        game.stageManager->IncrementStageIndex();
        ASSERT_EQ(game.Index(), 2);
        game.Complete(3.0f);  // the last stage: a record numbered past it is appended still
        EXPECT_EQ(game.achievements->stageSaves,
                  (Records{{1, true, 4.5f}, {2, true, 20.0f}, {3, true, 3.0f}, {4, false, kNone}}));
        EXPECT_EQ(game.Scores(), (std::vector<std::string>{"2:1", "3:3"}));
    }
    {
        // A count of 3 would point at index 3, but three stages end at index 2, so the index is
        // held there while the list keeps its fourth record.
        Launch game;
        // Everything completed: the last stage.
        EXPECT_EQ(game.Index(), 2);
        EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), 3);
        EXPECT_EQ(game.achievements->stageSaves.size(), 4u);
    }
}

// Counts the file replacements of the save file while `action` runs.
int SaveFileReplacements(const engine::TemporaryDataFolder& data, const std::function<void()>& action) {
    // Non-blocking, so the read loop ends once the queue is empty instead of waiting for another
    // event.
    const int fd = inotify_init1(IN_NONBLOCK);
    EXPECT_GE(fd, 0);
    // Watches the folder, since a watch on the file itself would stay with the old file when a new
    // one is renamed over it. A rename into place and a direct write both count. It must be set
    // before the action, as earlier events are not reported.
    inotify_add_watch(fd, data.path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    action();
    int replacements = 0;
    // The events are read in place through a cast, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            // Temporary files in the same folder raise events too, and the name filters them out.
            if (e->len > 0 && std::string(e->name) == engine::kSaveDataFileName) ++replacements;
            // Events vary in size: a fixed header is followed by `len` bytes of padded name.
            p += sizeof(inotify_event) + e->len;
        }
    }
    close(fd);
    return replacements;
}

TEST_F(Progress, ACompletionReachesTheFileInOneReplacement) {
    Launch game;
    // The first completion changes the count and the list: both in one write.
    EXPECT_EQ(SaveFileReplacements(data, [&] { game.Complete(6.0f); }), 1);
    EXPECT_EQ(SaveFile(data)["_completeLatestStageNumber"], 1);
    EXPECT_EQ(SaveFile(data)["stageSaves"].size(), 2u);
    // 5.5 beats the stored 6.0, so the list changes while the count does not, and that is one
    // write as well.
    EXPECT_EQ(SaveFileReplacements(data, [&] { game.Complete(5.5f); }), 1);
    EXPECT_EQ(SaveFile(data)["stageSaves"][0]["clearTime"], 5.5);
}

// One stored file with the count, stage index and records expected after loading it, and whether a
// warning about the list is expected.
struct LoadCase {
    const char* what;
    std::string file;
    int count;
    int index;
    Records list;
    bool warns = false;
};

TEST_F(Progress, TheLoadKeepsTheCountWithinTheStagesAndTheListLongEnough) {
    // The cases run with three stages. A stored count of 7 becomes 3 and the index stops at 2. An
    // unreadable list still lets the index follow the count, whereas a missing list leaves it at
    // 0. NaN and infinity are written as objects because JSON has no numbers for them, and 1e300
    // fits a double but not a float.
    const std::vector<LoadCase> cases = {
        {"a count above the stages is the number of stages",
         R"({"_completeLatestStageNumber": 7, "stageSaves": [
             {"stageNumber": 1, "isCompleted": true, "clearTime": 2.0},
             {"stageNumber": 2, "isCompleted": true, "clearTime": 3.0},
             {"stageNumber": 3, "isCompleted": true, "clearTime": 4.0},
             {"stageNumber": 4, "isCompleted": false, "clearTime": 3600.0}]})",
         3, 2, Records{{1, true, 2}, {2, true, 3}, {3, true, 4}, {4, false, kNone}}},
        {"a negative count is 0",
         R"({"_completeLatestStageNumber": -2, "stageSaves": [
             {"stageNumber": 1, "isCompleted": false, "clearTime": 3600.0}]})",
         0, 0, Records{{1, false, kNone}}},
        {"a list shorter than count + 1 is completed with open records",
         R"({"_completeLatestStageNumber": 2, "stageSaves": [
             {"stageNumber": 1, "isCompleted": true, "clearTime": 3.0}]})",
         2, 2, Records{{1, true, 3}, {2, false, kNone}, {3, false, kNone}}},
        {"an unreadable list starts anew, long enough for the count",
         R"({"_completeLatestStageNumber": 1, "stageSaves": "garbage"})", 1, 1,
         Records{{1, false, kNone}, {2, false, kNone}}, true},
        {"a record without its time makes the list unreadable",
         R"({"_completeLatestStageNumber": 1, "stageSaves": [{"stageNumber": 1, "isCompleted": true}]})", 1, 1,
         Records{{1, false, kNone}, {2, false, kNone}}, true},
        {"a count without a list keeps the index at 0",
         R"({"_completeLatestStageNumber": 2})", 2, 0,
         Records{{1, false, kNone}, {2, false, kNone}, {3, false, kNone}}},
        {"a list without a count: count 0, index 0, the list as stored",
         R"({"stageSaves": [{"stageNumber": 1, "isCompleted": true, "clearTime": 5.0},
                            {"stageNumber": 2, "isCompleted": false, "clearTime": 3600.0}]})",
         0, 0, Records{{1, true, 5}, {2, false, kNone}}},
        {"a whole-second time reads as a time",
         R"({"_completeLatestStageNumber": 1, "stageSaves": [
             {"stageNumber": 1, "isCompleted": true, "clearTime": 7},
             {"stageNumber": 2, "isCompleted": false, "clearTime": 3600}]})",
         1, 1, Records{{1, true, 7}, {2, false, kNone}}},
        {"a clear time that is no time (NaN, endless, negative, past float) reads as none",
         R"({"_completeLatestStageNumber": 3, "stageSaves": [
             {"stageNumber": 1, "isCompleted": true, "clearTime": {"float": "nan"}},
             {"stageNumber": 2, "isCompleted": true, "clearTime": {"float": "inf"}},
             {"stageNumber": 3, "isCompleted": true, "clearTime": -4.0},
             {"stageNumber": 4, "isCompleted": false, "clearTime": 1e300}]})",
         3, 2, Records{{1, true, kNone}, {2, true, kNone}, {3, true, kNone}, {4, false, kNone}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSaveFile(data, c.file);
        // Has to exist before the Launch, because the list is read, and the warning logged, while
        // the Launch is being built.
        engine::LogCapture log;
        Launch game;
        EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), c.count);
        EXPECT_EQ(game.Index(), c.index);
        EXPECT_EQ(game.achievements->stageSaves, c.list);
        EXPECT_EQ(log.contains(engine::LogLevel::Warning, "stored stage list cannot be read"), c.warns);
        // Nothing is written at start-up.
        EXPECT_EQ(SaveFile(data), nlohmann::json::parse(c.file));
    }
}

TEST_F(Progress, UnlockAllCountsEveryStageUntilSwitchedOffAndSavesNothingByItself) {
    WriteSaveFile(data, R"({"_completeLatestStageNumber": 1, "stageSaves": [
        {"stageNumber": 1, "isCompleted": true, "clearTime": 4.0},
        {"stageNumber": 2, "isCompleted": false, "clearTime": 3600.0}]})");
    const nlohmann::json stored = SaveFile(data);
    Launch game;
    std::vector<int> published;
    // The 1 at the head of `published` is the immediate call on subscribing. The 3 and the last 1
    // come from switching the unlock on and off.
    SettingManager::LatestCompleteStageNumber.subscribe([&](int n) { published.push_back(n); })
        .add_to(*game.achievements);

    SettingManager::AllStageUnlock.set_value(true);
    // Unlocking gives every stage a completed record with a time of 1 second and no open record
    // after the last.
    EXPECT_EQ(game.achievements->stageSaves, (Records{{1, true, 1}, {2, true, 1}, {3, true, 1}}));
    EXPECT_EQ(game.Index(), 1);
    SettingManager::AllStageUnlock.set_value(false);
    // The stored count comes back, the stored list does not.
    EXPECT_EQ(game.achievements->stageSaves, (Records{{1, true, 1}, {2, true, 1}, {3, true, 1}}));
    EXPECT_EQ(published, (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(SaveFile(data), stored);

    // The unlocked list reaches the file with the next completion.
    SettingManager::AllStageUnlock.set_value(true);
    // The index is still 1, so this completes stage 2. Its 0.5 seconds beat the unlocked time of 1
    // and are stored, while the saved count stays at the real 1 although the unlock publishes 3.
    game.Complete(0.5f);
    EXPECT_EQ(SaveFile(data)["stageSaves"].size(), 3u);
    EXPECT_EQ(SaveFile(data)["stageSaves"][1]["clearTime"], 0.5);
    EXPECT_EQ(SaveFile(data)["_completeLatestStageNumber"], 1);
}

TEST_F(Progress, SwitchingUnlockAllOffKeepsARecordForTheFirstUncompletedStage) {
    WriteSaveFile(data, R"({"_completeLatestStageNumber": 3, "stageSaves": [
        {"stageNumber": 1, "isCompleted": true, "clearTime": 4.0},
        {"stageNumber": 2, "isCompleted": true, "clearTime": 4.0},
        {"stageNumber": 3, "isCompleted": true, "clearTime": 4.0},
        {"stageNumber": 4, "isCompleted": false, "clearTime": 3600.0}]})");
    Launch game;
    SettingManager::AllStageUnlock.set_value(true);
    SettingManager::AllStageUnlock.set_value(false);
    // A count of 3 needs four records and the unlocked list has three, so an open fourth is added.
    // In the test above the count was 1, and three records were already enough.
    EXPECT_EQ(game.achievements->stageSaves, (Records{{1, true, 1}, {2, true, 1}, {3, true, 1}, {4, false, kNone}}));
}

TEST_F(Progress, BrowsingStopsAtTheFirstUncompletedStageAndAtTheFirstStage) {
    WriteSaveFile(data, R"({"_completeLatestStageNumber": 1, "stageSaves": [
        {"stageNumber": 1, "isCompleted": true, "clearTime": 4.0},
        {"stageNumber": 2, "isCompleted": false, "clearTime": 3600.0}]})");
    Launch game;
    StageManager& stages = *game.stageManager;
    std::vector<int> told;
    stages.currentStageIndex.subscribe([&](int i) { told.push_back(i); }).add_to(*game.achievements);
    // Drops the call made on subscribing, so that `told` holds just the changes that follow.
    told.clear();

    stages.IncrementStageIndex();  // at index = count
    stages.DecrementStageIndex();
    stages.DecrementStageIndex();  // at 0
    stages.IncrementStageIndex();
    // Four calls give two messages: the first is refused at index 1 and the third at index 0, and
    // a refused step tells nobody.
    EXPECT_EQ(told, (std::vector<int>{0, 1}));
    EXPECT_EQ(stages.currentStageIndex.value(), 1);
}

TEST_F(Progress, SelectingAStageShowsOnlyItsPuzzleAndTellsOnlyAChange) {
    Launch game;
    StageManager& stages = *game.stageManager;
    std::vector<int> told;
    stages.currentStageIndex.subscribe([&](int i) { told.push_back(i); }).add_to(*game.achievements);
    told.clear();
    // Reads each stage's own switch in child order, so position 0 in the result is stage 1.
    const auto active = [&] {
        std::vector<bool> out;
        for (engine::Transform* c : game.root->transform().children()) out.push_back(c->object().active_self());
        return out;
    };
    stages.SelectPuzzle(0);  // already current: nobody told, yet the stages are switched
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
    stages.SelectPuzzle(2);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(told, std::vector<int>{2});
    stages.DisableAllStage();
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false}));
}

TEST_F(Progress, TheCurrentPaintingFollowsThePaintingTable) {
    Launch game(22, [](Launch& l) {
        for (int p = 1; p <= 20; ++p) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = "painting" + std::to_string(p);
            l.stageManager->completePuzzleSprite.push_back(s);
        }
    });
    StageManager& stages = *game.stageManager;
    const std::vector<std::pair<int, std::string>> cases = {{0, "painting1"}, {19, "painting20"}, {21, "painting2"}};
    for (const auto& [index, painting] : cases) {
        // Set directly, because with nothing completed IncrementStageIndex would not leave index
        // 0. Index 21 lies past the 20 sprites and still gives painting2, so an index must not be
        // used as a sprite position unchecked.
        stages.currentStageIndex.set_value(index);
        ASSERT_TRUE(stages.GetCurrentStageSprite()) << index;
        EXPECT_EQ(stages.GetCurrentStageSprite()->name, painting);
    }
    // The index is still 21, whose painting2 has just been removed. The number of stages comes
    // from the scene and does not shrink with the sprites.
    stages.completePuzzleSprite.resize(1);  // a scene short of paintings gives none, not a crash
    EXPECT_FALSE(stages.GetCurrentStageSprite());
    EXPECT_EQ(stages.GetStageAmount(), 22);
}

TEST_F(Progress, TheProgressIsLoadedBeforeAnySubscriberOfTheStageIndexStarts) {
    WriteSaveFile(data, R"({"_completeLatestStageNumber": 2, "stageSaves": [
        {"stageNumber": 1, "isCompleted": true, "clearTime": 4.0},
        {"stageNumber": 2, "isCompleted": true, "clearTime": 4.0},
        {"stageNumber": 3, "isCompleted": false, "clearTime": 3600.0}]})");
    std::vector<std::string> seen;
    // The reader is made before the progress keeper, with the default order.
    Launch game(3, [&](Launch& l) {
        l.h.object("Reader").add_component_with<RecordReader>([&](RecordReader& r) { r.seen = &seen; });
    });
    // A single entry, already at index 2 with its stored record, proves that the load came first.
    // Had it come later, the reader would have seen index 0 first and then a change.
    EXPECT_EQ(seen, std::vector<std::string>{"2: stage 3 open"});
    // A lower order starts earlier. These two checks keep the result above from resting on the
    // order of creation.
    EXPECT_LT(AchievementManager::ExecutionOrder, InGameView().execution_order());
    EXPECT_LT(AchievementManager::ExecutionOrder, RecordReader().execution_order());
}

}  // namespace
