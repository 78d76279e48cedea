/*
 * Steps an index through a message list, filling in the window's picture and text and firing an
 * action at each step. on_start prepares the texts once and shows the first message; after that
 * on_update, or a caller of NextMessage or GoToMessage, moves on. An index at or past the message
 * count means the dialog is closed, and running off the end or skipping leads there.
 */
#include "game/puzzle/play/SimpleDialog.hpp"

#include "engine/app/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"

namespace {
float Now() { return engine::time().time(); }
}  // namespace

void SimpleDialog::Show(engine::SceneObject* o, bool shown) {
    if (o) o->set_active(shown);
}

void SimpleDialog::on_start() {
    // The wrap counts the break it inserts as a character.
    lineLengthLimit += 1;
    for (DialogMessage& m : messages) {
        std::string& t = m.text;
        for (std::size_t at = t.find("<br>"); at != std::string::npos; at = t.find("<br>", at + 1)) t.replace(at, 4, "\n");
        // A limit of 0 arrives here as 1 and must be kept out: each insertion would lengthen the
        // text as fast as j advances, and the loop would never end.
        if (lineLengthLimit >= 2) {
            const auto limit = static_cast<std::size_t>(lineLengthLimit);
            // The size is read again each round because the text grows. With a limit of 3, now 4,
            // "abcdefg" gets breaks at indexes 3 and 7: "abc", "def", "g".
            for (std::size_t j = 1; j <= t.size() / limit; ++j) t.insert(limit * j - 1, 1, '\n');
        }
    }
    anim = messageWindow ? messageWindow->get_component<engine::Animation>() : nullptr;
    if (anim) {
        if (defaultAnimation)
            anim->clip = defaultAnimation;
        else if (anim->clip)
            defaultAnimation = anim->clip;
    }
    Show(messageWindow.get(), true);
    if (nextButton) Show(&nextButton->object(), true);
    Show(backgroundPanel.get(), true);
    if (pauseGame) engine::time().set_time_scale(0);
    NextMessage();
}

void SimpleDialog::NextMessage() {
    for (;;) {
        ++currentMessage;
        Show(messageWindow.get(), false);
        if (currentMessage >= MessageCount()) {
            SkipDialog();
            return;
        }
        const auto index = static_cast<std::size_t>(currentMessage);
        const DialogMessage& m = messages[index];
        if (anim && invertedAnimation) {
            if (m.inverted)
                anim->clip = invertedAnimation;
            else if (currentMessage >= 1 && messages[index - 1].inverted && defaultAnimation)
                anim->clip = defaultAnimation;
        }
        // A negative id names no picture: the last one stays.
        if (!characters.empty() && m.characterId >= 0 && m.characterId < static_cast<std::int32_t>(characters.size()) &&
            messageCharacter)
            messageCharacter->sprite = characters[static_cast<std::size_t>(m.characterId)];
        if (messageText) messageText->text = m.text;
        timeToNextMessage = Now() + m.delay;
        Show(messageWindow.get(), true);  // plays its animation afresh
        const float delay = m.delay;
        m.startAction.invoke();
        if (!pauseGame) return;
        // Paused, the clip would never move: show its end pose.
        if (anim) anim->set_state_time(1);
        // Under pauseGame on_update runs no timer, so zero delays are passed here: delays 0, 0, 5
        // stop at the third message with all three actions fired.
        if (delay != 0) return;
    }
}

void SimpleDialog::GoToMessage(std::int32_t id) {
    if (id < 0) return;
    // NextMessage adds the one back; an id past the end closes the dialog.
    currentMessage = id - 1;
    NextMessage();
}

void SimpleDialog::SkipDialog() {
    currentMessage = MessageCount();
    Show(messageWindow.get(), false);
    if (nextButton) Show(&nextButton->object(), false);
    Show(backgroundPanel.get(), false);
    engine::time().set_time_scale(1);
}

void SimpleDialog::on_update() {
    if (IsClosed() || currentMessage < 0) return;
    if (!nextButton && engine::input().pointer_up()) {
        NextMessage();
        // Returning keeps a release and an elapsed delay from advancing two messages in one
        // update.
        return;
    }
    if (pauseGame) return;
    if (messages[static_cast<std::size_t>(currentMessage)].delay <= -1) return;
    if (timeToNextMessage < Now()) NextMessage();
}
