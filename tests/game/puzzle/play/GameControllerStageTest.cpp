// One stage played headless on the real state flow, screen manager and progress keeper:
// a first run opens stage 1 directly, the pieces are dragged home with a scripted mouse,
// and the completion runs to the result screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/core/log.hpp"
#include "engine/services/services.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ads/AnalyticsManager.hpp"
#include "game/consent/Popup.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "game/flow/stages/StageManager.hpp"
#include "game/flow/stages/StarRule.hpp"
#include "game/puzzle/play/CameraControllerCommon.hpp"
#include "tests/game/puzzle/play/PlayTestSupport.hpp"

using engine::Vector2;
using engine::Vector3;
using play_test::TestPuzzle;

namespace {

// A power of two is exact in binary floating point, so adding up frame times gathers no rounding
// error over these short runs. 64 frames make one second, which is why waits further down are
// written as 64 * 3 or 64 * 4.
constexpr float kDt = 1.0f / 64;
// One frame of slack on every time of the completion timeline.
constexpr float kFrameSlack = kDt + 1e-4f;

// Parts a scene can leave out. A flag set to false means the component is not created, its
// StageScene pointer stays null, and GameController is handed that null for the label or the
// effect.
struct StageOptions {
    bool cameraController = true;
    bool piecesLabel = true;
    bool clearEffect = true;
};

// The scene of one stage: the flow's managers, the three screens with the home button,
// the game camera, the play controller with its labels and clear effect, and a 2 x 2
// puzzle as the only child of the stage root.
class StageScene {
public:
    // Builds the whole scene without running a frame, so a test can still change preferences or
    // GameController fields before it calls EnterStage. The static state is reset first, because
    // settings and preferences outlive a single scene, and the consent key is written before the
    // first component is added.
    explicit StageScene(StageOptions o = {}) {
        engine::Application::reset_for_tests();
        SettingManager::ResetToDefaults();
        engine::PreferenceStore::instance().set_int("PrivacyAgreement", 1);
        auto& scene = h.scene();
        scene.begin_load();

        popup = &h.object("Popup").add_component<PrivacyAgreement::Popup>();
        gm = &h.object("GameManager").add_component<GameManager>();
        h.object("Analytics").add_component<AnalyticsManager>();
        progress = &h.object("Progress").add_component<AchievementManager>();

        // The same transform is the puzzle's parent and the StageManager's stageTransform, so the
        // puzzle is found as child 0, which the tests treat as stage "1".
        auto& stageRoot = h.object("Stages");
        puzzle = TestPuzzle::Build(scene, "Stage01", 2, 2, &stageRoot.transform());
        puzzle.root->set_active(false);  // the stage selection shows it
        stages = &h.object("StageManager").add_component_with<StageManager>(
            [&](StageManager& s) { s.stageTransform = &stageRoot.transform(); });

        auto view = [&](const char* name) -> engine::SceneObject& {
            auto& v = h.object(name);
            v.add_component<engine::RectTransform>().stretch();
            v.add_component<engine::Canvas>();
            return v;
        };
        auto& title = view("TitleView");
        auto& titlePanel = title.add_component<engine::CanvasGroup>();
        auto& inGame = view("InGameView");
        auto& result = view("ResultView");
        // The button's CanvasGroup is kept in homeButton and also given to UIManager as
        // inGameBackButton. HomeBlocked reads its blocks_raycasts flag, so both must stay the same
        // object.
        auto& home = h.object("HomeButton", &inGame.transform());
        auto& homeRect = home.add_component<engine::RectTransform>();
        homeRect.anchored_position = {-380, 720};
        homeRect.size_delta = {100, 100};
        home.add_component<engine::Image>();
        homeButton = &home.add_component<engine::CanvasGroup>();
        ui = &h.object("UIManager").add_component_with<UIManager>([&](UIManager& u) {
            u.stageSelectView = title.get_component<engine::Canvas>();
            u.inGameView = inGame.get_component<engine::Canvas>();
            u.resultView = result.get_component<engine::Canvas>();
            u.titlePanelCanvasGroup = &titlePanel;
            u.inGameBackButton = homeButton;
        });
        // A UI element the tests place over the board; far away until then.
        auto& blockerObj = h.object("Blocker", &inGame.transform());
        blockerRect = &blockerObj.add_component<engine::RectTransform>();
        blockerRect->anchored_position = {2000, 2000};
        blockerRect->size_delta = {60, 60};
        blockerObj.add_component<engine::Image>();

        auto& camObj = h.object("GameCamera");
        camObj.set_tag(engine::Camera::kMainCameraTag);
        // The tests repeat this position and the orthographic size of 8 as literals, both for the
        // untouched camera and for the end of the glide back. Change them together.
        camObj.transform().set_position({0.5f, -3, -20});
        cam = &camObj.add_component<engine::Camera>();
        cam->orthographic_size = 8;
        camObj.add_component<Project::Scripts::Tools::Common::CameraControllerCommon>();
        if (o.cameraController) cameraController = &camObj.add_component<CameraController>();

        // Has to come before the GameController below, whose setup lambda copies these pointers. A
        // label created later would reach it as null.
        if (o.piecesLabel) piecesLabel = &h.object("PiecesLeft", &inGame.transform()).add_component<engine::RichText>();
        elapsedLabel = &h.object("Elapsed", &inGame.transform()).add_component<engine::RichText>();
        hintWidget = &h.object("HintWidget", &inGame.transform());
        hintLabel = &h.object("HintCount", &hintWidget->transform()).add_component<engine::Label>();
        if (o.clearEffect) effect = &h.object("StageClear").add_component<engine::ParticleEffect>();
        gc = &h.object("PlayController").add_component_with<GameController>([&](GameController& c) {
            c.findByTag = true;
            c.hintLimit = 3;
            c.piecesLeftUI = piecesLabel;
            c.elapsedTimeUI = elapsedLabel;
            c.hintCounterUI = hintLabel;
            c.stageClearEffect = effect;
        });
        scene.end_load();
        // The stage puzzles come with their piece lists.
        puzzle.controller->Prepare();

        // The listeners are attached before any frame is run by the harness. They store frame
        // numbers, not just flags, so a test can check the distance between the two states and
        // count the rounds. They capture this, so a StageScene must stay where it was built.
        gm->OnInitializeAction.add_listener([this] { initializeFrames.push_back(h.time().frame_count()); });
        gm->OnInGameAction.add_listener([this] { inGameFrames.push_back(h.time().frame_count()); });
    }
    // The body runs before the members are destroyed, so the settings and application state are
    // reset while the harness, the service doubles and the data folder still exist.
    ~StageScene() {
        SettingManager::ResetToDefaults();
        engine::Application::reset_for_tests();
    }

    // Runs the flow up to the stage and lets the scatter settle.
    void EnterStage() {
        // ASSERT_TRUE needs a void function and returns from this helper only, so a wait that runs
        // out is recorded as a failure but does not stop the calling test.
        ASSERT_TRUE(h.run_until([&] { return !inGameFrames.empty(); }, 200));
        // 40 frames are 0.625 seconds.
        h.frames(40);
    }

    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = cam->world_to_screen_point(world);
        return {s.x, s.y};
    }
    Vector3 PieceAt(int id) const { return puzzle.pieces[static_cast<std::size_t>(id)]->transform().position(); }
    void MoveMouse(Vector3 world) { in.set_mouse_position(ScreenOf(world)); }
    void Press(Vector3 world) {
        MoveMouse(world);
        in.press();
        h.frame();
    }
    void Release() {
        in.release();
        h.frame();
    }
    // Carries one piece that is still off its place home; the id that was picked.
    int PlaceOne() {
        int target = -1;
        for (int id = 0; id < puzzle.count() && target < 0; ++id)
            if (!puzzle.controller->pieces[static_cast<std::size_t>(id)].isEmbedded) target = id;
        if (target < 0) return -1;
        const int picked = HoldOverItsPlace(target);
        if (picked < 0) return -1;
        Release();
        h.frames(10);  // the glide home and the pick-up delay
        return picked;
    }
    // The last piece still off its place, -1 when there is none.
    int LastOffPlace() const {
        int last = -1;
        for (int id = 0; id < puzzle.count(); ++id)
            if (!puzzle.controller->pieces[static_cast<std::size_t>(id)].isEmbedded) last = id;
        return last;
    }
    // Presses on a piece and holds what it picked (the piece on top there) over that piece's
    // place; the release is left to the caller. The id held, -1 when nothing was picked.
    int HoldOverItsPlace(int id) {
        Press(PieceAt(id));
        const int picked = puzzle.controller->currentPiece;
        if (picked < 0) return -1;
        MoveMouse(puzzle.Solved(picked));
        h.frame();
        return picked;
    }
    void PlaceAll() {
        while (puzzle.controller->remainingPieces() > 0)
            if (PlaceOne() < 0) return;
    }
    bool HomeBlocked() const { return !homeButton->blocks_raycasts; }
    std::vector<float> HeavyPulses() const {
        std::vector<float> out;
        for (const auto& p : services.haptics->pulses())
            if (p.preset == engine::HapticPreset::HeavyImpact) out.push_back(p.time);
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the data folder and the service
    // doubles are there before the harness and outlast it. The raw pointers further down own
    // nothing; they refer to objects of the harness scene.
    engine::TemporaryDataFolder data;
    engine::ServiceDoubles services;
    engine::testkit::Harness h{kDt};
    engine::ScriptedInput& in = engine::input().use_source<engine::ScriptedInput>();
    PrivacyAgreement::Popup* popup = nullptr;
    GameManager* gm = nullptr;
    AchievementManager* progress = nullptr;
    StageManager* stages = nullptr;
    UIManager* ui = nullptr;
    engine::CanvasGroup* homeButton = nullptr;
    engine::RectTransform* blockerRect = nullptr;
    engine::Camera* cam = nullptr;
    CameraController* cameraController = nullptr;
    engine::RichText* piecesLabel = nullptr;
    engine::RichText* elapsedLabel = nullptr;
    engine::SceneObject* hintWidget = nullptr;
    engine::Label* hintLabel = nullptr;
    engine::ParticleEffect* effect = nullptr;
    GameController* gc = nullptr;
    TestPuzzle puzzle;
    // One entry for each time the state is entered, so the size tells how many rounds have
    // started; the restart test waits for a second one.
    std::vector<std::uint64_t> initializeFrames, inGameFrames;
};

// GoogleTest creates a new fixture for each test, so every TEST_F starts with its own scene with
// all optional parts present.
class StageTest : public ::testing::Test {
protected:
    StageScene s;
};

}  // namespace

TEST_F(StageTest, InitializeLeadsToInGameInTheNextPassAndTheEntryStartsAFreshScatteredPlay) {
    // Leftovers of an earlier quit in the middle of the stage.
    auto& prefs = engine::PreferenceStore::instance();
    // Written after the scene's constructor, which resets the static state, and before the first
    // frame, so the entry into the stage finds these values.
    prefs.set_int("Stage01_hints", 0);
    prefs.set_float("Stage01_timer", -12);
    s.EnterStage();
    ASSERT_EQ(s.initializeFrames.size(), 1u);
    ASSERT_EQ(s.inGameFrames.size(), 1u);
    // Exactly one frame apart: the flow may neither skip a pass nor go through both states in the
    // same one.
    EXPECT_EQ(s.inGameFrames[0], s.initializeFrames[0] + 1);
    EXPECT_TRUE(s.gm->Equals(GameStatus::InGame));
    EXPECT_EQ(s.gc->puzzle.get(), s.puzzle.controller);
    EXPECT_EQ(s.gc->background.get(), s.puzzle.background);
    EXPECT_FLOAT_EQ(s.puzzle.backgroundMaterial->color.a, 0.1f);

    // Every piece off its place, counted as remaining.
    EXPECT_EQ(s.puzzle.controller->movedPieces.size(), 4u);
    EXPECT_EQ(s.puzzle.CountInPlace(), 0);
    EXPECT_EQ(s.puzzle.controller->remainingPieces(), 4);
    EXPECT_EQ(s.piecesLabel->text, "0/4");
    // The saved keys of a play are wiped or reset at every entry.
    EXPECT_FALSE(prefs.has_key("Stage01"));
    EXPECT_FALSE(prefs.has_key("Stage01_Positions"));
    // Back to the hintLimit of 3 from the scene setup, although 0 was stored. For the timer, the
    // fallback of 99 makes a missing key fail instead of passing as a stored 0.
    EXPECT_EQ(prefs.get_int("Stage01_hints"), 3);
    EXPECT_FLOAT_EQ(prefs.get_float("Stage01_timer", 99), 0);
    EXPECT_EQ(s.gc->remainingHints, 3);
    // The widget was set up from the hints left at the quit (none), the reset then showed
    // the count again.
    EXPECT_FALSE(s.hintWidget->active_self());
    EXPECT_TRUE(s.hintLabel->object().active_self());
    EXPECT_EQ(s.hintLabel->text, "3");
    EXPECT_FLOAT_EQ(s.h.time().time_scale(), 1);
    EXPECT_TRUE(engine::Application::cursor_confined());
    EXPECT_EQ(s.cam->transform().position(), (Vector3{0.5f, -3, -20}));
}

TEST_F(StageTest, ScriptedDragsPlaceEveryPieceAndTheCompletionFollowsItsTimeline) {
    s.EnterStage();
    for (int placed = 1; placed <= 2; ++placed) {
        ASSERT_GE(s.PlaceOne(), 0);
        EXPECT_EQ(s.piecesLabel->text, std::to_string(placed) + "/4");
    }
    ASSERT_GE(s.PlaceOne(), 0);
    EXPECT_FALSE(s.HomeBlocked());

    // Pan the board a little before the last piece, so the glide back has a way to go.
    const Vector3 empty = s.puzzle.Solved(0) + Vector3{0, 1.5f, 0};
    s.Press(empty);
    s.MoveMouse(empty + Vector3{1, 0.5f, 0});
    s.h.frame();
    s.Release();
    const Vector3 panned = s.cam->transform().position();
    ASSERT_GT((panned - Vector3{0.5f, -3, -20}).magnitude(), 0.5f);
    s.h.frames(8);

    // The last piece: after its drop the model reports the puzzle assembled.
    ASSERT_GE(s.HoldOverItsPlace(s.LastOffPlace()), 0);
    s.Release();
    ASSERT_TRUE(s.h.run_until([&] { return s.HomeBlocked(); }, 30));
    const float t0 = s.h.time().time();
    EXPECT_TRUE(s.gc->gameFinished);
    EXPECT_EQ(s.piecesLabel->text, "4/4");

    // The clear time is the clock of the frame before, handed over and rated.
    const float expectedClear = (t0 - kDt) - s.gc->timerTime;
    EXPECT_NEAR(s.progress->currentClearTime, expectedClear, 1e-3f);
    EXPECT_FLOAT_EQ(s.progress->currentClearTime, s.gc->elapsedTime);
    ASSERT_GE(s.progress->stageSaves.size(), 2u);
    EXPECT_TRUE(s.progress->stageSaves[0].isCompleted);
    EXPECT_FLOAT_EQ(s.progress->stageSaves[0].clearTime, s.progress->currentClearTime);

    std::optional<float> halfway, glideEnd, effectShown, result;
    Vector3 atHalf;
    while (s.h.time().time() < t0 + 3) {
        s.h.frame();
        const float t = s.h.time().time();
        if (!halfway && t >= t0 + 0.45f) {
            halfway = t;
            atHalf = s.cam->transform().position();
        }
        if (!glideEnd && Vector3::approximately(s.cam->transform().position(), {0.5f, -3, -20})) glideEnd = t;
        if (!effectShown && s.effect->object().active_self()) effectShown = t;
        if (!result && s.gm->Equals(GameStatus::Result)) result = t;
    }
    // About half-way (in-out-sine) and the zoom untouched.
    EXPECT_NEAR(atHalf.x, (panned.x + 0.5f) / 2, 0.15f);
    EXPECT_FLOAT_EQ(s.cam->orthographic_size, 8);
    ASSERT_TRUE(glideEnd && effectShown && result);
    EXPECT_NEAR(*glideEnd - t0, 0.9f, kFrameSlack);
    EXPECT_NEAR(*effectShown - t0, 1.4f, kFrameSlack);
    const auto pulses = s.HeavyPulses();
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_FLOAT_EQ(pulses[0], *effectShown);
    EXPECT_NEAR(pulses[1] - t0, 1.58f, kFrameSlack);
    EXPECT_NEAR(*result - t0, 2.2f, kFrameSlack);

    // The score went out with the stage number and the stars of this run.
    const int stars = StarRule::Rate(0, s.progress->currentClearTime).Stars;
    bool scored = false;
    for (const auto& e : s.services.analytics->events())
        if (e.name == "get_score" && e.params)
            scored = *e.params == engine::EventParams{{"stage", "1"}, {"score", std::to_string(stars)}};
    EXPECT_TRUE(scored);
    // Every single-piece drop gave a light pulse.
    int light = 0;
    for (const auto& p : s.services.haptics->pulses()) light += p.preset == engine::HapticPreset::LightImpact;
    EXPECT_EQ(light, 4);
}

TEST_F(StageTest, TheCompletionStepsLandOnFixedFramesAndTheAssembledFrameLeavesClockAndLabelsAlone) {
    s.gc->timer = 1000;
    auto* timeLeft = &s.h.object("TimeLeft").add_component<engine::Label>();
    s.gc->timerCounterUI = timeLeft;
    s.EnterStage();
    for (int i = 0; i < 3; ++i) ASSERT_GE(s.PlaceOne(), 0);
    ASSERT_GE(s.HoldOverItsPlace(s.LastOffPlace()), 0);
    s.Release();
    ASSERT_FALSE(s.HomeBlocked());

    // Every label is marked before each frame, so a frame that refreshes one shows.
    auto markLabels = [&] { timeLeft->text = s.elapsedLabel->text = s.piecesLabel->text = "stale"; };
    std::uint64_t assembled = 0;
    while (!s.HomeBlocked()) {
        ASSERT_LT(s.h.time().frame_count(), 10000u);
        markLabels();
        const float elapsedBefore = s.gc->elapsedTime;
        s.h.frame();
        if (s.HomeBlocked()) {
            assembled = s.h.time().frame_count();
            // The frame that starts the completion ends its step there: the count-down, the
            // clock and the pieces label keep what the frame before showed.
            EXPECT_TRUE(s.gc->gameFinished);
            EXPECT_EQ(timeLeft->text, "stale");
            EXPECT_EQ(s.elapsedLabel->text, "stale");
            EXPECT_EQ(s.piecesLabel->text, "stale");
            EXPECT_FLOAT_EQ(s.gc->elapsedTime, elapsedBefore);
            EXPECT_FLOAT_EQ(s.progress->currentClearTime, elapsedBefore);
        } else {
            EXPECT_NE(timeLeft->text, "stale");
            EXPECT_NE(s.elapsedLabel->text, "stale");
            EXPECT_EQ(s.piecesLabel->text, "4/4");  // counted at the drop
        }
    }

    // The finished play refreshes the pieces label each frame, the clocks no more.
    markLabels();
    s.h.frame();
    EXPECT_EQ(timeLeft->text, "stale");
    EXPECT_EQ(s.elapsedLabel->text, "stale");
    EXPECT_EQ(s.piecesLabel->text, "4/4");

    std::uint64_t effectShown = 0, result = 0;
    while (!result && s.h.time().frame_count() < assembled + 400) {
        markLabels();
        s.h.frame();
        const std::uint64_t f = s.h.time().frame_count();
        if (!effectShown && s.effect->object().active_self()) {
            effectShown = f;
            // From here the controller takes no frame steps of its own.
            s.gc->set_enabled(false);
        } else if (effectShown) {
            if (s.gm->Equals(GameStatus::Result)) {
                result = f;
                // The end of the sequence finishes the step of the frame that started it:
                // the count again, but no clock outside the play.
                EXPECT_EQ(s.piecesLabel->text, "4/4");
                EXPECT_EQ(s.elapsedLabel->text, "stale");
            } else {
                EXPECT_EQ(s.piecesLabel->text, "stale");
            }
        }
    }
    // The glide (0.9 s), then 0.5 s to the effect and 0.8 s more to the result, at 64
    // frames a second.
    EXPECT_EQ(effectShown - assembled, 89u);
    EXPECT_EQ(result - assembled, 141u);
    EXPECT_EQ(s.HeavyPulses().size(), 2u);
}

TEST_F(StageTest, ADropThatCompletesThePuzzleAsTheCountDownRunsOutStillCompletes) {
    s.gc->timer = 1000;
    s.EnterStage();
    for (int i = 0; i < 3; ++i) ASSERT_GE(s.PlaceOne(), 0);
    ASSERT_GE(s.HoldOverItsPlace(s.LastOffPlace()), 0);
    s.in.release();
    // The time runs out between the drop frame and the next one, in which the model
    // reports the puzzle assembled.
    s.gc->timerTime = s.h.time().time() + 1.5f * kDt;
    s.h.frame();
    EXPECT_FALSE(s.gc->gameFinished);
    s.h.frame();
    EXPECT_TRUE(s.HomeBlocked());
    EXPECT_TRUE(s.h.run_until([&] { return s.gm->Equals(GameStatus::Result); }, 64 * 3));
}

namespace {
// A motor that fails while `failing` is set.
class FailingHaptics final : public engine::Haptics {
public:
    bool failing = true;
    void play(engine::HapticPreset) override {
        if (failing) throw std::runtime_error("the motor is gone");
    }
};
}  // namespace

TEST_F(StageTest, AFrameWhosePlayStepFailsIsLoggedAndTheNextFramePlaysOn) {
    s.EnterStage();
    auto motor = std::make_shared<FailingHaptics>();
    engine::Services::set_haptics(motor);
    engine::LogCapture log;
    ASSERT_GE(s.HoldOverItsPlace(s.LastOffPlace()), 0);
    s.piecesLabel->text = "stale";
    s.Release();  // the drop's pulse fails
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "the motor is gone"));
    EXPECT_EQ(s.piecesLabel->text, "stale");
    EXPECT_EQ(s.puzzle.controller->remainingPieces(), 4);

    // Still held and not pressed: the next frame drops it again, this time to the end.
    motor->failing = false;
    s.h.frames(10);
    EXPECT_LT(s.puzzle.controller->currentPiece, 0);
    EXPECT_EQ(s.puzzle.controller->remainingPieces(), 3);
    EXPECT_EQ(s.piecesLabel->text, "1/4");
}

TEST_F(StageTest, APressOnEmptySpacePansTheBoardAndNeverPicksAPiece) {
    s.EnterStage();
    const Vector3 start = s.cam->transform().position();
    const Vector3 piece0 = s.PieceAt(0);
    // The solved places are empty once the pieces are scattered.
    s.Press(s.puzzle.Solved(3));
    // A negative currentPiece means that no piece is held.
    EXPECT_LT(s.puzzle.controller->currentPiece, 0);
    EXPECT_TRUE(s.cameraController->inMovement);
    // Slide across a piece while still pressing: nothing is picked, the board follows.
    for (int i = 1; i <= 6; ++i) {
        // ScreenOf is evaluated anew in each step with the camera where the pan has left it. The
        // offset of 40 to 240 pixels is therefore added to a point that moves along with the
        // board, and the pointer travels further than 240 in all.
        s.in.set_mouse_position(s.ScreenOf(s.puzzle.Solved(3)) + Vector2{0, -40.0f * static_cast<float>(i)});
        s.h.frame();
        EXPECT_LT(s.puzzle.controller->currentPiece, 0);
    }
    // Dragging down moves the camera up, as the board follows the pointer.
    EXPECT_GT(s.cam->transform().position().y, start.y + 1);
    s.Release();
    EXPECT_TRUE(Vector3::approximately(s.PieceAt(0), piece0));
    EXPECT_EQ(s.puzzle.controller->remainingPieces(), 4);
}

TEST_F(StageTest, APressOnAUiElementPicksNothingButAHeldPieceKeepsFollowingOverIt) {
    s.EnterStage();
    const Vector2 over0 = s.ScreenOf(s.PieceAt(0));
    // Subtracting (450, 800) turns a screen position into an anchored one: a piece at (500, 900)
    // puts the element at (50, 100), with its 60 x 60 area centred on the piece.
    s.blockerRect->anchored_position = over0 - Vector2{450, 800};
    const Vector3 piece0 = s.PieceAt(0);
    s.Press(piece0);
    // The button stays down for further frames, so a pick that merely comes late would be noticed
    // too.
    s.h.frames(3);
    EXPECT_LT(s.puzzle.controller->currentPiece, 0);
    s.Release();
    s.h.frames(8);
    EXPECT_TRUE(Vector3::approximately(s.PieceAt(0), piece0));

    // Piece 1 picked elsewhere, then carried over the element: it stays held and follows.
    s.Press(s.PieceAt(1));
    ASSERT_EQ(s.puzzle.controller->currentPiece, 1);
    EXPECT_FALSE(s.cameraController->enabled());  // no pan or zoom while carrying
    s.in.set_mouse_position(over0);
    s.h.frame();
    EXPECT_EQ(s.puzzle.controller->currentPiece, 1);
    const Vector3 held = s.PieceAt(1);
    // over0 was taken before the first press, so this holds only if the camera has not moved
    // since. Depth is not compared, only x and y.
    EXPECT_NEAR(held.x, piece0.x, 1e-3f);
    EXPECT_NEAR(held.y, piece0.y, 1e-3f);
    s.Release();
    s.h.frame();
    EXPECT_TRUE(s.cameraController->enabled());
}

TEST_F(StageTest, AtTimeScaleZeroNoInputReachesThePuzzleButTheLabelsStillUpdate) {
    s.EnterStage();
    s.h.time().set_time_scale(0);
    // A marker text. It can turn back into "0/4" only if the label is written again while the time
    // scale is zero.
    s.piecesLabel->text = "stale";
    const Vector3 piece0 = s.PieceAt(0);
    s.Press(piece0);
    s.h.frames(2);
    EXPECT_LT(s.puzzle.controller->currentPiece, 0);
    EXPECT_EQ(s.piecesLabel->text, "0/4");
    s.Release();
    s.h.time().set_time_scale(1);
}

namespace {
// One interruption of the completion and what must have happened three seconds later. The last
// three fields are the expected outcome.
struct InterruptCase {
    const char* name;
    float after;   // seconds after the assembled frame
    bool destroy;  // else disable
    bool effect;
    int heavyPulses;
    bool result;
};
// Holds no scene; the test body builds its own StageScene for each row.
class InterruptTable : public ::testing::TestWithParam<InterruptCase> {};
}  // namespace

TEST_P(InterruptTable, DestroyingThePlayControllerEndsTheSequenceDisablingDoesNot) {
    const InterruptCase& c = GetParam();
    StageScene s;
    s.EnterStage();
    s.PlaceAll();
    ASSERT_TRUE(s.h.run_until([&] { return s.HomeBlocked(); }, 30));
    // PlaceAll has already run the ten closing frames of the last PlaceOne, so t0 lies roughly
    // 0.14 seconds after the start of the completion. The rows leave room for that: 0.3 becomes
    // about 0.44, still inside the 0.9 second glide.
    const float t0 = s.h.time().time();
    s.h.run_until([&] { return s.h.time().time() >= t0 + c.after; });
    // Destroying takes the whole object, after which s.gc must not be used; the checks below read
    // only the effect, the haptics and the GameManager. Disabling switches off just the component.
    if (c.destroy)
        s.h.scene().destroy(s.gc->object());
    else
        s.gc->set_enabled(false);
    s.h.run_for(3);
    EXPECT_EQ(s.effect->object().active_self(), c.effect);
    EXPECT_EQ(static_cast<int>(s.HeavyPulses().size()), c.heavyPulses);
    EXPECT_EQ(s.gm->Equals(GameStatus::Result), c.result);
}

// The moments fall between the steps of the timeline: 0.3 before the glide ends at 0.9, 1.1 before
// the effect at 1.4, and 1.7 before the result at 2.2. The row names become parts of test names,
// so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(PlayController, InterruptTable,
                         ::testing::Values(InterruptCase{"DestroyedDuringTheGlide", 0.3f, true, false, 0, false},
                                           InterruptCase{"DestroyedBeforeTheEffect", 1.1f, true, false, 0, false},
                                           // The pulses run on their own once started.
                                           InterruptCase{"DestroyedBeforeTheResult", 1.7f, true, true, 2, false},
                                           InterruptCase{"DisabledDuringTheGlide", 0.3f, false, true, 2, true},
                                           InterruptCase{"DisabledBeforeTheEffect", 1.1f, false, true, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageTest, RestartResetsTheCountersSoTheReplayNeedsEveryPieceAgain) {
    s.EnterStage();
    ASSERT_GE(s.PlaceOne(), 0);
    ASSERT_GE(s.PlaceOne(), 0);
    ASSERT_EQ(s.puzzle.controller->remainingPieces(), 2);
    s.gc->Restart();
    EXPECT_TRUE(s.gm->Equals(GameStatus::Initialize));
    // The first entry came from EnterStage, so a size of 2 means that the replay has begun. The 40
    // frames after it match the settling time there.
    ASSERT_TRUE(s.h.run_until([&] { return s.inGameFrames.size() == 2; }, 10));
    s.h.frames(40);
    EXPECT_EQ(s.puzzle.controller->remainingPieces(), 4);
    EXPECT_EQ(s.piecesLabel->text, "0/4");
    EXPECT_EQ(s.puzzle.CountInPlace(), 0);
    // Two pieces were placed before the restart. Had that count survived, the second drop here
    // would already make four and finish the stage, so three drops without completion show that it
    // was cleared.
    for (int i = 0; i < 3; ++i) ASSERT_GE(s.PlaceOne(), 0);
    s.h.frames(5);
    EXPECT_FALSE(s.HomeBlocked());
    EXPECT_FALSE(s.gc->gameFinished);
    ASSERT_GE(s.PlaceOne(), 0);
    EXPECT_TRUE(s.h.run_until([&] { return s.HomeBlocked(); }, 30));
}

TEST(StageWithoutOptionalReferences, AStageWithoutCameraControllerPiecesLabelOrEffectStillCompletes) {
    StageScene s({.cameraController = false, .piecesLabel = false, .clearEffect = false});
    s.EnterStage();
    s.PlaceAll();
    EXPECT_TRUE(s.h.run_until([&] { return s.gm->Equals(GameStatus::Result); }, 64 * 4));
    // The pulses do not depend on the effect object: both come even though none was created.
    EXPECT_EQ(s.HeavyPulses().size(), 2u);
}
