#include "game/puzzle/generation/GenerationScreen.hpp"

#include <algorithm>

#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/GameManager.hpp"

namespace {
float Clock() { return engine::time().unscaled_time(); }
}  // namespace

void GenerationScreen::on_start() {
    if (GameManager* gm = GameManager::Instance()) gm->MoveTo(GameStatus::InGame);
    if (completeOverlay) completeOverlay->set_active(false);
    if (messageLabel) messageLabel->text.clear();
    if (puzzleGenerator) {
        const engine::Ref<GenerationScreen> self(this);
        puzzleGenerator->onGenerationFailed.add_listener([self](const std::string& why) {
            if (self) self->ShowMessage("Sorry, " + why);
        });
    }
    // Before the first frame, or the play loop would judge the entry first.
    if (chooser) StartChosenPuzzle();
}

void GenerationScreen::ShowReadyMade(std::int32_t id) {
    if (!chooser || !gameController) return;
    const PuzzleController* before = gameController->puzzle.get();
    chooser->SwitchPuzzle(id);
    if (gameController->puzzle.get() != before) StartChosenPuzzle();
}

void GenerationScreen::StartChosenPuzzle() {
    if (!gameController || !gameController->puzzle) return;
    gameController->InitPuzzle();
    gameController->RestartPuzzle();
    // Still enabled, an entry played before keeps the counts of that play.
    if (gameController->puzzle) gameController->puzzle->CountAllPiecesRemaining();
}

void GenerationScreen::ShowMessage(const std::string& text) {
    if (!messageLabel) return;
    messageLabel->text = text;
    messageUntil = Clock() + messageSeconds;
}

bool GenerationScreen::OverlayShown() const { return completeOverlay && completeOverlay->active_self(); }

void GenerationScreen::on_update() {
    const float now = Clock();
    // The play controller moves the status on to Result when a puzzle is done; this screen
    // has no result page, so it shows its overlay and goes back to play at once (the finished
    // puzzle stays finished until the next generation).
    if (GameManager* gm = GameManager::Instance(); gm && gm->Equals(GameStatus::Result)) {
        gm->MoveTo(GameStatus::InGame);
        if (completeOverlay) completeOverlay->set_active(true);
        overlayUntil = now + overlaySeconds;
        engine::Log::info("Generated puzzle complete", &object());
    }
    if (overlayUntil >= 0 && now >= overlayUntil) {
        overlayUntil = -1;
        if (completeOverlay) completeOverlay->set_active(false);
    }
    if (messageUntil >= 0 && now >= messageUntil) {
        messageUntil = -1;
        if (messageLabel) messageLabel->text.clear();
    }
    if (gameController && gameController->puzzle && gameController->puzzle != framed &&
        !gameController->puzzle->pieces.empty())
        Frame(*gameController->puzzle);
}

// The camera looks at the puzzle and, below it, its scatter area, within the free part of
// the view; the camera controller takes that pose as its home.
void GenerationScreen::Frame(PuzzleController& puzzle) {
    framed = &puzzle;
    engine::Camera* cam = gameController->gameCamera ? gameController->gameCamera.get() : engine::Camera::main();
    if (!cam) return;
    const engine::Bounds b = puzzle.puzzleBounds;
    const engine::Vector3 area = puzzle.verticalAreasSize, offset = puzzle.verticalAreaOffset;
    float x0 = b.min().x, x1 = b.max().x, y0 = b.min().y, y1 = b.max().y;
    if (puzzle.decomposeToBottom) {
        const float cx = b.center.x + offset.x;
        x0 = std::min(x0, cx - area.x / 2);
        x1 = std::max(x1, cx + area.x / 2);
        y0 = std::min(y0, b.min().y - offset.y - area.y);
    }
    const float w = x1 - x0, h = y1 - y0;
    if (!(w > 0) || !(h > 0)) return;
    const float aspect = cam->aspect() > 0 ? cam->aspect() : 9.0f / 16.0f;
    const float size = std::max(h / (2 * framedHeight), w / (2 * aspect * 0.94f));
    const engine::Vector3 p = cam->transform().position();
    const engine::Vector3 pose{(x0 + x1) / 2, (y0 + y1) / 2 - (framedCentre - 0.5f) * 2 * size, p.z};
    cam->transform().set_position(pose);
    cam->orthographic_size = size;
    if (CameraController* c = gameController->cameraScript.get()) {
        c->SetInitialPosition(pose);
        c->SetInitialZoom(size);
    }
}
