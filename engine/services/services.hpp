#pragma once
// Where game code finds the outside services: one current implementation of each for the
// process (the player runs one engine). The desktop implementations are used until a
// test installs others; reset() puts the desktop ones back.
//
//     engine::Services::haptics().play(engine::HapticPreset::LightImpact);
//
// Don't keep the returned reference across a set_*/reset: ask again each time.
#include <memory>

#include "engine/services/analytics.hpp"
#include "engine/services/debug_panel.hpp"
#include "engine/services/haptics.hpp"
#include "engine/services/social.hpp"

namespace engine {

class Services {
public:
    static Haptics& haptics();
    static Analytics& analytics();
    static SocialService& social();
    static DebugPanel& debug_panel();

    // nullptr puts the desktop implementation back.
    static void set_haptics(std::shared_ptr<Haptics> haptics);
    static void set_analytics(std::shared_ptr<Analytics> analytics);
    static void set_social(std::shared_ptr<SocialService> social);
    static void set_debug_panel(std::shared_ptr<DebugPanel> panel);

    // Every service back to its desktop implementation (fresh instances).
    static void reset();

private:
    // debug_panel() is defined beside the panel, so a build that never starts it links none of it.
    static std::shared_ptr<DebugPanel>& debug_panel_slot();
};

}  // namespace engine
