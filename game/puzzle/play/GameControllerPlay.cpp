// The play controller's play: its registration on the state flow, stage entry, the
// per-frame loop with its drag rule, and the completion sequence.
#include <cmath>
#include <exception>
#include <memory>

#include "engine/app/application.hpp"
#include "engine/app/engine.hpp"
#include "engine/async/async_system.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/screens/CustomHaptic.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "game/puzzle/play/GameController.hpp"

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::instance(); }

bool IsInGame() {
    const GameManager* gm = GameManager::Instance();
    return gm && gm->Equals(GameStatus::InGame);
}

// Signed angle in degrees from a to b, both measured from the screen origin.
float SignedAngle(engine::Vector2 a, engine::Vector2 b) {
    const double denom = std::sqrt(static_cast<double>(a.sqr_magnitude()) * static_cast<double>(b.sqr_magnitude()));
    if (denom < 1e-15) return 0;
    const double cosine = std::fmin(std::fmax((a.x * b.x + a.y * b.y) / denom, -1.0), 1.0);
    const float angle = static_cast<float>(std::acos(cosine)) * engine::kRad2Deg;
    return a.x * b.y - a.y * b.x >= 0 ? angle : -angle;
}

}  // namespace

// ---------------------------------------------------------------- registration

void GameController::on_start() {
    _ct = destroy_token();
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // The actions outlive this component; a destroyed controller's handlers do nothing.
    const engine::Ref<GameController> self(this);
    game->OnInGameAction.add_listener([self] {
        if (GameController* c = self.get()) c->OnStageEntry();
    });
    game->OnInitializeAction.add_listener([self] {
        if (!self) return;
        if (GameManager* gm = GameManager::Instance()) gm->MoveTo(GameStatus::InGame);
    });
}

void GameController::OnStageEntry() {
    // Back to the start position at once, the zoom kept.
    if (cameraScript) engine::launch(cameraScript->ReturnCamera(false, false), this);
    InitPuzzle();
    RestartPuzzle();
}

// ---------------------------------------------------------------- stage entry

void GameController::InitPuzzle() {
    if (findByTag) {
        engine::Scene& s = scene();
        if (engine::SceneObject* main = s.find_with_tag(PuzzleController::MainTag))
            puzzle = main->get_component<PuzzleController>();
        if (engine::SceneObject* bg = s.find_with_tag(PuzzleController::BackgroundTag))
            background = bg->get_component<engine::Renderer>();
    }
    Load();
    InitUI();
    InitTimer();
    engine::Application::set_cursor_confined(true);
    if (!puzzle) {
        set_enabled(false);  // until something hands it a puzzle and enables it again
        return;
    }
    if (StartPuzzle(puzzle.get())) {
        puzzle->SetPiecesActive(true);
        PrepareBackground(background.get());
    }
}

bool GameController::StartPuzzle(PuzzleController* _puzzle) {
    if (!_puzzle) _puzzle = object().get_component<PuzzleController>();
    if (!_puzzle) {
        engine::Log::warning(
            "<b>Mosaiq::GameController:</b> <i>PuzzleController</i> should be assigned to <i>puzzle</i> property - "
            "please check " +
                object().name(),
            &object());
        return false;
    }
    // The puzzle about to be played needs its piece list before it can be scattered.
    const bool prepared = _puzzle->pieces.empty();
    if (prepared) _puzzle->Prepare();
    if (puzzle && puzzle.get() != _puzzle) puzzle->object().set_active(false);
    puzzle = _puzzle;
    const bool wasEnabled = _puzzle->is_active_and_enabled();
    _puzzle->object().set_active(true);
    // Enabled before it had a list, its enable step counted no pieces: count them as it would.
    if (prepared && wasEnabled) _puzzle->CountAllPiecesRemaining();
    const std::string name = _puzzle->object().name();
    if (!(Prefs().has_key(name + PuzzleController::PositionsSuffix) && _puzzle->enablePositionSaving)) {
        if (invertRules)
            _puzzle->NonrandomPuzzle();
        else
            _puzzle->DecomposePuzzle(false, nullptr);
    }
    _puzzle->invertedRules = invertRules;
    gameFinished = false;
    return true;
}

void GameController::SwitchPuzzle(PuzzleController* _puzzle, engine::Renderer* _background) {
    if (_puzzle && _puzzle != puzzle.get()) StartPuzzle(_puzzle);
    if (_background && _background != background.get()) PrepareBackground(_background);
}

void GameController::RestartPuzzle() {
    if (puzzle) {
        const std::string name = PuzzleName();
        Prefs().set_string(name, "");
        Prefs().delete_key(name + PuzzleController::PositionsSuffix);
    }
    if (background && !invertRules) {
        if (puzzle) puzzle->SetPiecesActive(true);
        if (backgroundTransparency < 1) {
            backgroundColor.a = backgroundTransparency;
            if (background->material()) background->material()->color = backgroundColor;
        }
    }
    gameFinished = false;
    ResetPuzzle();
}

void GameController::ResetPuzzle() {
    if (!puzzle) return;
    engine::Time& t = engine::time();
    // Held at 0 while the pieces go home and scatter, so nothing moves before the play starts.
    t.set_time_scale(0);
    const std::string name = PuzzleName();
    puzzle->ResetProgress(name);
    remainingHints = hintLimit;
    timerTime = t.time() + timer;
    Prefs().set_int(name + HintsSuffix, hintLimit);
    Prefs().set_float(name + TimerSuffix, timer);
    if (hintCounterUI) ShowHintCount();
    puzzle->DecomposePuzzle(false, nullptr);
    t.set_time_scale(1);
}

void GameController::Restart() {
    engine::time().set_time_scale(1);
    if (PuzzleController* p = puzzle.get()) {
        const std::string name = PuzzleName();
        Prefs().set_string(name, "");
        Prefs().delete_key(name + PuzzleController::PositionsSuffix);
        Prefs().set_int(name + HintsSuffix, hintLimit);
        Prefs().set_float(name + TimerSuffix, timer);
        // The puzzle object stays active, so its enable step does not reset the counters;
        // without this a replay would complete after fewer drops than pieces.
        p->CountAllPiecesRemaining();
    }
    if (GameManager* gm = GameManager::Instance()) gm->MoveTo(GameStatus::Initialize);
}

// ---------------------------------------------------------------- per-frame loop

void GameController::on_update() {
    // A step that fails is logged and the next frame plays on, as a failing routine would.
    try {
        RunFrame();
    } catch (...) {
        engine::log_task_failure(std::current_exception(), this, "the play step");
    }
}

engine::Vector3 GameController::GetPointerPosition(const engine::Camera& _camera) {
    const engine::Input& in = engine::input();
    const engine::Vector2 screen = in.touch_count() > 0 ? in.touch(0).position : in.mouse_position();
    const engine::Vector3 w = _camera.screen_to_world_point({screen.x, screen.y, 0});
    oldPointerPosition = w;
    return w;
}

float GameController::GetRotationDirection() const {
    const engine::Input& in = engine::input();
    if (puzzle && puzzle->gradualRotation) {
        for (const engine::Touch& t : in.touches())
            if (t.tap_count == 2) return 1;
        return 0;
    }
    if (in.touch_count() < 2) return 0;
    const engine::Touch& t0 = in.touch(0);
    const engine::Touch& t1 = in.touch(1);
    return SignedAngle(t0.position, t1.position) -
           SignedAngle(t0.position - t0.delta_position, t1.position - t1.delta_position);
}

void GameController::RunFrame() {
    if (!IsInGame()) return;
    PuzzleController* pz = puzzle.get();
    if (!pz || engine::time().time_scale() <= 0 || gameFinished || !gameCamera) {
        if (gameFinished && !invertRules) ShowBackground();
    } else {
        if (FeedPuzzle(*pz) == PuzzleState::PuzzleAssembled && !gameFinished) {
            // Starts once: the sequence marks the play finished before its first wait. The
            // clock and the labels of this frame follow when the sequence ends, never before.
            engine::launch(CompleteAndFinishFrame(), this);
            return;
        }
        UpdateClock();
    }
    UpdateBoardState();
}

PuzzleState GameController::FeedPuzzle(PuzzleController& pz) {
    const engine::Vector3 p = GetPointerPosition(*gameCamera);
    const engine::Input& in = engine::input();
    // A press on empty board pans: the camera marks inMovement in its late step, so
    // from the next frame on this press never reaches the puzzle. A press over the UI
    // picks nothing, but a piece already held keeps following over it.
    const bool drag = in.pointer_held() && !(cameraScript && cameraScript->inMovement) &&
                      (pz.GetCurrentPiece() != nullptr || !engine::UiEventSystem::get().is_pointer_over_ui());
    const float r = GetRotationDirection();
    return pz.ProcessPuzzle(p, drag, r);
}

void GameController::UpdateClock() {
    ProcessTimer();
    if (elapsedTimeUI && IsInGame()) elapsedTimeUI->text = GetElapsedTime();
}

void GameController::UpdateBoardState() {
    // No pan or zoom while a piece is carried.
    if (cameraScript && puzzle) cameraScript->set_enabled(puzzle->GetCurrentPiece() == nullptr);
    if (puzzle && piecesLeftUI) {
        const auto total = static_cast<std::int32_t>(puzzle->pieces.size());
        piecesLeftUI->text = std::to_string(total - puzzle->remainingPieces()) + "/" + std::to_string(total);
    }
}

engine::Task<> GameController::CompleteAndFinishFrame() {
    const engine::Ref<GameController> self(this);
    co_await CompletePuzzle();
    if (!self) co_return;
    UpdateClock();
    UpdateBoardState();
}

engine::Task<> GameController::CompletePuzzle() {
    const engine::Ref<GameController> self(this);
    if (UIManager* ui = UIManager::Instance()) ui->DisableBackHome();
    // Set before the first wait: later frames take the finished path, and no second
    // completion can start.
    gameFinished = true;
    if (AchievementManager* progress = AchievementManager::Instance()) {
        progress->RecordClearTime(elapsedTime);
        progress->IncrementCompleteStageIndex();
    }
    if (CameraController* camera = cameraScript.get()) {
        const engine::Ref<CameraController> glider(camera);
        try {
            co_await camera->ReturnCamera(false, true);
        } catch (const engine::OperationCancelled&) {
            // A camera that went away mid-glide has nothing left to move and the sequence
            // goes on; a glide stopped with the camera still there is the engine shutting
            // down, and the sequence ends with it.
            if (glider) throw;
        }
        // Gone during the glide: nothing of the sequence follows.
        if (!self) throw engine::OperationCancelled{};
    }
    co_await engine::delay(ClearEffectDelay, _ct);
    if (stageClearEffect) stageClearEffect->object().set_active(true);
    CustomHaptic::PlayMultiple(HapticPreset::HeavyImpact, 2);
    co_await engine::delay(ResultDelay, _ct);
    if (GameManager* gm = GameManager::Instance()) gm->MoveTo(GameStatus::Result);
}
