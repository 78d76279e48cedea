#pragma once
// Application services the game calls: product name, system language, opening a web
// address, frame rate, audio volume, orientation, reachability, cursor confinement.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage { English, Japanese, Other };
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    static const std::string& product_name();
    static void set_product_name(std::string name);

    // From the process locale (LC_ALL, LC_MESSAGES, LANG): Japanese when it starts with "ja".
    static SystemLanguage system_language();
    static void override_system_language(const SystemLanguage* language);  // tests; null clears

    // Only http and https addresses are opened, by the system browser, started without a
    // shell with the address as a single argument. Returns false when refused or not started.
    static bool open_url(std::string_view url);
    static bool is_openable_url(std::string_view url);
    // Replaces the browser launch (tests, headless runs); null restores it.
    static void set_url_opener(std::function<bool(const std::string&)> opener);

    static int target_frame_rate();
    static void set_target_frame_rate(int fps);
    static float audio_volume();
    static void set_audio_volume(float v);
    static ScreenOrientation orientation();
    static void set_orientation(ScreenOrientation o);

    // Up when a non-loopback network interface is up; forced down by set_offline(true).
    static NetworkReachability internet_reachability();
    static void set_offline(bool offline);
    static void override_reachability(const NetworkReachability* r);  // tests; null clears

    // Keeps the pointer inside the game window while on (off at start); the desktop
    // backend reads it each frame and grabs or frees the mouse.
    static bool cursor_confined();
    static void set_cursor_confined(bool confined);

    // Build flag of development builds (configured with -DJG_DEVELOPMENT=ON).
#ifdef JG_DEVELOPMENT
    static constexpr bool is_development() { return true; }
#else
    static constexpr bool is_development() { return false; }
#endif

    // Quit request from the game; the player ends its loop after the frame.
    static void quit();
    static bool quit_requested();
    static void reset_for_tests();
};

}  // namespace engine
