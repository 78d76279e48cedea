// The play controller's own state: the camera hook-up, the clock and the count-down, the
// hint widget, the background and its fade, the saved per-puzzle values, pause and
// scene loading.
#include "game/puzzle/play/GameController.hpp"

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

#include "engine/app/application.hpp"
#include "engine/app/engine.hpp"
#include "engine/app/scene_loader.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/storage/preference_store.hpp"

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::instance(); }

float Now() { return engine::time().time(); }

void SetShown(engine::SceneObject& o, bool shown) { o.set_active(shown); }

// The background's colour lives on its material; a renderer without one gets its own.
engine::Material& MaterialOf(engine::Renderer& r) {
    if (!r.material()) r.set_material(std::make_shared<engine::Material>("background"));
    return *r.material();
}

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

std::string GameController::PuzzleName() const { return puzzle ? puzzle->object().name() : std::string(); }

// ---------------------------------------------------------------- camera hook-up

void GameController::on_enable() {
    if (!gameCamera) gameCamera = engine::Camera::main();
    if (!gameCamera) {
        engine::Log::warning("<b>GameController</b>: no camera to read the pointer with; play input is off until one exists",
                             &object());
        cameraScript = nullptr;
        return;
    }
    gameCamera->orthographic = true;
    cameraScript = gameCamera->object().get_component<CameraController>();
}

// ---------------------------------------------------------------- clock

float GameController::ElapsedSeconds() const { return std::fabs(timer - (timerTime - Now())); }

std::string GameController::GetElapsedTime() {
    elapsedTime = ElapsedSeconds();
    return SecondsToTimeString(elapsedTime);
}

// The argument is not used: the clock is read afresh. The minutes wrap at 60.
std::string GameController::SecondsToTimeString(float /*_seconds*/) {
    elapsedTime = ElapsedSeconds();
    const int whole = static_cast<int>(elapsedTime);
    const int minutes = static_cast<int>(elapsedTime / 60.0f) % 60;
    return std::to_string(minutes) + ":" + TwoDigits(whole % 60);
}

void GameController::InitTimer() {
    timerTime = Now() + remainingTime;
    engine::time().set_time_scale(1);
    if (elapsedTimeUI) elapsedTimeUI->text = SecondsToTimeString(elapsedTime);
}

void GameController::ProcessTimer() {
    if (timer <= 0 || gameFinished) return;
    const float now = Now();
    if (timerTime < now) {
        // Time is up: input stops and the background fades in; nothing else happens.
        gameFinished = true;
        return;
    }
    if (timerCounterUI) {
        const float left = std::fabs(now - timerTime);
        // Minutes not wrapped here: 61 min 5 s reads 61:05.
        timerCounterUI->text =
            std::to_string(static_cast<int>(left / 60.0f)) + ":" + TwoDigits(static_cast<int>(left) % 60);
    }
}

// ---------------------------------------------------------------- widgets and hints

void GameController::InitUI() {
    if (stageClearEffect) SetShown(stageClearEffect->object(), false);
    if (timerCounterUI) SetShown(timerCounterUI->object(), timer > 0);
    if (hintCounterUI) {
        if (engine::Transform* widget = hintCounterUI->transform().parent())
            SetShown(widget->object(), remainingHints != 0);
        ShowHintCount();
    }
}

// The label shows a number only while hints are counted down.
void GameController::ShowHintCount() {
    SetShown(hintCounterUI->object(), remainingHints > 0);
    hintCounterUI->text = std::to_string(remainingHints);
}

void GameController::ShowHint() {
    if (gameFinished || remainingHints == 0 || !puzzle) return;
    puzzle->ReturnPiece(-1, -1);
    --remainingHints;
    if (remainingHints == 0 && hintCounterUI)
        if (engine::Transform* widget = hintCounterUI->transform().parent()) SetShown(widget->object(), false);
    if (hintCounterUI) hintCounterUI->text = std::to_string(remainingHints);
}

// ---------------------------------------------------------------- background

void GameController::PrepareBackground(engine::Renderer* _background) {
    if (!_background && puzzle && puzzle->transform().child_count() > 0) {
        engine::SceneObject& first = puzzle->transform().child(0).object();
        if (first.compare_tag(PuzzleController::BackgroundTag)) _background = first.get_component<engine::Renderer>();
    }
    if (!_background) {
        background = nullptr;
        return;
    }
    if (background) SetShown(background->object(), false);  // may be the same object, shown again below
    background = _background;
    SetShown(background->object(), true);
    engine::Material& material = MaterialOf(*background);
    backgroundColor = material.color;
    if (backgroundTransparency < 1) {
        backgroundColor.a = backgroundTransparency;
        material.color = backgroundColor;
    }
}

// Each finished frame closes the frame-time share of the distance to full opacity.
void GameController::ShowBackground() {
    if (!background || backgroundColor.a >= 1) return;
    const float step = engine::clamp(engine::time().delta_time(), 0, 1);
    backgroundColor.a += (1 - backgroundColor.a) * step;
    MaterialOf(*background).color = backgroundColor;
}

void GameController::AlignCameraWithBackground(float _sizeTuner) {
    if (!background || !cameraScript || !gameCamera) return;
    cameraScript->set_enabled(false);
    const float w = background->bounds().size().x;
    const float aspect = gameCamera->aspect();
    // Portrait takes a subtraction, not a division: the framing the scenes were tuned with.
    const float size = aspect > 1 ? w / (2 * aspect) : w - aspect;
    gameCamera->orthographic_size = size + _sizeTuner;
    engine::launch(cameraScript->ReturnCamera(false, true), this);
    cameraScript->initialZoom = gameCamera->orthographic_size;
    cameraScript->set_enabled(true);
}

void GameController::AdjustBackground() {
    if (!background || !puzzle) return;
    engine::Transform& bg = background->transform();
    engine::Transform& root = puzzle->transform();
    bg.set_parent(&root, true);
    bg.set_as_first_sibling();
    bg.set_local_position({0, 0, 0.2f});
    if (!dynamic_cast<engine::SpriteRenderer*>(background.get())) return;
    const engine::Quaternion turned = root.rotation();
    root.set_local_rotation(engine::Quaternion{});
    bg.set_local_rotation(engine::Quaternion{});
    bg.set_local_scale({1, 1, 1});
    const engine::Bounds pb = puzzle->puzzleBounds;
    const engine::Bounds unscaled = background->bounds();
    bg.set_local_scale({pb.size().x / unscaled.size().x, pb.size().y / unscaled.size().y, bg.local_scale().z});
    const engine::Bounds bb = background->bounds();
    if (std::fabs(bb.min().x - pb.min().x) > 1 || std::fabs(bb.max().y - pb.max().y) > 1) {
        // A centre-pivoted picture: its top-left corner onto the puzzle origin.
        const engine::Vector3 p = bg.local_position();
        bg.set_local_position({p.x - bb.extents.x, p.y + bb.extents.y, p.z});
    }
    root.set_local_rotation(turned);
}

// ---------------------------------------------------------------- saved values

void GameController::Load() {
    if (!puzzle) return;
    const std::string name = PuzzleName();
    puzzle->LoadProgress(name);
    engine::PreferenceStore& prefs = Prefs();
    // The file may have been edited: a value that is no number of the key's range takes the
    // value the key stands for when it is missing.
    if (prefs.has_key(name + "_hints")) {
        remainingHints = engine::checked_number(prefs.get_int(name + "_hints", hintLimit), -MaxStoredCount,
                                                MaxStoredCount, hintLimit);
        if (hintCounterUI) hintCounterUI->text = std::to_string(remainingHints);
    } else {
        remainingHints = hintLimit;
    }
    remainingTime = prefs.has_key(name + "_timer")
                        ? engine::checked_number(prefs.get_float(name + "_timer", timer), -MaxStoredSeconds,
                                                 MaxStoredSeconds, timer)
                        : timer;
    if (prefs.has_key(name + "_elapsedTime"))
        elapsedTime = engine::checked_number(prefs.get_float(name + "_elapsedTime", elapsedTime), 0.0f,
                                             MaxStoredSeconds, elapsedTime);
}

void GameController::Save() {
    if (!puzzle) return;
    const std::string name = PuzzleName();
    puzzle->SaveProgress(name);
    engine::PreferenceStore& prefs = Prefs();
    prefs.set_int(name + "_hints", remainingHints);
    prefs.set_float(name + "_timer", timer - elapsedTime);  // negative without a time limit
    prefs.set_float(name + "_elapsedTime", elapsedTime);
}

void GameController::on_application_quit() {
    // The only place these values are written to disk. A store that cannot be reached
    // must not take the rest of the quit down with it.
    try {
        Save();
        engine::PreferenceStore::instance().save();
    } catch (const std::exception& e) {
        engine::Log::exception(e, &object());
    }
}

// ---------------------------------------------------------------- pause and scenes

void GameController::Pause() {
    engine::Time& t = engine::time();
    if (t.time_scale() > 0) {
        t.set_time_scale(0);
        engine::Application::set_cursor_confined(false);
    } else {
        t.set_time_scale(1);
        engine::Application::set_cursor_confined(true);
    }
}

void GameController::LoadLevel(std::int32_t _levelId) {
    engine::time().set_time_scale(1);
    engine::load_scene(_levelId);
}
