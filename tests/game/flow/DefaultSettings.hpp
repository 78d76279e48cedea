#pragma once
#include "game/flow/SettingManager.hpp"

namespace flow_test {

// Settings are static: each scene starts from the defaults and leaves them so, after its
// engine (and every subscriber) has gone.
struct DefaultSettings {
    DefaultSettings() { SettingManager::ResetToDefaults(); }
    ~DefaultSettings() { SettingManager::ResetToDefaults(); }
    DefaultSettings(const DefaultSettings&) = delete;
    DefaultSettings& operator=(const DefaultSettings&) = delete;
};

}  // namespace flow_test
