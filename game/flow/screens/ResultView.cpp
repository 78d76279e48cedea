/*
 * Reacts to two game states: Initialize hides the stars, and Result fills the screen and fades the
 * painting in. The rating comes from the progress manager's current clear time, not from the saved
 * one. ShowStarRating only switches stars on, so it relies on Hide having run before each result.
 */
#include "game/flow/screens/ResultView.hpp"

#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "game/flow/stages/StageManager.hpp"
#include "game/flow/stages/StarRule.hpp"

namespace {
void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.get()) i->set_enabled(shown);
}
}  // namespace

void ResultView::on_start() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // The listeners are not tied to this component's lifetime, so they hold a reference and test
    // it on each call.
    const engine::Ref<ResultView> self(this);
    game->OnInitializeAction.add_listener([self] {
        if (ResultView* view = self.get()) view->Hide();
    });
    game->OnResultAction.add_listener([self] {
        if (ResultView* view = self.get()) engine::launch(view->Result(), view);
    });
}

void ResultView::Hide() {
    for (std::size_t i = 0; i < 3 && i < stargather.size(); ++i) SetShown(stargather[i], false);
}

engine::Task<> ResultView::Result() {
    StageManager* stages = StageManager::Instance();
    engine::Image* painting = resultPuzzlePainting.get();
    if (painting) {
        // Sprite and faint colour are set before the rating and the fade, so the previous painting
        // never shows through; without a stage manager the sprite is cleared.
        painting->sprite = stages ? stages->GetCurrentStageSprite() : nullptr;
        painting->color = {1, 1, 1, StartAlpha};
    }
    if (AchievementManager* progress = AchievementManager::Instance()) {
        const int index = stages ? stages->currentStageIndex.value() : 0;
        const StarRule::Rating rating = StarRule::Rate(index, progress->currentClearTime);
        ToggleFrame(rating.Frame);
        // The stars were hidden on Initialize.
        ShowStarRating(rating.Stars);
    }
    // Frame and stars are already set by now, so a missing painting costs only the fade.
    if (!painting) co_return;
    co_await engine::tweens::color(*painting, engine::Color{1, 1, 1, 1}, FadeInSeconds).set_ease(engine::Ease::InSine);
}

void ResultView::ToggleFrame(FrameType _frameType) {
    SetShown(goldFrame, false);
    SetShown(silverFrame, false);
    SetShown(bronzeFrame, false);
    switch (_frameType) {
        case FrameType::Gold: SetShown(goldFrame, true); break;
        case FrameType::Silver: SetShown(silverFrame, true); break;
        case FrameType::Bronze: SetShown(bronzeFrame, true); break;
        case FrameType::Empty: break;
    }
}

void ResultView::ShowStarRating(int number) {
    // A rating of 2 enables entries 0 and 1; a shorter list simply ends the loop.
    for (int i = 0; i < number && static_cast<std::size_t>(i) < stargather.size(); ++i)
        SetShown(stargather[static_cast<std::size_t>(i)], true);
}
