// The generation screen's game code on a small scene: a generator, the play controller with
// its camera, the generation driver, the list of saved generated puzzles and the screen's
// own frame around the play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/image/png.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/net/net_system.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/testing/loopback_http.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "game/flow/GameManager.hpp"
#include "game/puzzle/generation/GenerationScreen.hpp"
#include "game/puzzle/generation/LoadGeneratedPuzzles.hpp"
#include "game/puzzle/generation/RuntimeGeneration.hpp"
#include "game/puzzle/play/ChoosePuzzleFromList.hpp"
#include "tests/game/puzzle/generation/generation_pictures.hpp"

using engine::Texture2D;
using engine::Vector2;
using engine::Vector3;

namespace {

using generation_test::TabShape;

// The name matters, because it becomes part of the generated puzzle's object name: "field" at 4 by
// 3 gives "Puzzle_field_4x3".
std::shared_ptr<Texture2D> Picture(const std::string& name) { return generation_test::Picture(800, 600, name); }

class GenerationScene : public ::testing::Test {
protected:
    // Builds the scene in order of need: camera, generator, play controller, then the generation
    // driver and the screen that refer to them. The lambdas read the members by reference, so each
    // pointer must be set before the component that uses it is added.
    GenerationScene() {
        auto& scene = h.scene();
        scene.begin_load();
        auto& managers = h.object("Managers");
        // Held in InGame by the screen; its own flow never runs here.
        gm = &managers.add_component<GameManager>();
        gm->set_enabled(false);
        auto& camObj = h.object("GameCamera");
        camObj.set_tag(engine::Camera::kMainCameraTag);
        camObj.transform().set_position({4, -6, -20});
        cam = &camObj.add_component_with<engine::Camera>([](engine::Camera& c) { c.orthographic_size = 10; });
        gen = &h.object("Generator").add_component_with<PuzzleGenerator_Runtime>([](PuzzleGenerator_Runtime& g) {
            g.subElement = TabShape();
            g.elementBaseSize = 40;
            // Four columns by three rows give the 12 pieces that the tests count.
            g.cols = 4;
            g.rows = 3;
            // A fixed clock keeps whatever the generator derives from the time the same on every
            // run.
            g.clockMillisecond = [] { return 321; };
        });
        gc = &h.object("GameController").add_component_with<GameController>([&](GameController& c) { c.gameCamera = cam; });
        auto& canvas = h.object("Canvas");
        canvas.add_component<engine::Canvas>();
        canvas.add_component<engine::RectTransform>();
        auto& shuffleObj = h.object("Shuffle", &canvas.transform());
        shuffle = &shuffleObj.add_component<engine::Button>();
        auto& messageObj = h.object("Message", &canvas.transform());
        message = &messageObj.add_component<engine::Label>();
        auto& overlayObj = h.object("Complete", &canvas.transform());
        overlay = &overlayObj;
        runtime = &h.object("Generation").add_component_with<RuntimeGeneration>([&](RuntimeGeneration& r) {
            r.puzzleGenerator = gen;
            r.gameController = gc;
            r.shuffleButton = shuffle;
            // With a picture at hand generation needs no download. Tests of loading set this to
            // null first, since the picture wins over the address.
            r.image = Picture("field");
        });
        screen = &h.object("Screen").add_component_with<GenerationScreen>([&](GenerationScreen& s) {
            s.gameController = gc;
            s.puzzleGenerator = gen;
            s.completeOverlay = overlay;
            s.messageLabel = message;
        });
        scene.end_load();
        h.frame();
    }
    // Waiting lets the requests finish, and the frame after it lets the game code receive their
    // results. Without both, checks after a download would run too early.
    void Deliver() {
        h.engine().system<engine::NetSystem>().wait_idle();
        h.frame();
    }
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = cam->world_to_screen_point(world);
        return {s.x, s.y};
    }
    // An object marked for destruction can still be among the children, so it is skipped.
    // Otherwise a background that is being replaced would be counted twice.
    int Backgrounds(const PuzzleController& p) const {
        int n = 0;
        for (engine::Transform* c : p.transform().children())
            n += c->object().compare_tag(PuzzleController::BackgroundTag) && !c->object().destroy_pending() ? 1 : 0;
        return n;
    }
    // Carries every piece by its cell's middle to its solved place.
    void DragEveryPieceHome() {
        // Reads the puzzle once, so the drag stays with the one that was current when it began.
        PuzzleController& p = *gc->puzzle;
        // A piece's position is the top left corner of its cell and y grows upwards, so the middle
        // is one unit right and one unit down.
        const Vector3 half{1, -1, 0};  // cells are 2 x 2 units
        // A piece that does not snap into place is found again in the next round. The guard ends
        // such a loop after 40 rounds, well above the 12 that are needed, and the caller's check
        // of the remaining pieces then fails.
        for (int guard = 0; p.remainingPieces() > 0 && guard < 40; ++guard) {
            int id = -1;
            for (std::size_t i = 0; i < p.pieces.size() && id < 0; ++i)
                if (!p.pieces[i].isEmbedded) id = static_cast<int>(i);
            if (id < 0) break;
            const PuzzlePiece& piece = p.pieces[static_cast<std::size_t>(id)];
            // The solved place is stored in the puzzle's own space, while the pointer needs world
            // coordinates.
            const Vector3 home = p.transform().transform_point(piece.startPosition);
            in.set_mouse_position(ScreenOf(piece.transform->position() + half));
            in.press();
            // The press gets a frame of its own at the piece's old place. Moving within the same
            // frame would make the press land on the target instead.
            h.frame();
            in.set_mouse_position(ScreenOf(home + half));
            h.frame();
            in.release();
            // Gives the released piece time to settle and be counted before the next one is
            // chosen.
            h.frames(12);
        }
    }

    // Declared before the harness, so the folder is still there while the scene is torn down.
    engine::TemporaryDataFolder data;
    engine::ServiceDoubles services;
    engine::testkit::Harness h;
    // Replaces the global input source. As a member it is set up before the constructor body runs,
    // so the scene is built with the scripted pointer already in place.
    engine::ScriptedInput& in = engine::input().use_source<engine::ScriptedInput>();
    GameManager* gm = nullptr;
    engine::Camera* cam = nullptr;
    PuzzleGenerator_Runtime* gen = nullptr;
    GameController* gc = nullptr;
    engine::Button* shuffle = nullptr;
    engine::Label* message = nullptr;
    engine::SceneObject* overlay = nullptr;
    RuntimeGeneration* runtime = nullptr;
    GenerationScreen* screen = nullptr;
};

}  // namespace

TEST_F(GenerationScene, SliderHandlersCutTheAmountAndTheGeneratorLimitsItOnlyWhenItGenerates) {
    auto& labels = h.object("Labels");
    runtime->cols = &labels.add_component<engine::Label>();
    // The fraction is cut, not rounded: 7.9 gives 7.
    runtime->SetCols(7.9f);
    EXPECT_EQ(gen->cols, 7);
    EXPECT_EQ(runtime->cols->text, "7");
    runtime->SetCols(40);
    EXPECT_EQ(gen->cols, 40);
    EXPECT_EQ(runtime->cols->text, "40");
    // The 40 is accepted as it is until now, and generating lowers it to 35. The label was written
    // by the slider handler and keeps showing 40.
    runtime->GeneratePuzzle();
    EXPECT_EQ(gen->cols, 35);
    EXPECT_EQ(runtime->cols->text, "40");
    // Without a generator the label still follows.
    runtime->puzzleGenerator = nullptr;
    runtime->SetCols(3.2f);
    EXPECT_EQ(runtime->cols->text, "3");
}

TEST_F(GenerationScene, AGeneratedPuzzleIsScatteredPlayedByThePointerAndCompletesOnTheScreen) {
    runtime->pathToImage = "file:///nowhere/else.png";  // the picture wins over the address
    runtime->GeneratePuzzle();
    ASSERT_TRUE(gc->puzzle);
    EXPECT_EQ(gc->puzzle->object().name(), "Puzzle_field_4x3");
    EXPECT_TRUE(gc->enabled());
    EXPECT_EQ(Backgrounds(*gc->puzzle), 1);
    EXPECT_EQ(gc->puzzle->remainingPieces(), 12);
    // Looks at each piece itself, in addition to the total reported by the puzzle.
    int scattered = 0;
    for (const PuzzlePiece& p : gc->puzzle->pieces) scattered += p.isEmbedded ? 0 : 1;
    EXPECT_EQ(scattered, 12) << "a fresh puzzle starts scattered";
    EXPECT_TRUE(gm->Equals(GameStatus::InGame));
    // Lets the scattering come to rest, because the drags start from where the pieces are at that
    // moment.
    h.frames(60);

    DragEveryPieceHome();
    ASSERT_EQ(gc->puzzle->remainingPieces(), 0);
    EXPECT_TRUE(gc->gameFinished);
    // Waits for the state with an upper limit on frames instead of a fixed number, so the check
    // does not depend on the exact length of the delay. The same holds for the overlay going away
    // again.
    ASSERT_TRUE(h.run_until([&] { return screen->OverlayShown(); }, 300));
    EXPECT_TRUE(gm->Equals(GameStatus::InGame)) << "the screen goes on without a result page";
    ASSERT_TRUE(h.run_until([&] { return !screen->OverlayShown(); }, 400));

    // A new generation starts a new play.
    runtime->GeneratePuzzle();
    EXPECT_FALSE(gc->gameFinished);
    EXPECT_EQ(gc->puzzle->remainingPieces(), 12);
}

// Progress of a ready-made puzzle saved at an earlier quit: the chooser hands it over
// without reading it, so it must be started here, or it counts as solved at once.
TEST_F(GenerationScene, AReadyMadePuzzleWithSavedPlacesStartsScatteredWithItsClockAtZero) {
    PuzzleController* entry = gen->CreatePuzzleFromImage(Picture("lake"));
    ASSERT_NE(entry, nullptr);
    const std::string name = entry->object().name();
    auto& prefs = engine::PreferenceStore::instance();
    prefs.set_string(name, "");
    prefs.set_string(name + "_Positions", "0/1/1/0|1/3/-2/0|");
    prefs.set_float(name + "_timer", -19);
    auto& clockObj = h.object("Clock", &h.scene().find("Canvas")->transform());
    // The scene has no clock display by default, so this test adds one to read the play time from.
    gc->elapsedTimeUI = &clockObj.add_component<engine::RichText>();
    auto& host = h.object("Chooser");
    host.set_active(false);  // wired by hand below
    ChoosePuzzleFromList& chooser = host.add_component_with<ChoosePuzzleFromList>([&](ChoosePuzzleFromList& c) {
        c.gameController = gc;
        c.puzzles = {{entry, nullptr}};
    });
    screen->chooser = &chooser;

    screen->ShowReadyMade(0);
    // The entry itself is played and not a copy of it, so the checks below can go on using
    // `entry`.
    ASSERT_EQ(gc->puzzle.get(), entry);
    h.frames(90);
    EXPECT_FALSE(gc->gameFinished);
    EXPECT_FALSE(screen->OverlayShown());
    EXPECT_EQ(entry->remainingPieces(), 12);
    int scattered = 0;
    for (const PuzzlePiece& p : entry->pieces) scattered += p.isEmbedded ? 0 : 1;
    EXPECT_EQ(scattered, 12);
    // The clock counts from the hand-over. Going on from the saved timer would not give one second
    // here.
    EXPECT_EQ(gc->elapsedTimeUI->text, "0:01");

    // The same entry again changes nothing: the play goes on.
    const Vector3 at = entry->pieces[0].transform->position();
    screen->ShowReadyMade(0);
    // Scattering again would have moved the first piece, so an unchanged position shows that the
    // play was not restarted.
    EXPECT_TRUE(Vector3::approximately(entry->pieces[0].transform->position(), at));
}

TEST_F(GenerationScene, EveryHandOverAddsAShuffleHandlerSoThreeGenerationsShuffleThreeTimes) {
    for (int i = 0; i < 3; ++i) {
        runtime->GeneratePuzzle();
        // Time for the previous puzzle to be removed, since the count of scene roots below expects
        // a single one.
        h.frames(30);
    }
    // The handlers of the earlier hand-overs stay on the button, so one press runs three of them.
    // Code that counts on one shuffle per press would have to remove the old handler first.
    EXPECT_EQ(shuffle->on_click.listener_count(), 3u);
    // Only the newest puzzle is left.
    int roots = 0;
    for (engine::Transform* t : h.scene().roots()) roots += t->object().get_component<PuzzleController>() ? 1 : 0;
    EXPECT_EQ(roots, 1);
    PuzzleController& p = *gc->puzzle;
    const Vector3 before = p.pieces[0].transform->position();
    shuffle->on_click.invoke();
    h.frames(60);
    // Shows that the newest puzzle moves although handlers from earlier generations run on the
    // same press.
    EXPECT_FALSE(Vector3::approximately(p.pieces[0].transform->position(), before));
}

TEST_F(GenerationScene, AFailedLoadIsToldOnTheScreenAndItsWaitingHandOverNeverRunsTwice) {
    // Without a picture the driver has to go to the address.
    runtime->image = nullptr;
    runtime->pathToImage = "file://" + (data.path() / "missing.png").string();
    engine::LogCapture log;
    runtime->GeneratePuzzle();
    Deliver();
    h.frames(3);
    EXPECT_TRUE(log.contains("Probably this is wrong external source: " + runtime->pathToImage));
    // No puzzle was handed over, so the play controller stays off until a generation succeeds.
    EXPECT_FALSE(gc->enabled());
    EXPECT_NE(message->text.find("could not be loaded"), std::string::npos) << message->text;

    runtime->image = Picture("field");
    runtime->GeneratePuzzle();
    h.frames(5);
    ASSERT_TRUE(gc->puzzle);
    // One background and one listener prove a single hand-over. If the one waiting from the failed
    // load had run too, both would be 2.
    EXPECT_EQ(Backgrounds(*gc->puzzle), 1);
    EXPECT_EQ(shuffle->on_click.listener_count(), 1u);
}

// Every way a picture from an address can fail is told on the screen, and the screen stays
// usable: the next generation from a picture plays, handed over once.
TEST_F(GenerationScene, EveryFailedPictureIsToldOnTheScreenAndTheNextGenerationPlays) {
    engine::testkit::LoopbackHttpServer server;
    // Serves the time-out case, which also gets a limit of 300 ms so that the test does not wait
    // for the normal one.
    engine::testkit::LoopbackHttpServer silent(true);
    const engine::PngEncodeResult png = engine::encode_png(Texture2D(300, 200, {10, 20, 30, 255}));
    ASSERT_TRUE(png.ok());
    const std::string bytes(png.bytes.begin(), png.bytes.end());
    server.serve("/picture.png", bytes);
    server.serve("/notes.png", "these are words, not pixels", "text/plain");
    struct Case {
        const char* what;
        std::string address;
        std::uint64_t maxBytes, maxPixels;
        long timeoutMs;
    };
    // The usual limits. Each case changes at most one of them, so the failure can be put down to
    // that cause.
    const engine::DownloadOptions normal;
    // The picture has 300 x 200 = 60000 pixels, and a limit of 300 x 199 = 59700 is just too small
    // for it. The text is served under a .png address, so the content decides and not the name.
    // Nothing is served at /gone.png.
    const std::vector<Case> cases = {
        {"not a PNG", server.address("/notes.png"), normal.max_bytes, normal.max_pixels, normal.timeout_ms},
        {"too many bytes", server.address("/picture.png"), 64, normal.max_pixels, normal.timeout_ms},
        {"too many pixels", server.address("/picture.png"), normal.max_bytes, 300 * 199, normal.timeout_ms},
        {"time-out", silent.address("/picture.png"), normal.max_bytes, normal.max_pixels, 300},
        {"unreachable", server.address("/gone.png"), normal.max_bytes, normal.max_pixels, normal.timeout_ms},
    };
    // Shuffle handlers add up over the whole loop, so the expected number is the count of
    // successful generations so far, from 1 to 5.
    std::size_t generations = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied so that the text checked below must come from this case and not from the one
        // before.
        message->text.clear();
        gen->downloadLimits.max_bytes = c.maxBytes;
        gen->downloadLimits.max_pixels = c.maxPixels;
        gen->downloadLimits.timeout_ms = c.timeoutMs;
        runtime->image = nullptr;
        runtime->pathToImage = c.address;
        // A new capture for each case, so an earlier case's warning cannot satisfy the check.
        engine::LogCapture log;
        runtime->GeneratePuzzle();
        Deliver();
        h.frames(2);
        EXPECT_TRUE(log.contains("Probably this is wrong external source: " + c.address));
        // Searching backwards from position 0 tests for a prefix. What follows it depends on the
        // kind of failure and is left open.
        EXPECT_EQ(message->text.rfind("Sorry, the picture could not be loaded: ", 0), 0u) << message->text;
        EXPECT_FALSE(gc->enabled());

        runtime->image = Picture("field");
        runtime->GeneratePuzzle();
        h.frames(3);
        ++generations;
        ASSERT_TRUE(gc->puzzle);
        EXPECT_TRUE(gc->enabled());
        EXPECT_EQ(Backgrounds(*gc->puzzle), 1);
        EXPECT_EQ(shuffle->on_click.listener_count(), generations) << "one hand-over per picture";
    }
    // The same limits let the picture through.
    gen->downloadLimits = {};
    runtime->image = nullptr;
    runtime->pathToImage = server.address("/picture.png");
    runtime->GeneratePuzzle();
    Deliver();
    h.frames(2);
    ASSERT_TRUE(gc->puzzle);
    // For a download the name comes from the address: /picture.png gives "picture".
    EXPECT_EQ(gc->puzzle->object().name(), "Puzzle_picture_4x3");
}

TEST_F(GenerationScene, TheListShowsSavedGeneratedPuzzlesInScanOrderAndAPressGeneratesThatSize) {
    auto& prefs = engine::PreferenceStore::instance();
    // Stored in another order than expected in the list, where 3x5 comes before 4x2. Puzzle_other
    // is left out because the loader is given just the meadow picture.
    for (const auto& [name, x, y] : {std::tuple{"Puzzle_meadow_4x2", 4, 2}, std::tuple{"Puzzle_meadow_3x5", 3, 5},
                                     std::tuple{"Puzzle_other_4x3", 4, 3}, std::tuple{"Puzzle_meadow_6x6", 6, 6}}) {
        if (std::string(name) != "Puzzle_meadow_6x6") prefs.set_string(name, "");  // no progress: not listed
        prefs.set_int(std::string(name) + "_X", x);
        prefs.set_int(std::string(name) + "_Y", y);
    }
    auto& canvas = *h.scene().find("Canvas");
    auto& panel = h.object("Panel", &canvas.transform());
    auto& panelRect = panel.add_component<engine::RectTransform>();
    auto& view = h.object("List", &canvas.transform());
    view.add_component<engine::RectTransform>().size_delta = {400, 300};
    auto& content = h.object("Content", &view.transform());
    auto& contentRect = content.add_component<engine::RectTransform>();
    engine::ScrollView& scroll = view.add_component_with<engine::ScrollView>([&](engine::ScrollView& s) { s.content = &contentRect; });
    auto& tmpl = h.object("Template", &canvas.transform());
    auto& tmplRect = tmpl.add_component<engine::RectTransform>();
    tmplRect.size_delta = {300, 100};
    tmpl.add_component<engine::Image>();
    tmpl.add_component<engine::Button>();
    // The caption is a child of the template, so the copied buttons are searched through their
    // children for the label.
    h.object("Caption", &tmpl.transform()).add_component<engine::RectTransform>();
    tmpl.transform().child(0).object().add_component<engine::Label>();
    // The template stays hidden, and the copies made from it have to be switched on, which is
    // checked below.
    tmpl.set_active(false);
    auto meadow = engine::Sprite::create(std::make_shared<Texture2D>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f}, 100);
    // The saved names are matched with this sprite name, so it has to equal the middle part of
    // "Puzzle_meadow_4x2".
    meadow->name = "meadow";

    LoadGeneratedPuzzles& list = h.object("Loader").add_component_with<LoadGeneratedPuzzles>([&](LoadGeneratedPuzzles& l) {
        l.generationUI = &panelRect;
        l.generationProcessor = runtime;
        l.buttonTemplate = &tmplRect;
        l.scroll = &scroll;
        l.sourceImages = {meadow};
    });
    // The loader fills the list and closes the panel in this frame, so nothing can be checked
    // before it.
    h.frame();
    EXPECT_FALSE(panel.active_self());
    ASSERT_EQ(content.transform().child_count(), 2);
    const char* labels[] = {"meadow 3x5", "meadow 4x2"};  // columns first, then rows
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& b = content.transform().child(i).object();
        EXPECT_EQ(b.name(), std::to_string(i));
        EXPECT_TRUE(b.active_self());
        EXPECT_EQ(b.get_component<engine::Image>()->sprite, meadow);
        EXPECT_EQ(b.get_component_in_children<engine::Label>()->text, labels[i]);
        // With a template height of 100 the first button lies at -110 and the second at -210.
        EXPECT_FLOAT_EQ(b.get_component<engine::RectTransform>()->anchored_position.y, -100 * (i + 1.1f));
    }
    ASSERT_EQ(list.LoadDatas().size(), 2u);

    // The loader has closed the panel already, so it is opened here to show that the press closes
    // it.
    panel.set_active(true);
    // Child 1 is "meadow 4x2". Buttons are named by their position in the list, and LoadGenerated
    // takes the same kind of text.
    content.transform().child(1).object().get_component<engine::Button>()->on_click.invoke();
    ASSERT_TRUE(gc->puzzle);
    // The entry's size, cut from the screen's own picture.
    EXPECT_EQ(gc->puzzle->object().name(), "Puzzle_field_4x2");
    EXPECT_FALSE(panel.active_self());
    EXPECT_FALSE(view.active_self());
    list.LoadGenerated("7");  // names no entry: nothing happens
    EXPECT_EQ(gc->puzzle->object().name(), "Puzzle_field_4x2");
}
