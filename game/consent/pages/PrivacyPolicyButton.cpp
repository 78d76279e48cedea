#include "game/consent/pages/PrivacyPolicyButton.hpp"

#include "engine/app/application.hpp"

namespace TemplateUIViews::Scripts::Setting {

void PrivacyPolicyButton::on_start() {
    // No reachability test: what the browser shows offline is the browser's affair.
    onClickCallback = [] { engine::Application::open_url(PrivacyPolicyUrl); };
}

}  // namespace TemplateUIViews::Scripts::Setting
