/*
 * Checks the message dialog and the puzzle chooser in small scenes built in code. The dialog tests
 * make their messages with a helper, let the fixture build the widgets and run the set-up frame,
 * then step through the messages by calls, frames or a scripted release. What is showing is read
 * from the current message number, the label, the picture and the time scale. The chooser test
 * runs no frames and checks which puzzle the GameController holds after each switch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "game/puzzle/play/ChoosePuzzleFromList.hpp"
#include "game/puzzle/play/SimpleDialog.hpp"
#include "tests/game/puzzle/play/PlayTestSupport.hpp"

namespace {

using Message = SimpleDialog::DialogMessage;

// A delay of -1 waits for the player, 0 moves on without waiting, and a positive one is a time.
// With a list given, the message adds its text there when it shows. The text is copied first, so
// the list gets it as written here and not as wrapped later. The list must outlive every showing
// of the message.
Message Msg(std::string text, float delay, std::vector<std::string>* shown = nullptr, std::int32_t character = 0) {
    Message m;
    m.text = std::move(text);
    m.delay = delay;
    m.characterId = character;
    if (shown) {
        const std::string id = m.text;
        m.startAction.add_listener([shown, id] { shown->push_back(id); });
    }
    return m;
}

class DialogScene : public ::testing::Test {
protected:
    // Each call builds a new set of widgets and points the members at them, so after a second call
    // window, text, picture and button belong to the newer dialog. Older objects stay in the scene
    // unless a test destroys them.
    SimpleDialog& Dialog(std::vector<Message> messages, bool pause, bool withButton = true, std::int32_t limit = 0) {
        window = &h.object("Window");
        window->add_component<engine::CanvasGroup>();
        text = &h.object("Text", &window->transform()).add_component<engine::Label>();
        picture = &h.object("Speaker", &window->transform()).add_component<engine::Image>();
        // Not a child of the window, so hiding the window does not hide it; the tests check its
        // own active flag. Without a button the dialog advances on a release.
        button = withButton ? &h.object("Next").add_component<engine::Button>() : nullptr;
        // The fields are filled in the callback, before the frame whose set-up wraps the texts and
        // shows the first message.
        auto& d = h.object("Dialog").add_component_with<SimpleDialog>([&](SimpleDialog& s) {
            s.messageWindow = window;
            s.messageText = text;
            s.messageCharacter = picture;
            s.nextButton = button;
            s.pauseGame = pause;
            s.lineLengthLimit = limit;
            s.messages = std::move(messages);
        });
        h.frame();  // the set-up runs before the first frame
        return d;
    }
    engine::testkit::Harness h;
    engine::ScriptedInput& in = engine::input().use_source<engine::ScriptedInput>();
    engine::SceneObject* window = nullptr;
    engine::Label* text = nullptr;
    engine::Image* picture = nullptr;
    engine::Button* button = nullptr;
};

}  // namespace

// Text of exactly the limit gets no break, so there is no empty last line. A limit of 0 turns the
// wrap off, and a <br> still becomes a line break.
TEST_F(DialogScene, TheHardWrapCutsEveryLineAtTheLimit) {
    struct Case {
        std::string in;
        std::int32_t limit;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"abcdefghijkl", 5, "abcde\nfghij\nkl"},
        {"abcde", 5, "abcde"},
        {"abcdef", 5, "abcde\nf"},
        {"abcdefghijkl<br>mn", 0, "abcdefghijkl\nmn"},
    };
    for (const Case& c : cases) {
        SimpleDialog& d = Dialog({Msg(c.in, -1)}, false, true, c.limit);
        EXPECT_EQ(d.messages[0].text, c.out) << c.in << " at " << c.limit;
        EXPECT_EQ(text->text, c.out);
        // Only the dialog's own object goes; the next case builds new widgets and reads those.
        h.scene().destroy(d.object());
        h.frame();
    }
}

TEST_F(DialogScene, UnderPauseAZeroDelayIsPassedOverInTheSameCallAndAllZerosCloseAtOnce) {
    std::vector<std::string> shown;
    SimpleDialog& d = Dialog({Msg("a", -1, &shown), Msg("b", 0, &shown), Msg("c", -1, &shown)}, true);
    EXPECT_EQ(d.currentMessage, 0);
    EXPECT_FLOAT_EQ(h.time().time_scale(), 0);
    // No frame runs before the checks. b still fires its start action on the way, which is why the
    // list holds all three texts.
    d.NextMessage();
    EXPECT_EQ(d.currentMessage, 2) << "b showed and passed over";
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(text->text, "c");

    // Both messages are passed over during the set-up, so the dialog is already closed when the
    // helper returns, and the time scale is back at 1.
    SimpleDialog& zeros = Dialog({Msg("x", 0), Msg("y", 0)}, true);
    EXPECT_TRUE(zeros.IsClosed());
    EXPECT_FALSE(window->active_self());
    EXPECT_FALSE(button->object().active_self());
    EXPECT_FLOAT_EQ(h.time().time_scale(), 1);
}

TEST_F(DialogScene, WithoutPauseAZeroDelayAdvancesNextFrameAndMinusOneWaitsForTheButtonOrARelease) {
    SimpleDialog& d = Dialog({Msg("a", 0), Msg("b", -1), Msg("c", -1)}, false);
    EXPECT_EQ(d.currentMessage, 0);
    h.frame();
    EXPECT_EQ(d.currentMessage, 1);
    h.frames(100);
    EXPECT_EQ(d.currentMessage, 1);
    in.press();
    h.frame();
    in.release();
    h.frame();
    EXPECT_EQ(d.currentMessage, 1) << "a release does not advance while there is a button";
    d.NextMessage();
    EXPECT_EQ(d.currentMessage, 2);

    // The same press and release as above, now with no button, moves on by one message.
    SimpleDialog& bare = Dialog({Msg("a", -1), Msg("b", -1)}, false, false);
    in.press();
    h.frame();
    in.release();
    h.frame();
    EXPECT_EQ(bare.currentMessage, 1);
}

TEST_F(DialogScene, OutOfRangeIdsAndAMissingAnimationAreSkipped) {
    auto first = engine::Sprite::create(std::make_shared<engine::Texture2D>(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f}, 100);
    std::vector<Message> messages;
    messages.push_back(Msg("a", -1, nullptr, 0));
    messages.push_back(Msg("b", -1, nullptr, -1));
    messages.push_back(Msg("c", 1, nullptr, 5));
    SimpleDialog& d = Dialog(std::move(messages), true);  // paused, and no animation on the window
    // Filled after the set-up, so message 0 is shown again to put its picture on. With one entry
    // only id 0 is valid; -1 and 5 both lie outside.
    d.characters = {first};
    d.GoToMessage(0);
    EXPECT_EQ(picture->sprite, first);
    d.NextMessage();
    EXPECT_EQ(picture->sprite, first) << "a negative id keeps the picture";
    // This message has a delay of 1 while the game is paused and the window has no animation;
    // showing it must still work and keep the picture.
    d.NextMessage();
    EXPECT_EQ(picture->sprite, first);
    d.GoToMessage(-1);
    EXPECT_EQ(d.currentMessage, 2) << "below 0 is ignored";
}

TEST(ChoosePuzzle, OnEnablingItStartsTheActiveEntryOnceAndSkipsIdsOutOfTheList) {
    engine::TemporaryDataFolder data;
    engine::testkit::Harness h;
    auto& camObj = h.object("Camera");
    camObj.set_tag(engine::Camera::kMainCameraTag);
    camObj.add_component<engine::Camera>();
    std::vector<play_test::TestPuzzle> entries;
    for (int i = 0; i < 3; ++i) {
        entries.push_back(play_test::TestPuzzle::Build(h.scene(), "Entry" + std::to_string(i), 2, 1));
        // Prepared first and hidden afterwards, so an entry seen active later was switched on by
        // the chooser.
        entries.back().controller->Prepare();
        entries.back().root->set_active(false);
    }
    auto& host = h.object("Chooser");
    GameController& gc = host.add_component<GameController>();
    engine::LogCapture log;
    // The chooser starts its entry while it is being added, with no frame in between. Its
    // gameController is left unset on purpose: it logs that and takes the one on its own object.
    ChoosePuzzleFromList& chooser = host.add_component_with<ChoosePuzzleFromList>([&](ChoosePuzzleFromList& c) {
        c.activePuzzle = 2;
        for (auto& e : entries) c.puzzles.push_back({e.controller, e.background});
    });
    EXPECT_TRUE(log.contains("There's no <i>GameController</i> assigned to <b>ChoosePuzzle</b> component"));
    EXPECT_EQ(chooser.gameController.get(), &gc);
    EXPECT_EQ(gc.puzzle.get(), entries[2].controller);
    EXPECT_TRUE(entries[2].root->active_self());
    EXPECT_FALSE(entries[0].root->active_self());
    // It switches itself off once the entry has started; the SwitchPuzzle calls below work on the
    // disabled component.
    EXPECT_FALSE(chooser.enabled());
    EXPECT_TRUE(gc.enabled());

    chooser.SwitchPuzzle(0);
    EXPECT_EQ(gc.puzzle.get(), entries[0].controller);
    EXPECT_FALSE(entries[2].root->active_self());

    // The list has ids 0 to 2, so 3 is just past the end: it is logged and puzzle 0 stays.
    chooser.SwitchPuzzle(3);
    EXPECT_TRUE(log.contains("Saved puzzle number is out of <i>Puzzles list</i> in <b>ChoosePuzzle</b> component"));
    EXPECT_EQ(gc.puzzle.get(), entries[0].controller);
    chooser.activePuzzle = -4;  // both outside: nothing to start
    chooser.SwitchPuzzle(9);
    EXPECT_EQ(gc.puzzle.get(), entries[0].controller);
    EXPECT_TRUE(gc.enabled());
}
