#pragma once
// Opens the privacy-policy page in the system browser (the same page as the consent link).
#include <string_view>

#include "game/GameSettings.hpp"
#include "game/consent/pages/AbstructButton.hpp"

namespace TemplateUIViews::Scripts::Setting {

class PrivacyPolicyButton : public Common::AbstructButton {
public:
    static constexpr std::string_view PrivacyPolicyUrl = GameSettings::PrivacyPolicyUrl;

    void on_start() override;
};

}  // namespace TemplateUIViews::Scripts::Setting
