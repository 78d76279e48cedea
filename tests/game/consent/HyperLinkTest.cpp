/*
 * Taps and clicks on the consent dialog's main text and checks where each link id ends up: in the
 * browser, recorded in opened, or with the onClick listeners, recorded in clicked. The pointer
 * goes through the real UI events, so the dialog must be shown and at rest before a position on
 * the text is worked out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/GameSettings.hpp"
#include "tests/game/consent/PopupScene.hpp"

using consent_test::PopupScene;

namespace {

// The dialog shown and at rest, ready to be tapped.
void ShowDialog(PopupScene& s) {
    s.Build();
    s.popup->ShowIfNeeded();
    // The show animation needs four frames at this step, so the text is at its final scale and
    // place.
    s.h.frames(6);
}

TEST(HyperLink, TappingThePolicyWordsOpensThePolicyPageAndLeavesTheDialogAsItIs) {
    for (const bool byFinger : {false, true}) {
        SCOPED_TRACE(byFinger ? "finger" : "mouse");
        PopupScene s;
        ShowDialog(s);
        const engine::Vector2 onLink = PopupScene::LinkPoint(*s.mainText);
        // LinkPoint gives (-1, -1) when the text has no such link.
        ASSERT_GE(onLink.x, 0);
        if (byFinger) s.Tap(onLink);
        else s.Click(onLink);
        EXPECT_EQ(s.opened, (std::vector<std::string>{std::string(GameSettings::PrivacyPolicyUrl)}));
        EXPECT_TRUE(s.clicked.empty());
        EXPECT_FALSE(s.popup->IsAgreed());
        EXPECT_EQ(s.Scale(), 1.0f);
        EXPECT_TRUE(s.group->interactable);

        // Elsewhere in the text: nothing.
        s.opened.clear();
        const engine::Vector2 offLink = PopupScene::FirstCharacterPoint(*s.mainText);
        if (byFinger) s.Tap(offLink);
        else s.Click(offLink);
        EXPECT_TRUE(s.opened.empty());
        EXPECT_TRUE(s.clicked.empty());
    }
}

// Both lists empty means that the id reaches neither the browser nor the listeners.
struct LinkCase {
    std::string id;
    std::vector<std::string> opened;
    std::vector<std::string> clicked;
};

TEST(HyperLink, WebAddressesOpenInTheBrowserAndEveryOtherIdGoesToTheListeners) {
    // The prefix is matched by case, so "Https" goes to the listeners, while an address with a
    // space in it goes nowhere.
    const std::vector<LinkCase> cases = {
        {"https://host.example/page?a=b", {"https://host.example/page?a=b"}, {}},
        {"http://plain.example/", {"http://plain.example/"}, {}},
        {"licences", {}, {"licences"}},
        {"mailto:someone@example.com", {}, {"mailto:someone@example.com"}},
        {"Https://capital.example/", {}, {"Https://capital.example/"}},
        // Begins with "http" but is no web address: the browser is not started for it.
        {"httpfake", {}, {}},
        {"http://host.example/a b", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        PopupScene s;
        ShowDialog(s);
        engine::LogCapture log;
        // Replaced only after the dialog has set its own text, which would otherwise overwrite
        // this one.
        s.mainText->text = "Read <link=\"" + c.id + "\">this link</link> first.";
        s.Click(PopupScene::LinkPoint(*s.mainText));
        EXPECT_EQ(s.opened, c.opened);
        EXPECT_EQ(s.clicked, c.clicked);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
    }
}

TEST(HyperLink, APressThatSlidesOffTheTextIsNoTap) {
    PopupScene s;
    ShowDialog(s);
    s.input->set_mouse_position(PopupScene::LinkPoint(*s.mainText));
    s.input->press();
    // This frame lets the press land on the link before the pointer moves away.
    s.h.frame();
    // Near the corner of the screen, outside the text and the panel.
    s.input->set_mouse_position({10, 10});
    s.input->release();
    s.h.frames(2);
    EXPECT_TRUE(s.opened.empty());
    EXPECT_TRUE(s.clicked.empty());
}

}  // namespace
