/*
 * Simulates an ad network inside the current scene. Loads decide their result at once but post the
 * outcome flags and events to the engine's main-thread queue, so listeners run after the call has
 * returned. The usual path is init, a load, its event, then display_banner or show_interstitial,
 * which build canvas objects on demand; closing an interstitial destroys its overlay and posts
 * interstitial_closed. Posted work holds a weak pointer to the State's alive flag, and that check
 * must come before it touches s_.
 */
#include "engine/services/ad_mediation.hpp"

#include <string>

#include "engine/app/application.hpp"
#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

std::shared_ptr<AdMediation>& current_mediation() {
    static std::shared_ptr<AdMediation> m;
    return m;
}

// Runs fn on the main thread in the next frame; without an engine there is no frame to run in.
void on_main_thread(std::function<void()> fn) {
    if (Engine::has_current()) Engine::current().post(std::move(fn));
}

SceneObject& ui_child(Scene& scene, const std::string& name, Transform& parent) {
    auto& o = scene.create_object(name, &parent);
    o.add_component<RectTransform>();
    return o;
}

Label& caption(SceneObject& o, const std::string& text, float size, Color colour) {
    Label& l = o.add_component<Label>();
    l.text = text;
    l.font_size = size;
    l.color = colour;
    l.bold = true;
    return l;
}

}  // namespace

// banner and interstitial refer to objects the scene owns, so each use tests get() for null before
// touching them.
struct SimulatedAdMediation::State {
    bool started = false;
    bool paused = false;
    bool banner_loaded = false;
    bool interstitial_ready = false;
    bool interstitial_loading = false;
    // Lets posted work notice that the service has gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    Ref<SceneObject> banner;
    Ref<SceneObject> interstitial;
    Ref<Button> close_button;
};

SimulatedAdMediation::SimulatedAdMediation() : s_(std::make_unique<State>()) {}
SimulatedAdMediation::~SimulatedAdMediation() { *s_->alive = false; }

void SimulatedAdMediation::init(std::string_view /*app_key*/) {
    s_->started = true;
    // The key identifies the app to the ad network: it never goes to the log.
    Log::info("Ad mediation started (simulated network: no ad is fetched)");
}

void SimulatedAdMediation::set_metadata(std::string_view, std::string_view) {}

void SimulatedAdMediation::load_banner(BannerSize, BannerPosition, std::string_view) {
    // A load before init ends in the same failed event as one without a network. The result is
    // fixed here, not when the event is raised.
    const bool ok = s_->started && Application::internet_reachability() != NetworkReachability::NotReachable;
    std::weak_ptr<bool> alive = s_->alive;
    on_main_thread([this, alive, ok] {
        if (alive.expired()) return;
        // Set before the event, so a listener of banner_loaded can call display_banner straight
        // away. A failed load also clears the flag of an earlier success.
        s_->banner_loaded = ok;
        if (ok)
            banner_loaded.invoke();
        else
            banner_load_failed.invoke(AdError{1, "no network"});
    });
}

void SimulatedAdMediation::display_banner() {
    if (!s_->banner_loaded || !Engine::has_current()) return;
    // A hidden strip is shown again instead of being built twice; banner_loaded stays true, so no
    // new load is needed after hide_banner.
    if (SceneObject* b = s_->banner.get()) {
        b->set_active(true);
        return;
    }
    Scene& scene = Engine::current().scene();
    auto& root = scene.create_object(std::string(kBannerObjectName));
    root.add_component<RectTransform>();
    root.add_component<Canvas>().sorting_order = kSortingOrder;
    auto& strip = ui_child(scene, "Strip", root.transform());
    auto* rt = strip.get_component<RectTransform>();
    // Anchored from the left to the right bottom corner, so width 0 in size_delta means the full
    // width, and the bottom pivot makes the 100 units grow upward.
    rt->anchor_min = {0, 0};
    rt->anchor_max = {1, 0};
    rt->pivot = {0.5f, 0};
    rt->anchored_position = {0, 0};
    rt->size_delta = {0, kBannerHeight};
    Image& back = strip.add_component<Image>();
    back.color = {0.2f, 0.22f, 0.28f, 1};
    auto& text = ui_child(scene, "Caption", strip.transform());
    text.get_component<RectTransform>()->stretch();
    caption(text, "Test ad banner", 40, Color::white());
    s_->banner = &root;
}

void SimulatedAdMediation::hide_banner() {
    if (SceneObject* b = s_->banner.get()) b->set_active(false);
}

void SimulatedAdMediation::load_interstitial() {
    // A repeated request while one is loading or ready is dropped and raises no second event.
    if (s_->interstitial_ready || s_->interstitial_loading) return;
    s_->interstitial_loading = true;
    const bool ok = s_->started && Application::internet_reachability() != NetworkReachability::NotReachable;
    std::weak_ptr<bool> alive = s_->alive;
    on_main_thread([this, alive, ok] {
        if (alive.expired()) return;
        // Cleared before the events, so a listener of interstitial_load_failed can ask for another
        // load at once.
        s_->interstitial_loading = false;
        s_->interstitial_ready = ok;
        if (ok)
            interstitial_ready.invoke();
        else
            interstitial_load_failed.invoke(AdError{1, "no network"});
    });
}

bool SimulatedAdMediation::is_interstitial_ready() const { return s_->interstitial_ready; }

void SimulatedAdMediation::show_interstitial() {
    std::weak_ptr<bool> alive = s_->alive;
    // Refused when none is loaded, one is still open or no engine runs. In the last case
    // on_main_thread drops the work, so not even the failure event comes.
    if (!s_->interstitial_ready || interstitial_showing() || !Engine::has_current()) {
        on_main_thread([this, alive] {
            if (!alive.expired()) interstitial_show_failed.invoke(AdError{2, "no interstitial ready"});
        });
        return;
    }
    // One load pays for one showing. Clearing the flag here lets the next load start while this
    // overlay is open.
    s_->interstitial_ready = false;

    Scene& scene = Engine::current().scene();
    auto& root = scene.create_object(std::string(kInterstitialObjectName));
    root.add_component<RectTransform>();
    // One above the banner, 1001 against 1000, so the overlay covers it.
    root.add_component<Canvas>().sorting_order = kSortingOrder + 1;
    // A full-screen backdrop that takes every press, so nothing of the game is reachable.
    auto& backdrop = ui_child(scene, "Backdrop", root.transform());
    backdrop.get_component<RectTransform>()->stretch();
    backdrop.add_component<Image>().color = {0.08f, 0.09f, 0.14f, 0.96f};

    auto& card = ui_child(scene, "Card", root.transform());
    card.get_component<RectTransform>()->size_delta = {760, 1000};
    card.add_component<Image>().color = {0.3f, 0.42f, 0.75f, 1};
    auto& title = ui_child(scene, "Title", card.transform());
    title.get_component<RectTransform>()->size_delta = {700, 200};
    caption(title, "Test interstitial ad", 64, Color::white());
    auto& note = ui_child(scene, "Note", card.transform());
    note.get_component<RectTransform>()->anchored_position = {0, -160};
    note.get_component<RectTransform>()->size_delta = {700, 160};
    caption(note, "Press X to go back to the game", 36, {1, 1, 1, 0.8f});

    // A child of the root, not of the card, so its anchors refer to the whole screen's top right
    // corner and -80, -80 moves it inward.
    auto& close = ui_child(scene, std::string(kCloseButtonName), root.transform());
    auto* crt = close.get_component<RectTransform>();
    crt->anchor_min = crt->anchor_max = {1, 1};
    crt->anchored_position = {-80, -80};
    crt->size_delta = {110, 110};
    close.add_component<Image>().color = {0.88f, 0.32f, 0.3f, 1};
    auto& cross = ui_child(scene, "X", close.transform());
    cross.get_component<RectTransform>()->stretch();
    caption(cross, "X", 60, Color::white());
    Button& button = close.add_component<Button>();
    button.on_click.add_listener([this, alive] {
        if (!alive.expired()) close_interstitial();
    });
    s_->interstitial = &root;
    s_->close_button = &button;
}

bool SimulatedAdMediation::interstitial_showing() const { return s_->interstitial.get() != nullptr; }
bool SimulatedAdMediation::started() const { return s_->started; }
bool SimulatedAdMediation::banner_visible() const {
    const SceneObject* b = s_->banner.get();
    return b && b->active_self();
}

void SimulatedAdMediation::close_interstitial() {
    SceneObject* overlay = s_->interstitial.get();
    if (!overlay || !Engine::has_current()) return;
    // The object lives until the end of the frame, so the references are cleared right after this:
    // interstitial_showing turns false at once and a second close returns early.
    Engine::current().scene().destroy(*overlay);
    s_->interstitial = nullptr;
    s_->close_button = nullptr;
    std::weak_ptr<bool> alive = s_->alive;
    on_main_thread([this, alive] {
        if (!alive.expired()) interstitial_closed.invoke();
    });
}

void SimulatedAdMediation::on_pause(bool paused) { s_->paused = paused; }

AdMediation& AdMediationService::get() {
    auto& m = current_mediation();
    if (!m) m = std::make_shared<SimulatedAdMediation>();
    return *m;
}

// Replacing the last owner of a simulated service destroys its State, so work it had posted finds
// alive expired and does nothing.
void AdMediationService::set(std::shared_ptr<AdMediation> mediation) { current_mediation() = std::move(mediation); }

}  // namespace engine
