/*
 * Runs the consent popup in a complete dialog scene and checks its life from launch to agreement.
 * Build leaves the dialog hidden with its texts set, ShowIfNeeded starts the animation unless a
 * stored 1 says the player has agreed, and a click on the button stores the agreement and hides
 * the dialog again. Stored values, a missing data folder, languages and touches on a hidden dialog
 * are covered as well. The tests share global state, such as the preference store and the data
 * folder, so the order of set-up matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/preference_store.hpp"
#include "game/GameSettings.hpp"
#include "tests/game/consent/PopupScene.hpp"

using consent_test::kPanelAlphaFromScene;
using consent_test::PopupScene;

namespace {

constexpr const char* kKey = "PrivacyAgreement";

void ExpectHidden(const PopupScene& s) {
    EXPECT_EQ(s.panel->transform().local_scale(), (engine::Vector3{0, 0, 0}));
    EXPECT_FALSE(s.group->interactable);
    EXPECT_FALSE(s.group->blocks_raycasts);
    EXPECT_FALSE(s.background->raycast_target);
    EXPECT_EQ(s.background->color, (engine::Color{0, 0, 0, 0}));
    EXPECT_TRUE(s.canvas->enabled());  // hidden by scale and switches only
}

struct StoredCase {
    const char* what;
    // Left empty when rawFile is set; it is called only in the other case, as calling an empty
    // std::function throws.
    std::function<void(engine::PreferenceStore&)> store;  // what is on disk before the launch
    const char* rawFile;                                 // or the file's bytes as they are
    bool agreed;
};

// Only the integer 1 counts: other integers, a float 1.0, the text "1" and JSON cut off before its
// closing brace all lead to the question being asked.
TEST(Popup, OnlyAStoredOneCountsAsAgreedAndAgreeingStoresOneAtOnce) {
    const std::vector<StoredCase> cases = {
        {"absent", [](engine::PreferenceStore&) {}, nullptr, false},
        {"1", [](engine::PreferenceStore& p) { p.set_int(kKey, 1); }, nullptr, true},
        {"2", [](engine::PreferenceStore& p) { p.set_int(kKey, 2); }, nullptr, false},
        {"0", [](engine::PreferenceStore& p) { p.set_int(kKey, 0); }, nullptr, false},
        {"-1", [](engine::PreferenceStore& p) { p.set_int(kKey, -1); }, nullptr, false},
        {"the float 1.0", [](engine::PreferenceStore& p) { p.set_float(kKey, 1.0f); }, nullptr, false},
        {"the text \"1\"", [](engine::PreferenceStore& p) { p.set_string(kKey, "1"); }, nullptr, false},
        {"an unreadable file", nullptr, "{\"PrivacyAgreement\": 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PopupScene s;
        engine::LogCapture log;
        const std::filesystem::path file = s.data / "preferences.json";
        if (c.rawFile) {
            std::ofstream(file) << c.rawFile;
        } else {
            // A separate store writes the file, so the value reaches the popup by way of the disk
            // alone.
            engine::PreferenceStore before(file);
            c.store(before);
            ASSERT_TRUE(before.save());
        }
        // Opened before Build, so the shared store holds this case's file and not what an earlier
        // case left in it.
        engine::PreferenceStore::instance().open(file);  // as a fresh launch reads it
        s.Build();

        ExpectHidden(s);
        EXPECT_EQ(s.popup->IsAgreed(), c.agreed);
        s.popup->ShowIfNeeded();
        s.h.frames(6);  // the show animation is over
        if (c.agreed) {
            // Nothing set, nothing listened to, nothing shown.
            EXPECT_EQ(s.mainText->text, PopupScene::kSceneText);
            EXPECT_EQ(s.subText->text, PopupScene::kSceneText);
            EXPECT_EQ(s.buttonLabel->text, PopupScene::kSceneText);
            EXPECT_EQ(s.button->on_click.listener_count(), 0u);
            ExpectHidden(s);
            continue;
        }
        EXPECT_NE(s.mainText->text, PopupScene::kSceneText);
        // A single listener, so one click agrees once.
        EXPECT_EQ(s.button->on_click.listener_count(), 1u);
        EXPECT_EQ(s.Scale(), 1.0f);
        EXPECT_TRUE(s.group->interactable);
        EXPECT_TRUE(s.background->raycast_target);

        s.Click(PopupScene::ButtonPoint());
        EXPECT_TRUE(s.popup->IsAgreed());
        ExpectHidden(s);
        EXPECT_EQ(s.group->alpha, 1.0f);  // hiding leaves the alpha alone
        // Written through to the file at once, not at quit.
        EXPECT_FALSE(engine::PreferenceStore::instance().has_unsaved_changes());
        // A second store reads the file afresh, and the fallback of -100 keeps a missing key from
        // passing as 1.
        const engine::PreferenceStore onDisk(file);
        EXPECT_EQ(onDisk.get_int(kKey, -100), 1);
        // The capture was in place before the file was opened, so even the unreadable file has to
        // load without a warning.
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
    }
}

TEST(Popup, WithoutADataFolderItAsksAndTheAgreementStillLetsThePlayerIn) {
    PopupScene s;
    // The folder is global state, so the old value is kept and put back at the end. The checks in
    // between go on after a failure, where an ASSERT would leave early and skip the restore.
    const auto previous = engine::detail::exchange_data_folder(std::nullopt);
    engine::LogCapture log;
    s.Build();
    EXPECT_FALSE(s.popup->IsAgreed());
    s.popup->ShowIfNeeded();
    s.h.frames(6);
    s.Click(PopupScene::ButtonPoint());
    // Nothing could be written, so this answer comes from memory and holds for the running game.
    EXPECT_TRUE(s.popup->IsAgreed());
    ExpectHidden(s);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 2u);  // not readable, not stored
    engine::detail::exchange_data_folder(previous);
}

struct LanguageCase {
    engine::SystemLanguage language;
    const char* what;
    std::string mainText;
    std::string subText;
    std::string buttonLabel;
};

TEST(Popup, TextsAreJapaneseOnAJapaneseSystemAndEnglishOnEveryOther) {
    const std::string product(GameSettings::ProductName);
    const std::string url(GameSettings::PrivacyPolicyUrl);
    const std::string ja = "\"" + product + "\"を使用する為には<link=\"" + url +
                           "\"><color=#2F80ED><u>プライバシーポリシー</u></color></link>"
                           "への同意が必要になります。ご確認をお願い致します。";
    const std::string en = "To use \"" + product + "\" you must agree to our <link=\"" + url +
                           "\"><color=#2F80ED><u>privacy policy</u></color></link>.";
    const std::string enSub = "Please press \"Continue\" to agree and start using our app.";
    const std::vector<LanguageCase> cases = {
        {engine::SystemLanguage::Japanese, "Japanese", ja, "\"次へ\"をクリックし同意をすると本アプリをご利用頂けます。", "次へ"},
        {engine::SystemLanguage::English, "English", en, enSub, "Continue"},
        {engine::SystemLanguage::Other, "French and every other", en, enSub, "Continue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The language is set as the scene is constructed, before Build creates the popup that
        // picks its texts by it.
        PopupScene s(c.language);
        s.Build();
        EXPECT_EQ(s.mainText->text, c.mainText);
        EXPECT_EQ(s.subText->text, c.subText);
        EXPECT_EQ(s.buttonLabel->text, c.buttonLabel);
        // The underlined words are one link whose id is the policy address.
        EXPECT_EQ(s.mainText->layout().links(), (std::vector<std::string>{url}));
    }
}

// Reads the dialog in each frame's late step, before the end-of-frame routines.
struct LateProbe : engine::Component {
    const PopupScene* s = nullptr;
    // One entry per frame: scale, alpha of the panel, alpha of the background.
    std::vector<std::array<float, 3>> seen;
    void on_late_update() override {
        seen.push_back({s->Scale(), s->group->alpha, s->background->color.a});
    }
};

// Each step takes 2 x 1/32 = 0.0625 off the scale: 1.2, 1.1375, 1.075, 1.0125, and then 0.95,
// which is held at 1. In the table the alpha is 2 minus the scale and the overlay is 0.8 times the
// alpha, so a scale of 1.075 goes with 0.925 and 0.74.
TEST(Popup, ShowAnimationShrinksFromOnePointTwoAtTwoUnitsASecondWhileTheDialogFadesIn) {
    PopupScene s;
    s.Build();
    // Added before the first frame runs, so seen[0] belongs to frame 1.
    auto& probe = s.h.object("Probe").add_component<LateProbe>();
    probe.s = &s;
    s.popup->ShowIfNeeded();
    // The first step runs inside the call; the rest wait for the end of the frame.
    EXPECT_FLOAT_EQ(s.Scale(), 1.2f);
    EXPECT_EQ(s.group->alpha, kPanelAlphaFromScene);
    EXPECT_EQ(s.background->color, (engine::Color{0, 0, 0, 0}));
    EXPECT_TRUE(s.group->interactable);
    EXPECT_TRUE(s.group->blocks_raycasts);
    EXPECT_TRUE(s.background->raycast_target);

    struct Row {
        float scale, alpha, overlay;
    };
    // 1/32 s per frame: the scale drops by 1/16 each frame and stops at 1.
    const std::vector<Row> afterFrame = {
        {1.1375f, 0.8625f, 0.69f}, {1.075f, 0.925f, 0.74f}, {1.0125f, 0.9875f, 0.79f},
        {1.0f, 1.0f, 0.8f},        {1.0f, 1.0f, 0.8f},
    };
    // The fifth row repeats the fourth, to show that the values stay put once the animation has
    // ended.
    for (std::size_t i = 0; i < afterFrame.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        s.h.frame();
        const auto scale = s.panel->transform().local_scale();
        EXPECT_NEAR(scale.x, afterFrame[i].scale, 1e-5f);
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.x, scale.z);
        EXPECT_NEAR(s.group->alpha, afterFrame[i].alpha, 1e-5f);
        EXPECT_NEAR(s.background->color.a, afterFrame[i].overlay, 1e-5f);
        EXPECT_EQ(s.background->color.r + s.background->color.g + s.background->color.b, 0.0f);
    }
    EXPECT_EQ(s.panel->transform().local_scale(), (engine::Vector3{1, 1, 1}));
    // Until the end of the first frame the alpha and the overlay keep their earlier values.
    ASSERT_GE(probe.seen.size(), 2u);
    // The late update of frame 1 still sees the values set inside the call; the step made at the
    // end of that frame first shows in seen[1].
    EXPECT_FLOAT_EQ(probe.seen[0][0], 1.2f);
    EXPECT_EQ(probe.seen[0][1], kPanelAlphaFromScene);
    EXPECT_EQ(probe.seen[0][2], 0.0f);
    EXPECT_NEAR(probe.seen[1][0], 1.1375f, 1e-5f);
}

TEST(Popup, AgreeingDuringTheShowAnimationStopsItSoTheDialogStaysHidden) {
    PopupScene s;
    s.Build();
    s.popup->ShowIfNeeded();
    // The animation needs four frames, so the click in frame 2 arrives while it is still running.
    s.Click(PopupScene::ButtonPoint());  // down in frame 1, up and click in frame 2
    ASSERT_TRUE(s.popup->IsAgreed());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // Checked in each frame, because one leftover animation step would set the scale and the
        // alphas again.
        ExpectHidden(s);
        s.h.frame();
    }
    // Nothing of the dialog is left to catch a touch meant for the game.
    EXPECT_EQ(engine::UiEventSystem::get().raycast({450, 800}), nullptr);
    EXPECT_EQ(engine::UiEventSystem::get().raycast(PopupScene::ButtonPoint()), nullptr);
}

TEST(Popup, ADialogNotYetShownLetsTouchesThroughAndCannotBeAgreedTo) {
    PopupScene s;
    s.Build();
    // The button's listener is not enough to agree: with the group not interactable and not
    // blocking raycasts, the click never reaches it.
    s.Click(PopupScene::ButtonPoint());
    s.Click({450, 800});
    EXPECT_FALSE(s.popup->IsAgreed());
    EXPECT_EQ(engine::UiEventSystem::get().raycast(PopupScene::ButtonPoint()), nullptr);
    ExpectHidden(s);
}

TEST(Popup, TheInstanceIsThePopupOfTheScene) {
    PopupScene s;
    s.Build();
    EXPECT_EQ(PrivacyAgreement::Popup::Instance(), s.popup);
}

}  // namespace
