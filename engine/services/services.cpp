/*
 * Keeps the process's current services in one shared set of slots and makes a desktop
 * implementation when a getter finds its slot empty. Setters and reset() create nothing
 * themselves: they replace or empty slots, and the next getter fills an empty one.
 */
#include "engine/services/services.hpp"

namespace engine {

namespace {

struct Current {
    std::shared_ptr<Haptics> haptics;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<SocialService> social;
    std::shared_ptr<DebugPanel> debug_panel;
};

// A function-local static is built on first use, so services also work during the start-up of
// other static objects.
Current& current() {
    static Current c;
    return c;
}

// Callers name Desktop; Interface follows from the slot. Desktop must derive from it and need no
// constructor arguments.
template <class Desktop, class Interface>
Interface& get_or_default(std::shared_ptr<Interface>& slot) {
    if (!slot) slot = std::make_shared<Desktop>();
    return *slot;
}

}  // namespace

Haptics& Services::haptics() { return get_or_default<DesktopHaptics>(current().haptics); }
Analytics& Services::analytics() { return get_or_default<DesktopAnalytics>(current().analytics); }
SocialService& Services::social() { return get_or_default<DesktopSocialService>(current().social); }

void Services::set_haptics(std::shared_ptr<Haptics> haptics) { current().haptics = std::move(haptics); }
void Services::set_analytics(std::shared_ptr<Analytics> analytics) { current().analytics = std::move(analytics); }
void Services::set_social(std::shared_ptr<SocialService> social) { current().social = std::move(social); }
void Services::set_debug_panel(std::shared_ptr<DebugPanel> panel) { current().debug_panel = std::move(panel); }
// Returned by reference so that the caller can fill an empty slot in place.
std::shared_ptr<DebugPanel>& Services::debug_panel_slot() { return current().debug_panel; }

void Services::reset() { current() = Current{}; }

}  // namespace engine
