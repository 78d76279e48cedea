/*
 * Prepares the consent dialog at creation and later shows, hides and answers it. on_create hides
 * it, reads the stored answer and, only when there is none, fills the texts and wires the button.
 * ShowIfNeeded turns input on and starts the animation; pressing the button records the agreement
 * and hides everything again. The steps share isAgreed, which is set by the store check or the
 * button and is not set back to false here.
 */
#include "game/consent/Popup.hpp"

#include <algorithm>
#include <string>

#include "engine/app/application.hpp"
#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/preference_store.hpp"

namespace PrivacyAgreement {

namespace {

struct Texts {
    std::string_view mainTemplate;
    std::string_view sub;
    std::string_view nextButton;
};

constexpr Texts JapaneseTexts{
    "\"{0}\"を使用する為には<link=\"{1}\"><color=#2F80ED><u>プライバシーポリシー</u></color></link>"
    "への同意が必要になります。ご確認をお願い致します。",
    "\"次へ\"をクリックし同意をすると本アプリをご利用頂けます。",
    "次へ",
};

constexpr Texts EnglishTexts{
    "To use \"{0}\" you must agree to our <link=\"{1}\"><color=#2F80ED><u>privacy policy</u></color></link>.",
    "Please press \"Continue\" to agree and start using our app.",
    "Continue",
};

// Fills {0} and {1} in one pass, so braces inside the arguments stay as they are.
std::string FormatTemplate(std::string_view format, std::string_view arg0, std::string_view arg1) {
    std::string out;
    out.reserve(format.size() + arg0.size() + arg1.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        // The bound keeps both look-aheads inside the view, so a cut-off "{0" at the end is copied
        // as plain text.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            (format[i + 1] == '0' || format[i + 1] == '1')) {
            out += format[i + 1] == '0' ? arg0 : arg1;
            // With the loop's ++i this steps over all three characters of a placeholder: one found
            // at i = 4 makes 7 the next index read.
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace

void Popup::on_create() {
    if (!background || !canvasGroup || !mainText || !subText || !nextButtonLabel || !nextButton || !privacyPolicyView)
        engine::Log::warning("<b>Popup</b>: a scene reference of the privacy dialog is missing", this);
    if (privacyPolicyView) privacyPolicyView->set_enabled(true);
    // Hiding comes before the store is read, so the dialog starts invisible whether or not the
    // player has agreed.
    Hide();
    CheckAgreement();
    if (isAgreed) return;
    SetText();
    if (nextButton) {
        // The listener tests its Ref at click time, so a popup destroyed by then is not touched.
        nextButton->on_click.add_listener([self = engine::Ref<Popup>(this)] {
            if (Popup* popup = self.get()) {
                popup->SetAgreement();
                popup->Hide();
            }
        });
    }
}

void Popup::ShowIfNeeded() {
    if (isAgreed) return;
    if (canvasGroup) {
        canvasGroup->interactable = true;
        canvasGroup->blocks_raycasts = true;
    }
    if (background) background->raycast_target = true;
    // A second request restarts the animation instead of running two at once.
    stop_routine(_showAnimation);
    _showAnimation = start_routine(ShowAnimation());
}

void Popup::Hide() {
    // A show animation still running would draw the dialog again over the game.
    stop_routine(_showAnimation);
    _showAnimation = {};
    if (background) background->raycast_target = false;
    if (canvasGroup) {
        canvasGroup->interactable = false;
        canvasGroup->blocks_raycasts = false;
        // Zero scale is what takes the panel off the screen, as its canvas stays enabled;
        // ShowAnimation sets the scale again.
        canvasGroup->transform().set_local_scale({0, 0, 0});
    }
    if (background) background->color = engine::Color{0, 0, 0, 0};
}

void Popup::CheckAgreement() {
    // An unreadable store counts as not agreed; only the exact integer 1 is an agreement.
    try {
        if (engine::PreferenceStore::instance().get_int(AgreementKey, 0) == 1) isAgreed = true;
    } catch (const engine::StorageError& e) {
        engine::Log::warning(std::string("<b>Popup</b>: the stored agreement cannot be read: ") + e.what(), this);
    }
}

void Popup::SetAgreement() {
    // Set before the store is touched, so a StorageError loses only the saved answer and
    // IsAgreed() still turns true.
    isAgreed = true;
    try {
        auto& store = engine::PreferenceStore::instance();
        store.set_int(AgreementKey, 1);
        store.save();  // a failed write is logged by the store; the player goes on this session
    } catch (const engine::StorageError& e) {
        engine::Log::warning(std::string("<b>Popup</b>: the agreement cannot be stored: ") + e.what(), this);
    }
}

void Popup::SetText() {
    const Texts& texts =
        engine::Application::system_language() == engine::SystemLanguage::Japanese ? JapaneseTexts : EnglishTexts;
    if (mainText) mainText->text = FormatTemplate(texts.mainTemplate, GameSettings::ProductName, URL);
    if (subText) subText->text = std::string(texts.sub);
    if (nextButtonLabel) nextButtonLabel->text = std::string(texts.nextButton);
}

engine::Routine Popup::ShowAnimation() {
    // The panel shrinks from 1.2 to 1 at 2 units per second, about 0.1 s. A first frame of 0.02 s
    // gives s = 1.16, panel alpha 0.84 and overlay alpha 0.672; the end values are 1 and 0.8.
    float s = 1.2f;
    for (;;) {
        if (canvasGroup) canvasGroup->transform().set_local_scale({s, s, s});
        co_await engine::EndOfFrame{};
        // The clamp makes the last value exactly 1, which ends the loop and keeps the panel's
        // alpha from passing 1.
        s = std::max(s - 2.0f * engine::time().delta_time(), 1.0f);
        if (canvasGroup) canvasGroup->alpha = 2.0f - s;
        if (background) background->color = engine::Color{0, 0, 0, (2.0f - s) * 0.8f};
        if (!(s > 1.0f)) break;
    }
    // The loop breaks before it can apply the final s, so the resting size is set here.
    if (canvasGroup) canvasGroup->transform().set_local_scale({1, 1, 1});
}

}  // namespace PrivacyAgreement
