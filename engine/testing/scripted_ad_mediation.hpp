#pragma once
// A test double of the ad mediation: it records every call in order with the frame it came
// in, answers the ready test from a flag, and raises the events a test queues through the
// engine's posted work, i.e. in step 2 of the next frame, as a real service would.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/ad_mediation.hpp"

namespace engine {

enum class AdEvent { BannerLoaded, BannerLoadFailed, InterstitialReady, InterstitialLoadFailed,
                     InterstitialShowFailed, InterstitialClosed };

class ScriptedAdMediation final : public AdMediation {
public:
    struct Call {
        std::string name;  // "init", "set_metadata", "load_banner", ...
        std::string args;  // arguments joined by ",", e.g. "Banner,Bottom,footer"
        std::uint64_t frame;
    };

    void init(std::string_view app_key) override;
    void set_metadata(std::string_view key, std::string_view value) override;
    void load_banner(BannerSize size, BannerPosition position, std::string_view placement) override;
    void display_banner() override;
    void hide_banner() override;
    void load_interstitial() override;
    bool is_interstitial_ready() const override;
    void show_interstitial() override;
    void on_pause(bool paused) override;

    // The ready test's answer; a show does not clear it unless set_show_consumes_ready.
    void set_ready(bool ready) { ready_ = ready; }
    void set_show_consumes_ready(bool on) { show_consumes_ready_ = on; }
    // Raised in the next frame, in queue order.
    void queue(AdEvent event);
    // Raised now (the caller stands in for the main-thread queue).
    void raise(AdEvent event);

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> call_names() const;
    int count(std::string_view name) const;
    // Calls that are not ready tests (they come at every interstitial request).
    std::vector<std::string> requests() const;
    void clear() { calls_.clear(); }

private:
    void record(std::string name, std::string args = {}) const;
    mutable std::vector<Call> calls_;  // the ready test is recorded too
    bool ready_ = false;
    bool show_consumes_ready_ = false;
};

// Installs a fresh scripted double for its lifetime and the simulated network afterwards.
struct AdMediationDouble {
    AdMediationDouble();
    ~AdMediationDouble();
    AdMediationDouble(const AdMediationDouble&) = delete;
    AdMediationDouble& operator=(const AdMediationDouble&) = delete;
    ScriptedAdMediation* operator->() const { return ads.get(); }
    ScriptedAdMediation& operator*() const { return *ads; }
    std::shared_ptr<ScriptedAdMediation> ads;
};

}  // namespace engine
