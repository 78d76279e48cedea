#pragma once
// The game's own scene, built by the player's scene builder on a test harness, with the
// pointer driven through the real UI event system and the services replaced by doubles.
// Progress comes from a save file written before the scene is built.
#include <stdexcept>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/scene.hpp"
#include "engine/app/application.hpp"
#include "engine/app/screen.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/services/ad_mediation.hpp"
#include "engine/services/services.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"
#include "tests/content/stored_progress.hpp"
#include "tests/game/flow/DefaultSettings.hpp"
#include "game/ads/AdsCycle.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/stages/StageManager.hpp"
#include "game/flow/stages/StageSaveData.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

namespace game_scene_test {

// No clear time recorded.
constexpr float kNone = StageSaveData::NoClearTime;
// 1/64 s is exact in binary, so fades end on a known frame (the 0.2 s title fade in 13 steps).
constexpr float kExactDt = 1.0f / 64.0f;

struct SceneOptions {
    engine::Vector2 screen{450, 800};
    float dt = 1.0f / 60.0f;
    bool desktopDebugPanel = false;  // the engine's own panel in place of the recording double
};

// What earlier launches left in `data`: the agreement (or none), the stages' progress, and the
// tutorial key (its JSON value; empty leaves it out). No progress and no key: no save file.
inline const engine::TemporaryDataFolder& StoreLaunch(const engine::TemporaryDataFolder& data, bool agreed,
                                                      const std::vector<Stored>& progress,
                                                      const std::string& tutorialKey = "true") {
    if (!progress.empty() || !tutorialKey.empty())
        WriteSaveFile(data / engine::kSaveDataFileName, progress, tutorialKey);
    if (agreed) {
        engine::PreferenceStore::instance().open(data / engine::kPreferenceFileName);
        engine::PreferenceStore::instance().set_int("PrivacyAgreement", 1);
        engine::PreferenceStore::instance().save();
    }
    return data;
}

// A launch after the agreement and the tutorial, with `completed` stages cleared; or a launch
// on a folder earlier launches left (a first launch when it is empty), nothing written first.
class GameScene {
public:
    explicit GameScene(int completed, engine::Vector2 screen = {450, 800}) {
        ResetShared();
        std::vector<Stored> progress(static_cast<std::size_t>(completed), {true, kNone});
        progress.push_back({false, kNone});
        StoreLaunch(data, true, progress);
        OpenStores();
        Build(screen);
    }
    explicit GameScene(const engine::TemporaryDataFolder& folder, const SceneOptions& options = {})
        : earlier_(std::in_place, folder.path()), h(options.dt) {
        ResetShared();
        OpenStores();
        if (options.desktopDebugPanel) engine::Services::set_debug_panel(nullptr);
        Build(options.screen);
    }
    ~GameScene() {
        engine::Application::override_reachability(nullptr);
        engine::AdMediationService::reset();
        AdsCycle::ResetPublicCount();
    }
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    GameManager& game() const { return *GameManager::Instance(); }
    bool Is(GameStatus s) const { return game().Equals(s); }
    int StageIndex() const { return StageManager::Instance()->currentStageIndex.value(); }

    template <class T>
    T& Find() const {
        T* c = h.engine().scene().find_first_of_type<T>();
        if (!c) throw std::runtime_error("no such component in the scene");
        return *c;
    }
    static engine::Vector2 Centre(const engine::Component& c) {
        return c.object().get_component<engine::RectTransform>()->screen_rect().center();
    }

    // Pointer down in the next frame, up in the one after.
    void Tap(engine::Vector2 p) {
        input->set_mouse_position(p);
        input->click();
        h.frames(2);
    }
    void Tap(const engine::Component& c) { Tap(Centre(c)); }
    // A tap, then long enough for a game button's press animation to fire.
    void Press(const engine::Component& c) {
        Tap(c);
        h.frames(16);
    }
    // Steps until the status is `st` (the flow notices a change at its next test).
    void Reach(GameStatus st) {
        game().MoveTo(st);
        h.frames(3);
    }
    std::uint64_t Frame() const { return h.time().frame_count(); }
    // Waits for the title and for its fade-in to end.
    bool SettleOnTitle() {
        if (!h.run_until([&] { return Is(GameStatus::Title); }, 600)) return false;
        h.frames(30);
        return true;
    }
    // The indexes of the stages shown.
    static std::vector<int> ActiveStages() {
        std::vector<int> out;
        const engine::Transform& root = *StageManager::Instance()->stageTransform;
        for (int i = 0; i < root.child_count(); ++i)
            if (root.child(i).object().active_self()) out.push_back(i);
        return out;
    }

    // Drags every loose piece of the open stage to its place, one at a time, as a player does.
    bool CompleteStage(int max_frames = 3000) {
        for (int spent = 0; spent < max_frames && !Is(GameStatus::Result);) {
            h.frames(30);
            spent += 30;
            if (!Is(GameStatus::InGame)) continue;
            engine::Vector2 from, to;
            if (!NextLoosePiece(from, to)) continue;
            input->set_mouse_position(from);
            input->press();
            for (int i = 1; i <= 12; ++i) {
                h.frame();
                input->set_mouse_position(from + (to - from) * (static_cast<float>(i) / 12));
            }
            h.frames(2);
            input->release();
            spent += 14;
        }
        return Is(GameStatus::Result);
    }

    void SetOnline(bool online) {
        online_ = online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                         : engine::NetworkReachability::NotReachable;
        engine::Application::override_reachability(&online_);
    }
    // The close button of the simulated network's interstitial, when one is up.
    engine::Button* InterstitialClose() const {
        engine::SceneObject* overlay = h.scene().find(engine::SimulatedAdMediation::kInterstitialObjectName);
        if (!overlay) return nullptr;
        for (engine::Transform* child : overlay->transform().children())
            if (auto* b = child->object().get_component<engine::Button>()) return b;
        return nullptr;
    }

    std::vector<std::string> Events(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& e : services.analytics->events())
            if (e.name == name) out.push_back(e.params && !e.params->empty() ? e.params->at(0).second : "");
        return out;
    }

private:
    flow_test::DefaultSettings settings_;  // made first, gone last: after every subscriber

public:
    engine::TemporaryDataFolder data;

private:
    std::optional<engine::ScopedDataFolder> earlier_;  // before anything reads the data folder

public:
    engine::ServiceDoubles services;   // outlives the engine
    mutable engine::testkit::Harness h{1.0f / 60.0f};
    engine::ScriptedInput* input = nullptr;

private:
    void ResetShared() {
        AdsCycle::ResetPublicCount();
        engine::AdMediationService::reset();
        engine::Application::override_reachability(&online_);
    }
    static void OpenStores() {
        engine::SaveData::instance().open(engine::data_folder() / engine::kSaveDataFileName);
        engine::PreferenceStore::instance().open(engine::data_folder() / engine::kPreferenceFileName);
    }
    void Build(engine::Vector2 screen) {
        engine::screen().set_size(static_cast<int>(screen.x), static_cast<int>(screen.y));
        input = &engine::input().use_source<engine::ScriptedInput>();
        engine::UiEventSystem::get();
        content::build_game_scene(h.engine());
    }
    static engine::Vector2 ToScreen(engine::Vector3 world) {
        const engine::Vector3 s = engine::Camera::main()->world_to_screen_point(world);
        return {s.x, s.y};
    }
    bool NextLoosePiece(engine::Vector2& from, engine::Vector2& to) const {
        engine::SceneObject* o = h.engine().scene().find_with_tag(PuzzleController::MainTag);
        PuzzleController* puzzle = o ? o->get_component<PuzzleController>() : nullptr;
        if (!puzzle || !puzzle->thisTransform) return false;
        for (const PuzzlePiece& piece : puzzle->pieces) {
            if (piece.isEmbedded || !piece.transform || !piece.renderer) continue;
            const engine::Vector3 centre = piece.renderer->bounds().center;
            const engine::Vector3 home = puzzle->thisTransform->transform_point(piece.startPosition);
            from = ToScreen(centre);
            to = ToScreen(home + (centre - piece.transform->position()));
            return true;
        }
        return false;
    }

    engine::NetworkReachability online_ = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace game_scene_test
