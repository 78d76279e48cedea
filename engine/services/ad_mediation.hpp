#pragma once
// Ad mediation: one service that fetches banners and full-screen interstitials from the ad
// networks it mediates. Every event is raised on the main thread (from the frame's queued
// platform work), never inside the call that caused it.
//
//     engine::AdMediationService::get().load_interstitial();
//
// Don't keep the returned reference across a set/reset: ask again each time.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.hpp"

namespace engine {

// The plain banner size is the only one the game asks for; the others exist in services.
enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

// What a service says about a failure; game code may ignore it.
struct AdError {
    int code = 0;
    std::string message;
};

class AdMediation {
public:
    virtual ~AdMediation() = default;

    virtual void init(std::string_view app_key) = 0;
    virtual void set_metadata(std::string_view key, std::string_view value) = 0;

    // The banner is requested by load_banner and shown by display_banner once loaded.
    virtual void load_banner(BannerSize size, BannerPosition position, std::string_view placement) = 0;
    virtual void display_banner() = 0;
    virtual void hide_banner() = 0;

    virtual void load_interstitial() = 0;
    virtual bool is_interstitial_ready() const = 0;
    virtual void show_interstitial() = 0;

    virtual void on_pause(bool paused) = 0;

    Event<> banner_loaded;
    Event<const AdError&> banner_load_failed;
    Event<> interstitial_ready;
    Event<const AdError&> interstitial_load_failed;
    Event<const AdError&> interstitial_show_failed;
    Event<> interstitial_closed;
};

// A local ad network for the desktop: nothing is fetched, loads succeed on the next frame
// while the device is reachable, the banner is a strip at the bottom of the screen and an
// interstitial is a full-screen overlay that stays until its close button is pressed. The
// overlays are objects of the current scene, built by the service on demand.
class SimulatedAdMediation final : public AdMediation {
public:
    static constexpr std::string_view kBannerObjectName = "SimulatedAdBanner";
    static constexpr std::string_view kInterstitialObjectName = "SimulatedInterstitial";
    static constexpr std::string_view kCloseButtonName = "CloseButton";
    static constexpr float kBannerHeight = 100;  // design units of the 900 x 1600 canvas
    static constexpr int kSortingOrder = 1000;   // above every canvas of the game

    SimulatedAdMediation();
    ~SimulatedAdMediation() override;

    void init(std::string_view app_key) override;
    void set_metadata(std::string_view key, std::string_view value) override;
    void load_banner(BannerSize size, BannerPosition position, std::string_view placement) override;
    void display_banner() override;
    void hide_banner() override;
    void load_interstitial() override;
    bool is_interstitial_ready() const override;
    void show_interstitial() override;
    void on_pause(bool paused) override;

    bool started() const;
    bool banner_visible() const;
    bool interstitial_showing() const;
    // Presses the overlay's close button as a player would (scripts and tests).
    void close_interstitial();

private:
    struct State;
    std::unique_ptr<State> s_;
};

class AdMediationService {
public:
    // The simulated network until a test installs another.
    static AdMediation& get();
    // nullptr puts a fresh simulated network back.
    static void set(std::shared_ptr<AdMediation> mediation);
    static void reset() { set(nullptr); }
};

}  // namespace engine
