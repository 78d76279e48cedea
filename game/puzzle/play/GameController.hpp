#pragma once
// The play controller: plays one puzzle at a time. It hooks itself into the app state
// flow, enters a stage (finds the active puzzle, resets and scatters it), feeds the pointer
// to the puzzle model every frame, runs the elapsed clock, the optional count-down and the
// hints, fades the background in once the play is over, and runs the completion sequence
// that records the time and moves the flow on to the result screen.
#include <cstdint>
#include <string>

#include "engine/async/task.hpp"
#include "engine/core/cancellation.hpp"
#include "engine/core/math.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"
#include "game/puzzle/model/PuzzleController.hpp"
#include "game/puzzle/play/CameraController.hpp"
#include "game/puzzle/model/ScreenAnchor.hpp"

class GameController : public engine::Component {
public:
    // Completion timings in seconds of scaled time (the glide itself is the camera's 0.9 s).
    static constexpr float ClearEffectDelay = 0.5f;
    static constexpr float ResultDelay = 0.8f;
    // Preference key suffixes of a stage's remaining hints, remaining time and time played.
    static constexpr const char* HintsSuffix = "_hints";
    static constexpr const char* TimerSuffix = "_timer";
    static constexpr const char* ElapsedTimeSuffix = "_elapsedTime";
    // Bounds of the saved values: far past any play, and leaving the clock's whole-second
    // and the hint count's arithmetic room within a 32-bit int.
    static constexpr float MaxStoredSeconds = 1.0e9f;
    static constexpr std::int32_t MaxStoredCount = 1'000'000'000;

    // ---- Set with the scene
    // Converts the pointer to world space; the main camera when empty.
    engine::Ref<engine::Camera> gameCamera;
    engine::Ref<PuzzleController> puzzle;
    // The stage flow finds the active puzzle and background by tag at every stage entry.
    bool findByTag = false;
    ScreenAnchor fitToScreenAnchor = ScreenAnchor::None;  // not read
    bool alignWithCamera = false;                         // not read
    engine::Ref<engine::Renderer> background;
    // The background's alpha during play; 1 or more leaves its colour alone.
    float backgroundTransparency = 0.1f;
    // Optional; its parent object is the hint widget.
    engine::Ref<engine::Label> hintCounterUI;
    engine::Ref<engine::Label> timerCounterUI;
    engine::Ref<engine::RichText> piecesLeftUI;
    // Optional, but the elapsed clock (and so the clear time) is refreshed only while it exists.
    engine::Ref<engine::RichText> elapsedTimeUI;
    engine::Ref<engine::Component> musicToggleUI;  // not read
    engine::Ref<engine::Component> soundToggleUI;  // not read
    engine::Ref<engine::ParticleEffect> stageClearEffect;
    // Time limit of one play in seconds; 0 or less: no count-down.
    float timer = 0;
    // Hints per play; negative: unlimited, 0: none.
    std::int32_t hintLimit = -1;
    bool invertRules = false;

    // ---- Run-time state
    engine::Ref<CameraController> cameraScript;
    // Scaled time at which the count-down ends; the reference of the elapsed clock too.
    float timerTime = 20;
    float remainingTime = 0;
    float elapsedTime = 0;
    bool gameFinished = false;
    std::int32_t remainingHints = 0;
    engine::Color backgroundColor{0, 0, 0, 0};
    // The pointer's last world point; kept for scene controls, read by nothing here.
    static inline engine::Vector3 oldPointerPosition{};
    engine::CancellationToken _ct;

    // ---- Clock, widgets, saved values
    void InitUI();
    void InitTimer();
    void Load();
    void Save();
    void ShowHint();
    void AlignCameraWithBackground(float _sizeTuner);
    void AdjustBackground();
    void Pause();
    void LoadLevel(std::int32_t _levelId);

    // ---- Stage entry and play
    void InitPuzzle();
    bool StartPuzzle(PuzzleController* _puzzle);
    void SwitchPuzzle(PuzzleController* _puzzle, engine::Renderer* _background);
    void RestartPuzzle();
    void ResetPuzzle();
    void Restart();

    void on_enable() override;
    void on_start() override;
    void on_update() override;
    void on_application_quit() override;

private:
    friend struct GameControllerProbe;  // tests reach the private steps through it

    // Elapsed seconds since the last reset: |timer - (timerTime - now)|.
    float ElapsedSeconds() const;
    std::string GetElapsedTime();
    std::string SecondsToTimeString(float _seconds);
    void ProcessTimer();
    void PrepareBackground(engine::Renderer* _background);
    void ShowBackground();
    static engine::Vector3 GetPointerPosition(const engine::Camera& _camera);
    float GetRotationDirection() const;

    void OnStageEntry();
    // One step of the per-frame loop; the frame that completes the puzzle starts the
    // completion sequence and leaves the rest of its step to the end of it.
    void RunFrame();
    // The pointer to the puzzle model, with the drag rule of the board and the UI.
    PuzzleState FeedPuzzle(PuzzleController& pz);
    // The count-down and the elapsed clock's label.
    void UpdateClock();
    // The camera's pan and zoom while nothing is carried, and the pieces label.
    void UpdateBoardState();
    engine::Task<> CompleteAndFinishFrame();
    engine::Task<> CompletePuzzle();
    void ShowHintCount();
    std::string PuzzleName() const;
};
