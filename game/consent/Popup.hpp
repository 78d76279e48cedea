#pragma once
// The privacy-agreement dialog shown on the first launch. The state flow asks it to show
// itself if needed and then polls IsAgreed(); the answer is kept in the preference store.
#include <string_view>

#include "engine/scene/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "game/GameSettings.hpp"
#include "game/consent/AgreementSingleton.hpp"

namespace PrivacyAgreement {

class Popup : public AgreementSingleton<Popup> {
public:
    // Set with the scene.
    engine::Ref<engine::Image> background;          // full-screen overlay behind the dialog
    engine::Ref<engine::CanvasGroup> canvasGroup;   // the dialog panel; its transform is scaled
    engine::Ref<engine::RichText> mainText;         // the message with the policy link
    engine::Ref<engine::RichText> subText;          // the instruction line
    engine::Ref<engine::RichText> nextButtonLabel;  // caption of the agree button
    engine::Ref<engine::Button> nextButton;         // the agree button
    engine::Ref<engine::Canvas> privacyPolicyView;  // the canvas that holds the popup

    // Store key of the answer: 1 once agreed; anything else is not agreed.
    static constexpr std::string_view AgreementKey = "PrivacyAgreement";
    static constexpr std::string_view URL = GameSettings::PrivacyPolicyUrl;

    // Shows the dialog with its animation unless the player has agreed.
    void ShowIfNeeded();
    bool IsAgreed() const { return isAgreed; }

private:
    void on_create() override;  // replaces the base's duplicate check on purpose

    void Hide();
    void CheckAgreement();
    void SetAgreement();
    void SetText();
    engine::Routine ShowAnimation();

    bool isAgreed = false;
    engine::RoutineHandle _showAnimation;
};

}  // namespace PrivacyAgreement
