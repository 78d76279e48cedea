/*
 * Holds the process-wide application settings in one shared state and answers questions about
 * language, network and web addresses. Values set by an override win over what the environment or
 * the network interfaces report. Several setters only record a value for others to poll; a quit
 * request, for instance, ends nothing by itself. The state has no lock, so calls belong on one
 * thread.
 */
#include "engine/app/application.hpp"

#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "engine/core/log.hpp"

extern char** environ;

namespace engine {

namespace {
struct AppState {
    std::string product = "Game";
    // Empty means detect from the locale; reachability works the same way with the interfaces.
    std::optional<SystemLanguage> language;
    std::function<bool(const std::string&)> opener;
    int fps = -1;
    float volume = 1;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool offline = false;
    std::optional<NetworkReachability> reachability;
    bool quit = false;
    bool cursor_confined = false;
};
// Created on first use, so it is ready even when called while other static objects are being
// initialised.
AppState& st() {
    static AppState s;
    return s;
}

bool spawn_browser(const std::string& url) {
    // xdg-open is found on PATH; the address is one argv entry, no shell involved.
    char prog[] = "xdg-open";
    // argv needs writable characters, which a const string does not give, hence the copy.
    std::string arg = url;
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number directly instead of setting errno. Success means only that the
    // launcher started, not that a page opened.
    const int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
    if (rc != 0) return false;
    // Reap it in the background so no zombie stays.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
}  // namespace

const std::string& Application::product_name() { return st().product; }
void Application::set_product_name(std::string name) { st().product = std::move(name); }

SystemLanguage Application::system_language() {
    if (st().language) return *st().language;
    // The first variable that is set and not empty decides. With LC_ALL=de_DE and LANG=ja_JP the
    // result is Other, because LANG is never reached.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            const std::string_view s(v);
            if (s.substr(0, 2) == "ja") return SystemLanguage::Japanese;
            if (s == "C" || s == "POSIX" || s.substr(0, 2) == "en") return SystemLanguage::English;
            return SystemLanguage::Other;
        }
    }
    return SystemLanguage::English;
}

void Application::override_system_language(const SystemLanguage* language) {
    // Copies the value, so the caller's pointer need not outlive the call.
    st().language = language ? std::optional<SystemLanguage>(*language) : std::nullopt;
}

bool Application::is_openable_url(std::string_view url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    if (!scheme) return false;
    const auto rest = url.substr(url.find("//") + 2);
    if (rest.empty() || rest.front() == '/') return false;  // needs a host
    // Unsigned matters: where char is signed, bytes from 0x80 up would be negative and be rejected
    // as control characters.
    for (const unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

bool Application::open_url(std::string_view url) {
    // Checked ahead of the replaceable opener too, so a replacement sees only accepted addresses.
    if (!is_openable_url(url)) {
        Log::warning("refused to open a non-web address: " + std::string(url));
        return false;
    }
    const std::string u(url);
    if (st().opener) return st().opener(u);
    return spawn_browser(u);
}

void Application::set_url_opener(std::function<bool(const std::string&)> opener) { st().opener = std::move(opener); }

int Application::target_frame_rate() { return st().fps; }
void Application::set_target_frame_rate(int fps) { st().fps = fps; }
float Application::audio_volume() { return st().volume; }
void Application::set_audio_volume(float v) { st().volume = v < 0 ? 0 : (v > 1 ? 1 : v); }
ScreenOrientation Application::orientation() { return st().orientation; }
void Application::set_orientation(ScreenOrientation o) { st().orientation = o; }

NetworkReachability Application::internet_reachability() {
    // The override comes first, so it wins even over set_offline(true).
    if (st().reachability) return *st().reachability;
    if (st().offline) return NetworkReachability::NotReachable;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface entry can have no address, so the null test must precede the family check
        // below.
        if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) {
            up = true;
            break;
        }
    }
    freeifaddrs(list);
    // Any kind of interface is reported as local area network, and no connection is tried, so this
    // does not prove the internet answers.
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::set_offline(bool offline) { st().offline = offline; }
void Application::override_reachability(const NetworkReachability* r) {
    st().reachability = r ? std::optional<NetworkReachability>(*r) : std::nullopt;
}

bool Application::cursor_confined() { return st().cursor_confined; }
void Application::set_cursor_confined(bool confined) { st().cursor_confined = confined; }

void Application::quit() { st().quit = true; }
bool Application::quit_requested() { return st().quit; }

void Application::reset_for_tests() {
    // Must be a copy, not a reference, because the next line overwrites the state; the product
    // name alone survives the reset.
    const std::string product = st().product;
    st() = AppState{};
    st().product = product;
}

}  // namespace engine
