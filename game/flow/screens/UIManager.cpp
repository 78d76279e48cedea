/*
 * Registers one listener per game state and switches whole canvases in response. Title and InGame
 * set all three screens, so they work from whatever was showing before, while Result only adds its
 * screen on top. The fade is separate: the caller awaits it before it changes the state.
 */
#include "game/flow/screens/UIManager.hpp"

#include "engine/core/log.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/stages/StageManager.hpp"

namespace {

void SetShown(const engine::Ref<engine::Canvas>& canvas, bool shown) {
    // An unset reference is skipped, so one missing screen does not stop the others from
    // switching.
    if (engine::Canvas* c = canvas.get()) c->set_enabled(shown);
}

void SetTouchable(const engine::Ref<engine::CanvasGroup>& group, bool touchable) {
    if (engine::CanvasGroup* g = group.get()) g->blocks_raycasts = touchable;
}

}  // namespace

void UIManager::on_start() {
    // Only a warning: the handlers are still registered, and the helpers pass over what is
    // missing.
    if (!stageSelectView || !inGameView || !resultView || !titlePanelCanvasGroup || !inGameBackButton)
        engine::Log::warning("<b>UIManager</b>: a screen reference is missing in the scene", this);
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // The handlers outlive nothing: a destroyed manager's handlers do nothing.
    const engine::Ref<UIManager> self(this);
    game->OnTitleAction.add_listener([self] {
        if (UIManager* ui = self.get()) ui->Title();
    });
    game->OnInGameAction.add_listener([self] {
        if (UIManager* ui = self.get()) ui->InGame();
    });
    game->OnResultAction.add_listener([self] {
        if (UIManager* ui = self.get()) ui->Result();
    });
}

void UIManager::Title() {
    // Stage objects are switched off along with the in-game screen, so no puzzle stays active
    // behind the title.
    if (StageManager* stages = StageManager::Instance()) stages->DisableAllStage();
    SetShown(inGameView, false);
    SetShown(stageSelectView, true);
    SetShown(resultView, false);
    SetTouchable(inGameBackButton, true);
}

void UIManager::InGame() {
    SetTouchable(inGameBackButton, true);
    SetShown(stageSelectView, false);
    SetShown(inGameView, true);
    SetShown(resultView, false);
}

// The in-game screen stays under the result screen, its home button untouchable.
void UIManager::Result() { SetShown(resultView, true); }

// Result does not call this and leaves the button's touch state as it finds it.
void UIManager::DisableBackHome() { SetTouchable(inGameBackButton, false); }

engine::Task<> UIManager::TitlePageFadeOut() {
    engine::CanvasGroup* panel = titlePanelCanvasGroup.get();
    if (!panel) co_return;
    // Starts from 1 whatever the alpha was.
    panel->alpha = 1.0f;
    co_await engine::tweens::alpha(*panel, 1.0f, 0.0f, TitleFadeOutSeconds).set_ease(engine::Ease::Linear);
}
