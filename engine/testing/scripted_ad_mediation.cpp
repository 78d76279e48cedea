/*
 * Stands in for an ad network: the overridden service calls go through record(), which appends
 * name, joined arguments and frame to one log that call_names(), count() and requests() read back.
 * Nothing is loaded or shown, and no event follows from a call by itself; a test fires events
 * through raise() at once or queue() later. AdMediationDouble puts such an object behind
 * AdMediationService for a scope.
 */
#include "engine/testing/scripted_ad_mediation.hpp"

#include <algorithm>

#include "engine/app/engine.hpp"

namespace engine {

namespace {

const char* size_name(BannerSize s) {
    switch (s) {
        case BannerSize::Banner: return "Banner";
        case BannerSize::Large: return "Large";
        case BannerSize::Rectangle: return "Rectangle";
        case BannerSize::Smart: return "Smart";
    }
    return "?";
}

}  // namespace

// Const, with a mutable log, because the const ready test is logged as well. Without a current
// engine the frame is 0.
void ScriptedAdMediation::record(std::string name, std::string args) const {
    const std::uint64_t frame = Engine::has_current() ? Engine::current().time().frame_count() : 0;
    calls_.push_back({std::move(name), std::move(args), frame});
}

void ScriptedAdMediation::init(std::string_view app_key) { record("init", std::string(app_key)); }
void ScriptedAdMediation::set_metadata(std::string_view key, std::string_view value) {
    record("set_metadata", std::string(key) + "," + std::string(value));
}
void ScriptedAdMediation::load_banner(BannerSize size, BannerPosition position, std::string_view placement) {
    // Any position other than Bottom is logged as Top, so a Large banner at the top for "menu"
    // gives "Large,Top,menu".
    record("load_banner", std::string(size_name(size)) + "," +
                              (position == BannerPosition::Bottom ? "Bottom" : "Top") + "," + std::string(placement));
}
void ScriptedAdMediation::display_banner() { record("display_banner"); }
void ScriptedAdMediation::hide_banner() { record("hide_banner"); }
void ScriptedAdMediation::load_interstitial() { record("load_interstitial"); }
bool ScriptedAdMediation::is_interstitial_ready() const {
    record("is_interstitial_ready");
    return ready_;
}
void ScriptedAdMediation::show_interstitial() {
    record("show_interstitial");
    // By default the flag survives a show, so later ready tests still answer true.
    if (show_consumes_ready_) ready_ = false;
}
void ScriptedAdMediation::on_pause(bool paused) { record("on_pause", paused ? "true" : "false"); }

void ScriptedAdMediation::queue(AdEvent event) {
    // The posted work holds a plain pointer to this object, which must still be alive when the
    // engine runs it; a current engine is required.
    Engine::current().post([this, event] { raise(event); });
}

void ScriptedAdMediation::raise(AdEvent event) {
    // The three failure events share this one error, code 3 with the text "scripted".
    const AdError error{3, "scripted"};
    switch (event) {
        case AdEvent::BannerLoaded: banner_loaded.invoke(); break;
        case AdEvent::BannerLoadFailed: banner_load_failed.invoke(error); break;
        case AdEvent::InterstitialReady: interstitial_ready.invoke(); break;
        case AdEvent::InterstitialLoadFailed: interstitial_load_failed.invoke(error); break;
        case AdEvent::InterstitialShowFailed: interstitial_show_failed.invoke(error); break;
        case AdEvent::InterstitialClosed: interstitial_closed.invoke(); break;
    }
}

std::vector<std::string> ScriptedAdMediation::call_names() const {
    std::vector<std::string> out;
    for (const auto& c : calls_) out.push_back(c.name);
    return out;
}

int ScriptedAdMediation::count(std::string_view name) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.name == name; }));
}

std::vector<std::string> ScriptedAdMediation::requests() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.name != "is_interstitial_ready") out.push_back(c.name);
    return out;
}

AdMediationDouble::AdMediationDouble() : ads(std::make_shared<ScriptedAdMediation>()) { AdMediationService::set(ads); }
// The previously installed service is not remembered, so the end of an inner double does not bring
// an outer one back.
AdMediationDouble::~AdMediationDouble() { AdMediationService::reset(); }

}  // namespace engine
