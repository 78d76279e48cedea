/*
 * Exercises GameController inside a small simulated scene: its clock, hint count, saved values,
 * background fade, camera fit, pause, rotation input and the starting of puzzles. GoogleTest
 * builds a fresh StateFixture for every test, and HintTable runs the same set-up once per row of
 * its table. Tests set the controller's fields by hand, advance time with h.frame() or h.frames(),
 * or call single steps through GameControllerProbe, then read the result from labels, materials
 * and the preference store. Preference keys begin with the puzzle's name, Stage01. Settings, the
 * application state and the preference store are reached through statics, so the fixture resets
 * the first two on both sides of a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/app/application.hpp"
#include "engine/app/scene_loader.hpp"
#include "engine/app/screen.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/SettingManager.hpp"
#include "tests/game/puzzle/play/PlayTestSupport.hpp"

using engine::Vector2;
using engine::Vector3;
using play_test::TestPuzzle;

namespace {

// A play controller wired to a 2 x 2 puzzle, its labels and a camera, with the flow's
// manager present but idle (its status is set by hand). Frames last 1/64 s.
class StateFixture : public ::testing::Test {
protected:
    // The statics are reset before any object exists, so nothing created here sees values left by
    // an earlier test. The whole scene is then built between begin_load and end_load, with the
    // puzzle built before the controller that refers to it.
    StateFixture() {
        engine::Application::reset_for_tests();
        SettingManager::ResetToDefaults();
        SettingManager::IsTutorialCompleted.set_value(true);
        auto& scene = h.scene();
        scene.begin_load();
        gm = &h.object("GameManager").add_component<GameManager>();
        // With the manager disabled, the status changes only where a test calls MoveTo, so no flow
        // step interferes with the controller under test.
        gm->set_enabled(false);
        auto& camObj = h.object("GameCamera");
        camObj.set_tag(engine::Camera::kMainCameraTag);
        camObj.transform().set_position({0.5f, -0.5f, -20});
        cam = &camObj.add_component<engine::Camera>();
        cam->orthographic = false;  // the hook-up makes it orthographic
        cam->orthographic_size = 5;
        cameraController = &camObj.add_component<CameraController>();
        hintWidget = &h.object("HintWidget");
        hintLabel = &h.object("HintCount", &hintWidget->transform()).add_component<engine::Label>();
        timerLabel = &h.object("TimerCount").add_component<engine::Label>();
        piecesLabel = &h.object("PiecesLeft").add_component<engine::RichText>();
        elapsedLabel = &h.object("Elapsed").add_component<engine::RichText>();
        effect = &h.object("StageClear").add_component<engine::ParticleEffect>();
        puzzle = TestPuzzle::Build(scene, "Stage01", 2, 2);
        // The callback fills in the puzzle, labels and effect while the component is being added,
        // still inside the scene load, so the references are set by the time the load ends.
        gc = &h.object("PlayController").add_component_with<GameController>([this](GameController& c) {
            c.puzzle = puzzle.controller;
            c.hintCounterUI = hintLabel;
            c.timerCounterUI = timerLabel;
            c.piecesLeftUI = piecesLabel;
            c.elapsedTimeUI = elapsedLabel;
            c.stageClearEffect = effect;
        });
        scene.end_load();
        // Prepare has to come before the off and on below: it builds the piece list, and the
        // enable step counts the remaining pieces from that list. In the other order the count
        // would be taken from an empty list.
        puzzle.controller->Prepare();
        // Every piece counted as remaining, as when the stage selection enables it.
        puzzle.controller->set_enabled(false);
        puzzle.controller->set_enabled(true);
        h.frame();
    }
    // Settings and application state outlive the fixture object, so they are put back here as well
    // for whatever test runs next in the process.
    ~StateFixture() override {
        SettingManager::ResetToDefaults();
        engine::Application::reset_for_tests();
    }

    float now() { return h.time().time(); }
    engine::PreferenceStore& prefs() { return engine::PreferenceStore::instance(); }
    // 40 frames of 1/64 s are 0.625 s of game time.
    void settle() { h.frames(40); }  // scatter and hint glides are well under this

    // Members are built in this order and destroyed in reverse, so the harness goes away before
    // the service doubles and the temporary folder that were set up ahead of it.
    engine::TemporaryDataFolder data;
    engine::ServiceDoubles services;
    // 1/64 is an exact binary fraction, so adding up frames brings no rounding error. The
    // count-down test relies on this to land exactly on now == timerTime.
    engine::testkit::Harness h{1.0f / 64};
    engine::ScriptedInput& in = engine::input().use_source<engine::ScriptedInput>();
    // The pointers below refer to objects that live in the scene and do not own them.
    GameManager* gm = nullptr;
    engine::Camera* cam = nullptr;
    CameraController* cameraController = nullptr;
    engine::SceneObject* hintWidget = nullptr;
    engine::Label* hintLabel = nullptr;
    engine::Label* timerLabel = nullptr;
    engine::RichText* piecesLabel = nullptr;
    engine::RichText* elapsedLabel = nullptr;
    engine::ParticleEffect* effect = nullptr;
    TestPuzzle puzzle;
    GameController* gc = nullptr;
};

}  // namespace

// The fixture creates the camera with orthographic off and never hands it to the controller, so
// both the reference and the flag checked here must come from the hook-up, which finds the camera
// by its main-camera tag.
TEST_F(StateFixture, TheHookUpTakesTheMainCameraMakesItOrthographicAndFindsItsController) {
    EXPECT_EQ(gc->gameCamera.get(), cam);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(gc->cameraScript.get(), cameraController);
}

// ---------------------------------------------------------------- clock

TEST_F(StateFixture, TheElapsedClockReadsMinutesWrappedAtAnHourAndTwoDigitSeconds) {
    struct Case {
        float elapsed;
        const char* text;
    } cases[] = {{0, "0:00"}, {59.99f, "0:59"}, {60, "1:00"}, {75.9f, "1:15"}, {3605, "0:05"}, {3599.5f, "59:59"}};
    // The same texts are expected with and without a limit, since the limit cancels out of the
    // subtraction.
    for (const float limit : {0.0f, 300.0f}) {
        for (const Case& c : cases) {
            gc->timer = limit;
            // As if the stage had been entered c.elapsed seconds ago.
            gc->timerTime = now() + limit - c.elapsed;
            EXPECT_EQ(GameControllerProbe::TimeString(*gc), c.text) << c.elapsed << " s, limit " << limit;
            // Building the text also stores the elapsed seconds in elapsedTime, the field that is
            // later saved.
            EXPECT_NEAR(gc->elapsedTime, c.elapsed, 1e-3f);
        }
    }
}

// Unlike the elapsed clock, the count-down lets minutes run past 59: 3665 s left is 61 minutes and
// 5 seconds. Fractions are cut, so 0.5 s left already reads "0:00" while the play is still going
// on.
TEST_F(StateFixture, TheCountDownShowsUnwrappedMinutes) {
    struct Case {
        float left;
        const char* text;
    } cases[] = {{3665, "61:05"}, {60, "1:00"}, {59.5f, "0:59"}, {0.5f, "0:00"}};
    gc->timer = 4000;
    for (const Case& c : cases) {
        gc->timerTime = now() + c.left;
        GameControllerProbe::ProcessTimer(*gc);
        EXPECT_EQ(timerLabel->text, c.text) << c.left;
        EXPECT_FALSE(gc->gameFinished);
    }
}

TEST_F(StateFixture, TheCountDownEndsOnlyOnceNowIsStrictlyLaterAndKeepsItsLastText) {
    gc->timer = 5;
    // The deadline is exactly one frame ahead. After the first frame the time left is 0, which
    // still writes "0:00"; after the second it is -1/64, which finishes the play without writing
    // the label.
    gc->timerTime = now() + 1.0f / 64;
    h.frame();  // now == timerTime: not yet
    timerLabel->text = "previous";
    GameControllerProbe::ProcessTimer(*gc);
    EXPECT_FALSE(gc->gameFinished);
    EXPECT_EQ(timerLabel->text, "0:00");
    h.frame();
    timerLabel->text = "previous";
    GameControllerProbe::ProcessTimer(*gc);
    EXPECT_TRUE(gc->gameFinished);
    EXPECT_EQ(timerLabel->text, "previous");
}

TEST_F(StateFixture, WithoutATimeLimitTheCountDownIsHiddenAndNeverEnds) {
    gc->timer = 0;
    // This deadline passed 100 s ago and would end the play at once if a limit were set, so the
    // test shows that a limit of 0 switches the check off.
    gc->timerTime = now() - 100;
    gc->InitUI();
    EXPECT_FALSE(timerLabel->object().active_self());
    timerLabel->text = "untouched";
    GameControllerProbe::ProcessTimer(*gc);
    EXPECT_FALSE(gc->gameFinished);
    EXPECT_EQ(timerLabel->text, "untouched");
    gc->timer = 30;
    gc->InitUI();
    EXPECT_TRUE(timerLabel->object().active_self());
}

TEST_F(StateFixture, InitTimerStartsTheClockFromTheRemainingTimeAndRunsTimeAgain) {
    // Time is stopped as a pause would leave it. InitTimer must set the scale back to 1, or the
    // clock would stand still on entering a stage.
    h.time().set_time_scale(0);
    gc->timer = 90;
    gc->remainingTime = 80;  // as loaded: 10 s were played before
    gc->InitTimer();
    EXPECT_FLOAT_EQ(h.time().time_scale(), 1);
    EXPECT_FLOAT_EQ(gc->timerTime, now() + 80);
    EXPECT_EQ(elapsedLabel->text, "0:10");
    // 320 frames of 1/64 s are 5 s, which on top of the 10 s played before gives 15.
    h.frames(64 * 5);
    EXPECT_EQ(GameControllerProbe::ElapsedTime(*gc), "0:15");
}

// ---------------------------------------------------------------- hints

namespace {
// One row of the hint table. A negative limit means unlimited: the widget stays but its number is
// hidden. Zero hides both, and a positive limit shows both until the hints run out.
struct HintCase {
    int limit;
    bool widgetShown, labelShown;
    // After each of four hints: the label text, whether the widget shows, hints taken.
    std::vector<std::string> texts;
    std::vector<bool> widget;
    std::vector<int> taken;
};
class HintTable : public StateFixture, public ::testing::WithParamInterface<HintCase> {};
}  // namespace

// The order matters: StartPuzzle scatters the pieces, Load takes the hint count from the limit
// because no key is stored, and InitUI then writes the label and sets visibility. Load alone
// leaves the label untouched when the key is missing.
TEST_P(HintTable, TheWidgetFollowsTheHintCountAndEachHintSendsAPieceHome) {
    const HintCase& c = GetParam();
    gc->hintLimit = c.limit;
    // Without the scatter no piece would count as moved, and a hint would have nothing to send
    // home.
    ASSERT_TRUE(gc->StartPuzzle(puzzle.controller));  // scattered
    settle();
    ASSERT_EQ(puzzle.CountInPlace(), 0);
    gc->Load();
    gc->InitUI();
    EXPECT_EQ(hintWidget->active_self(), c.widgetShown);
    EXPECT_EQ(hintLabel->object().active_self(), c.labelShown);
    EXPECT_EQ(hintLabel->text, std::to_string(c.limit));
    for (int i = 0; i < 4; ++i) {
        gc->ShowHint();
        settle();
        EXPECT_EQ(hintLabel->text, c.texts[static_cast<std::size_t>(i)]) << "hint " << i + 1;
        EXPECT_EQ(hintWidget->active_self(), c.widget[static_cast<std::size_t>(i)]) << "hint " << i + 1;
        // Each hint sends a random moved piece home, which may be one already sent.
        const int taken = c.taken[static_cast<std::size_t>(i)];
        // Only an upper bound can be checked, because the random pick may repeat a piece: after
        // three hints between one and three pieces are in place.
        EXPECT_LE(puzzle.CountInPlace(), taken) << "hint " << i + 1;
        EXPECT_EQ(puzzle.CountInPlace() > 0, taken > 0) << "hint " << i + 1;
        // A hint never counts a piece as placed.
        EXPECT_EQ(puzzle.controller->remainingPieces(), 4);
    }
    // The label's own object stays as the widget set-up left it.
    EXPECT_EQ(hintLabel->object().active_self(), c.labelShown);
}

// Unlimited hints still count down, from -1 to -2 and on to -5, and never hide the widget. With
// limit 3 the third hint brings the count to 0 and hides it, and the fourth call changes nothing.
// The name function replaces -1 by a word because GoogleTest allows only letters, digits and
// underscores in such names.
INSTANTIATE_TEST_SUITE_P(
    PlayController, HintTable,
    ::testing::Values(HintCase{-1, true, false, {"-2", "-3", "-4", "-5"}, {true, true, true, true}, {1, 2, 3, 4}},
                      HintCase{0, false, false, {"0", "0", "0", "0"}, {false, false, false, false}, {0, 0, 0, 0}},
                      HintCase{3, true, true, {"2", "1", "0", "0"}, {true, true, false, false}, {1, 2, 3, 3}}),
    [](const auto& info) { return info.param.limit < 0 ? std::string("Unlimited") : "Limit" + std::to_string(info.param.limit); });

TEST_F(StateFixture, NoHintOnceThePlayIsFinished) {
    gc->hintLimit = 3;
    gc->StartPuzzle(puzzle.controller);
    settle();
    gc->Load();
    // Set after the start and the load, so that the flag alone, not a lack of hints or of moved
    // pieces, stops the call. Both the count and the board must stay as they were.
    gc->gameFinished = true;
    gc->ShowHint();
    settle();
    EXPECT_EQ(gc->remainingHints, 3);
    EXPECT_EQ(puzzle.CountInPlace(), 0);
}

// ---------------------------------------------------------------- saved values

TEST_F(StateFixture, LoadFallsBackToTheSettingsForMissingKeysAndKeepsTheElapsedTime) {
    // With an empty store the hint count falls back to hintLimit and the remaining time to timer,
    // while elapsedTime has no setting behind it and keeps its current value.
    gc->hintLimit = 3;
    gc->timer = 90;
    gc->elapsedTime = 7;
    hintLabel->text = "untouched";
    gc->Load();
    EXPECT_EQ(gc->remainingHints, 3);
    EXPECT_FLOAT_EQ(gc->remainingTime, 90);
    EXPECT_FLOAT_EQ(gc->elapsedTime, 7);
    EXPECT_EQ(hintLabel->text, "untouched");

    // Once the keys exist they win over the settings, and the stored hint count is also written to
    // the label.
    prefs().set_int("Stage01_hints", 1);
    prefs().set_float("Stage01_timer", 12.5f);
    prefs().set_float("Stage01_elapsedTime", 33);
    gc->Load();
    EXPECT_EQ(gc->remainingHints, 1);
    EXPECT_EQ(hintLabel->text, "1");
    EXPECT_FLOAT_EQ(gc->remainingTime, 12.5f);
    EXPECT_FLOAT_EQ(gc->elapsedTime, 33);
}

// Hand-edited or damaged values reach the clock's whole-second conversions and the hint
// count; anything outside a key's range loads as if the key were missing.
TEST_F(StateFixture, StoredNumbersOutsideTheirRangeLoadAsTheKeysDefault) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    // A row stores one value under one key and lists all three fields after the load, so a bad
    // value must neither get through nor disturb the others. Negative values can be valid: a
    // remaining time of -41.5 arises from play without a limit, and a hint count of -5 from
    // unlimited hints. 2.2e9 is refused because it exceeds the largest 32-bit integer, 2147483647,
    // and the lowest integer could not be counted down by another hint.
    struct Case {
        const char* key;
        std::variant<float, std::int32_t> stored;
        float time, elapsed;  // remainingTime and elapsedTime after the load
        int hints;
    };
    // Defaults: timer 90, hintLimit 3, elapsedTime as it was (7).
    const Case cases[] = {
        {"_timer", 3e38f, 90, 7, 3},          {"_timer", nan, 90, 7, 3},
        {"_timer", inf, 90, 7, 3},            {"_timer", -inf, 90, 7, 3},
        {"_timer", -3e38f, 90, 7, 3},         {"_timer", 2.2e9f, 90, 7, 3},
        {"_timer", std::int32_t{60}, 90, 7, 3},  // an int is another type
        {"_timer", 12.5f, 12.5f, 7, 3},       {"_timer", -41.5f, -41.5f, 7, 3},
        {"_elapsedTime", nan, 90, 7, 3},      {"_elapsedTime", 3e38f, 90, 7, 3},
        {"_elapsedTime", -inf, 90, 7, 3},     {"_elapsedTime", -1.0f, 90, 7, 3},
        {"_elapsedTime", 33.0f, 90, 33, 3},   {"_hints", least, 90, 7, 3},
        {"_hints", most, 90, 7, 3},           {"_hints", 2.0f, 90, 7, 3},
        {"_hints", std::int32_t{2}, 90, 7, 2}, {"_hints", std::int32_t{-5}, 90, 7, -5},
    };
    gc->timer = 90;
    gc->hintLimit = 3;
    for (const Case& c : cases) {
        const std::string label = std::visit([&](auto v) { return c.key + (" = " + std::to_string(v)); }, c.stored);
        SCOPED_TRACE(label);
        // Emptying the store keeps the key of the previous row from affecting this one.
        prefs().delete_all();
        // The type held by the variant picks the setter, which matters because a value stored
        // under the wrong type must load as if it were missing.
        std::visit([&](auto v) {
            if constexpr (std::is_same_v<decltype(v), float>)
                prefs().set_float(std::string("Stage01") + c.key, v);
            else
                prefs().set_int(std::string("Stage01") + c.key, v);
        }, c.stored);
        // Load keeps the current value when the key is missing or refused, and the clock steps at
        // the end of the previous round may have changed it.
        gc->elapsedTime = 7;
        gc->Load();
        EXPECT_EQ(gc->remainingTime, c.time);
        EXPECT_EQ(gc->elapsedTime, c.elapsed);
        EXPECT_EQ(gc->remainingHints, c.hints);
        // What the stage entry does with them next: the clock texts, the count-down, a hint.
        gc->InitTimer();
        GameControllerProbe::ProcessTimer(*gc);
        EXPECT_FALSE(GameControllerProbe::ElapsedTime(*gc).empty());
        gc->ShowHint();
    }
}

// The key prefix comes from the puzzle, so without one there is nothing to read or write under.
// The count stays 9 instead of dropping to the limit of 3, and the store stays empty.
TEST_F(StateFixture, LoadAndSaveDoNothingWithoutAPuzzle) {
    gc->puzzle = nullptr;
    gc->hintLimit = 3;
    gc->remainingHints = 9;
    gc->Load();
    gc->Save();
    EXPECT_EQ(gc->remainingHints, 9);
    EXPECT_EQ(prefs().size(), 0u);
}

TEST_F(StateFixture, TheQuitStepSavesTheValuesAndWritesTheStoreToDisk) {
    // The time left is saved as limit minus elapsed, here 0 - 41.5 = -41.5.
    gc->timer = 0;  // no limit: the saved time left goes negative
    gc->remainingHints = 2;
    gc->elapsedTime = 41.5f;
    h.engine().notify_quit();
    // A second store opened on the same file sees only what reached the disk, so values still held
    // in memory by the shared instance cannot make the test pass.
    engine::PreferenceStore onDisk(engine::PreferenceStore::instance().file());
    EXPECT_EQ(onDisk.get_int("Stage01_hints", -99), 2);
    EXPECT_FLOAT_EQ(onDisk.get_float("Stage01_timer"), -41.5f);
    EXPECT_FLOAT_EQ(onDisk.get_float("Stage01_elapsedTime"), 41.5f);
    EXPECT_TRUE(onDisk.has_key("Stage01"));  // the piece keys come with it
}

TEST_F(StateFixture, AQuitWithoutADataFolderIsLoggedAndDoesNotThrow) {
    engine::LogCapture log;
    // Taking the folder away makes the write fail. It is put back right after the quit, before the
    // fixture is torn down.
    const auto previous = engine::detail::exchange_data_folder(std::nullopt);
    EXPECT_NO_THROW(h.engine().notify_quit());
    engine::detail::exchange_data_folder(previous);
    EXPECT_GE(log.count(engine::LogLevel::Error), 1u);
}

// ---------------------------------------------------------------- background

TEST_F(StateFixture, PreparingTakesThePuzzlesTaggedFirstChildAndDimsIt) {
    // With no background passed in, the controller looks for one in the puzzle. The red, green and
    // blue of the material are kept and only the alpha drops to 0.1, both in the material and in
    // the controller's own copy.
    GameControllerProbe::PrepareBackground(*gc, nullptr);
    ASSERT_EQ(gc->background.get(), puzzle.background);
    EXPECT_EQ(gc->backgroundColor, (engine::Color{0.8f, 0.6f, 0.4f, 0.1f}));
    EXPECT_EQ(puzzle.backgroundMaterial->color, (engine::Color{0.8f, 0.6f, 0.4f, 0.1f}));
    EXPECT_TRUE(puzzle.background->object().active_self());
}

TEST_F(StateFixture, OnceThePlayIsOverTheBackgroundFadesTowardFullEveryFrame) {
    gc->StartPuzzle(puzzle.controller);  // scattered, so the loop sees a play going on
    GameControllerProbe::PrepareBackground(*gc, nullptr);
    // The fade is driven by the controller's frame loop, so the manager has to be in the InGame
    // status, set by hand here.
    gm->MoveTo(GameStatus::InGame);
    h.frame();
    EXPECT_FLOAT_EQ(puzzle.backgroundMaterial->color.a, 0.1f);  // still playing
    gc->gameFinished = true;
    h.frame();
    // Each frame closes a share of the remaining gap equal to the frame time: from 0.1 the gap is
    // 0.9, so the first step adds 0.9 / 64.
    EXPECT_FLOAT_EQ(puzzle.backgroundMaterial->color.a, 0.1f + 0.9f / 64);
    h.frames(64 * 3);
    // After 193 steps in all the gap has shrunk to 0.9 * (63/64)^193, about 0.043, so alpha is
    // near 0.957.
    EXPECT_GT(puzzle.backgroundMaterial->color.a, 0.95f);
    h.frames(64 * 20);
    // It settles just below 1 and goes on writing the colour.
    EXPECT_LT(gc->backgroundColor.a, 1.0f);
    // A colour set from outside lasts only until the next frame, when the controller's copy
    // overwrites it.
    puzzle.backgroundMaterial->color = engine::Color::white();
    h.frame();
    EXPECT_EQ(puzzle.backgroundMaterial->color, gc->backgroundColor);
}

TEST_F(StateFixture, TheFadeHoldsAtTimeScaleZeroAndNeverRunsWithInvertedRules) {
    gc->StartPuzzle(puzzle.controller);
    GameControllerProbe::PrepareBackground(*gc, nullptr);
    gm->MoveTo(GameStatus::InGame);
    gc->gameFinished = true;
    // The fade step is scaled by game time, so at time scale 0 each frame adds nothing.
    h.time().set_time_scale(0);
    h.frames(10);
    EXPECT_FLOAT_EQ(puzzle.backgroundMaterial->color.a, 0.1f);
    h.time().set_time_scale(1);
    // Time runs again here, so only the inverted rules can be holding the alpha at 0.1.
    gc->invertRules = true;
    h.frames(10);
    EXPECT_FLOAT_EQ(puzzle.backgroundMaterial->color.a, 0.1f);
}

TEST_F(StateFixture, ATransparencyOfOneLeavesTheColourButAFaintMaterialStillFadesIn) {
    gc->backgroundTransparency = 1;
    gc->StartPuzzle(puzzle.controller);
    GameControllerProbe::PrepareBackground(*gc, nullptr);
    EXPECT_FLOAT_EQ(puzzle.backgroundMaterial->color.a, 1);
    gm->MoveTo(GameStatus::InGame);
    gc->gameFinished = true;
    h.frames(5);
    EXPECT_FLOAT_EQ(puzzle.backgroundMaterial->color.a, 1);

    // Preparing again reads the colour afresh from the material. A transparency of 1 does not
    // raise the alpha to 1, it leaves 0.5 as it is, and the fade then starts from there with a
    // first step of 0.5 / 64.
    puzzle.backgroundMaterial->color.a = 0.5f;
    GameControllerProbe::PrepareBackground(*gc, nullptr);
    EXPECT_FLOAT_EQ(puzzle.backgroundMaterial->color.a, 0.5f);
    h.frame();
    EXPECT_FLOAT_EQ(puzzle.backgroundMaterial->color.a, 0.5f + 0.5f / 64);
}

TEST_F(StateFixture, APuzzleWithoutATaggedBackgroundLeavesNone) {
    puzzle.background->object().set_tag("Untagged");
    // A background is assigned beforehand to show that a search without a result clears the old
    // reference instead of keeping it.
    gc->background = puzzle.background;
    GameControllerProbe::PrepareBackground(*gc, nullptr);
    EXPECT_FALSE(gc->background);
    gc->gameFinished = true;
    GameControllerProbe::ShowBackground(*gc);  // nothing to fade
    EXPECT_FLOAT_EQ(puzzle.backgroundMaterial->color.a, 1);
}

// In landscape, 10 units across at 1600 x 900 need a height of 10 * 900 / 1600 = 5.625, and the
// orthographic size is half of that, 2.8125. The argument is added on top, so 1.5 gives 4.3125.
// The camera controller's initial zoom must follow the new size.
TEST_F(StateFixture, AligningTheCameraWithTheBackgroundSizesItForPortraitAndLandscape) {
    struct Case {
        int width, height;
        float size;
    } cases[] = {{900, 1600, 9.4375f}, {1600, 900, 2.8125f}};
    auto& wide = h.object("Wide").add_component<engine::SpriteRenderer>();
    wide.sprite = play_test::SquareSprite(10);
    gc->background = &wide;
    for (const Case& c : cases) {
        engine::screen().set_size(c.width, c.height);
        gc->AlignCameraWithBackground(0);
        EXPECT_NEAR(cam->orthographic_size, c.size, 1e-3f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(cameraController->initialZoom, cam->orthographic_size);
        EXPECT_TRUE(cameraController->enabled());
    }
    gc->AlignCameraWithBackground(1.5f);
    EXPECT_NEAR(cam->orthographic_size, 2.8125f + 1.5f, 1e-3f);
}

// ---------------------------------------------------------------- pause, scenes, rotation

TEST_F(StateFixture, PauseTogglesTheTimeScaleAndTheCursorConfinement) {
    gc->Pause();
    EXPECT_FLOAT_EQ(h.time().time_scale(), 0);
    EXPECT_FALSE(engine::Application::cursor_confined());
    gc->Pause();
    EXPECT_FLOAT_EQ(h.time().time_scale(), 1);
    EXPECT_TRUE(engine::Application::cursor_confined());
}

TEST_F(StateFixture, LoadLevelRunsTimeAgainAndReplacesTheScene) {
    engine::SceneLoader::get().register_scene(3, [](engine::Scene& s) { s.create_object("Level3"); });
    h.time().set_time_scale(0);
    // This reference does not keep the controller alive. It turns empty once the old scene is
    // gone, which proves the scene was replaced and not merely added to.
    engine::Ref<GameController> self(gc);
    gc->LoadLevel(3);
    EXPECT_FLOAT_EQ(h.time().time_scale(), 1);
    h.frames(2);
    EXPECT_FALSE(self);
    EXPECT_TRUE(h.scene().find("Level3"));
}

TEST_F(StateFixture, TheRotationInputFollowsTheGradualSettingOrTheTwoFingerTurn) {
    // In gradual mode the number passed with the touch decides: 2 turns with direction 1, while 1
    // gives no turn.
    puzzle.controller->gradualRotation = true;
    in.touch_begin(1, {100, 100}, 2);
    h.frame();
    EXPECT_FLOAT_EQ(GameControllerProbe::RotationDirection(*gc), 1);
    in.touch_end(1);
    h.frames(2);
    in.touch_begin(1, {100, 100}, 1);
    h.frame();
    EXPECT_FLOAT_EQ(GameControllerProbe::RotationDirection(*gc), 0);

    puzzle.controller->gradualRotation = false;
    EXPECT_FLOAT_EQ(GameControllerProbe::RotationDirection(*gc), 0);  // one finger
    // The first finger is still down at (100, 100), which lies at 45 degrees. The second starts at
    // 26.57 degrees and moves to 63.43, so the difference goes from 18.43 to -18.43 and the turn
    // reported is 36.87.
    in.touch_begin(2, {200, 100});
    h.frame();
    in.touch_move(2, {100, 200});
    h.frame();
    // Angles of the positions themselves, from the screen origin: +18.43 then -18.43 degrees.
    EXPECT_NEAR(GameControllerProbe::RotationDirection(*gc), 36.8699f, 1e-3f);
}

// ---------------------------------------------------------------- start and switch

TEST_F(StateFixture, StartingWithoutAnyPuzzleWarnsAndFails) {
    engine::LogCapture log;
    gc->puzzle = nullptr;
    EXPECT_FALSE(gc->StartPuzzle(nullptr));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "<b>Mosaiq::GameController:</b> <i>PuzzleController</i> should be assigned to "
                             "<i>puzzle</i> property - please check PlayController"));
}

TEST_F(StateFixture, StartingAPuzzleWithoutAPieceListPreparesThatPuzzleAndScattersIt) {
    TestPuzzle other = TestPuzzle::Build(h.scene(), "Stage02", 2, 2);  // active, never prepared
    ASSERT_TRUE(other.controller->pieces.empty());
    ASSERT_TRUE(gc->StartPuzzle(other.controller));
    EXPECT_EQ(other.controller->pieces.size(), 4u);
    EXPECT_EQ(other.controller->movedPieces.size(), 4u);  // scattered
    // Already active, so its enable step came before the list: counted here instead.
    EXPECT_EQ(other.controller->remainingPieces(), 4);
    EXPECT_EQ(gc->puzzle.get(), other.controller);
    EXPECT_FALSE(puzzle.root->active_self());  // the one held before is hidden
    EXPECT_EQ(puzzle.controller->pieces.size(), 4u);
}

// Stored piece positions take the place of the random scatter, so no piece is marked as moved.
// With position saving switched off the same key is ignored and all four pieces are scattered.
TEST_F(StateFixture, SavedPositionsSkipTheScatterOfTheStart) {
    prefs().set_string("Stage01_Positions", "0/5/5/0/0|");
    gc->StartPuzzle(puzzle.controller);
    EXPECT_TRUE(puzzle.controller->movedPieces.empty());
    puzzle.controller->enablePositionSaving = false;
    gc->StartPuzzle(puzzle.controller);
    EXPECT_EQ(puzzle.controller->movedPieces.size(), 4u);
}

// A start would scatter the pieces, so the empty moved list proves that passing the current puzzle
// does not restart it. The dimmed alpha of 0.1 on the second background shows that the new one was
// prepared.
TEST_F(StateFixture, SwitchingStartsOnlyANewPuzzleAndPreparesOnlyANewBackground) {
    GameControllerProbe::PrepareBackground(*gc, nullptr);
    gc->SwitchPuzzle(puzzle.controller, puzzle.background);
    EXPECT_TRUE(puzzle.controller->movedPieces.empty());  // the same puzzle: no start
    TestPuzzle other = TestPuzzle::Build(h.scene(), "Stage02", 2, 2);
    gc->SwitchPuzzle(other.controller, other.background);
    EXPECT_EQ(gc->puzzle.get(), other.controller);
    EXPECT_EQ(gc->background.get(), other.background);
    EXPECT_FLOAT_EQ(other.backgroundMaterial->color.a, 0.1f);
}

// The picture is 4 units wide and the board 2, so the scale becomes 2 / 4 = 0.5 in x and y while z
// stays 1. The root is turned by 30 degrees beforehand to show that its rotation is the same after
// the fit, and the far-off start position shows that the picture is moved to the board, 0.2 along
// z.
TEST_F(StateFixture, AdjustingTheBackgroundParentsItFirstAndScalesItToThePuzzleKeepingTheTurn) {
    auto& loose = h.object("LoosePicture");
    loose.transform().set_position({7, 7, 7});
    auto& picture = loose.add_component<engine::SpriteRenderer>();
    picture.sprite = play_test::SquareSprite(4);  // twice the 2 x 2 board
    gc->background = &picture;
    const engine::Quaternion turned = engine::Quaternion::euler(0, 0, 30);
    puzzle.root->transform().set_rotation(turned);
    gc->AdjustBackground();
    engine::Transform& t = loose.transform();
    EXPECT_EQ(t.parent(), &puzzle.root->transform());
    EXPECT_EQ(t.sibling_index(), 0);
    EXPECT_EQ(t.local_position(), (Vector3{0, 0, 0.2f}));
    EXPECT_NEAR(t.local_scale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(t.local_scale().y, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(t.local_scale().z, 1);
    const engine::Quaternion after = puzzle.root->transform().local_rotation();
    EXPECT_NEAR(after.z, turned.z, 1e-6f);
    EXPECT_NEAR(after.w, turned.w, 1e-6f);
}
