/*
 * Redraws the gallery from two triggers, a change of stage index and each entry to the title, both
 * ending in UpdateGallery. That method reads the saved record of the stage and derives frame,
 * stars and picture from it. Frame and stars are each cleared before the new ones are switched on,
 * so nothing is left over from the stage shown before.
 */
#include "game/flow/screens/TitleView.hpp"

#include <string>

#include "engine/core/log.hpp"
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

void TitleView::on_start() {
    if (StageManager* stages = StageManager::Instance()) {
        stages->currentStageIndex
            .subscribe_distinct([this](std::int32_t index) {
                if (engine::Label* label = currentStageTMP.get()) label->text = "STAGE" + std::to_string(index + 1);
                UpdateGallery(index);
            })
            .add_to(*this);
    }
    if (GameManager* game = GameManager::Instance()) {
        // The listener may be called after this view is gone, so it holds a reference and tests it
        // first.
        const engine::Ref<TitleView> self(this);
        game->OnTitleAction.add_listener([self] {
            if (TitleView* view = self.get()) engine::launch(view->Title(), view);
        });
    }
}

engine::Task<> TitleView::Title() {
    // Redrawn even when the index is unchanged, since the play just finished may have completed
    // the stage or changed its clear time.
    if (StageManager* stages = StageManager::Instance()) UpdateGallery(stages->currentStageIndex.value());
    engine::CanvasGroup* group = backgroundCanvas.get();
    if (!group) co_return;
    co_await engine::tweens::alpha(*group, 0.0f, 1.0f, FadeInSeconds).set_ease(engine::Ease::Linear);
}

void TitleView::UpdateGallery(int stageIndex) {
    AchievementManager* progress = AchievementManager::Instance();
    // Without progress data the gallery keeps what it last showed.
    if (!progress) return;
    // An index without a record (past the last stage) shows as not completed.
    const bool completed = stageIndex >= 0 && static_cast<std::size_t>(stageIndex) < progress->stageSaves.size() &&
                           progress->stageSaves[static_cast<std::size_t>(stageIndex)].isCompleted;
    std::shared_ptr<engine::Sprite> picture;
    int stars = 0;
    if (completed) {
        SetShown(puzzleImage, true);
        const StarRule::Rating rating =
            StarRule::Rate(stageIndex, progress->stageSaves[static_cast<std::size_t>(stageIndex)].clearTime);
        ToggleFrame(rating.Frame);
        stars = rating.Stars;
        // This asks for the current stage's sprite, not the one for stageIndex. Both callers pass
        // the current index; a call with another one would pair the wrong picture with the frame.
        if (StageManager* stages = StageManager::Instance()) picture = stages->GetCurrentStageSprite();
    } else {
        SetShown(puzzleImage, false);
        ToggleFrame(FrameType::Empty);
    }
    ShowStarRating(stars);
    // Assigned in both cases: a stage not completed gets a null sprite, so the earlier painting is
    // not kept behind the disabled image.
    if (engine::Image* image = puzzleImage.get()) image->sprite = picture;
}

// The empty frame is switched off with the medal frames, so a medal never shows beside it.
void TitleView::ToggleFrame(FrameType _frameType) {
    SetShown(goldFrame, false);
    SetShown(silverFrame, false);
    SetShown(bronzeFrame, false);
    SetShown(emptyFrame, false);
    switch (_frameType) {
        case FrameType::Gold: SetShown(goldFrame, true); break;
        case FrameType::Silver: SetShown(silverFrame, true); break;
        case FrameType::Bronze: SetShown(bronzeFrame, true); break;
        case FrameType::Empty: SetShown(emptyFrame, true); break;
    }
}

void TitleView::ShowStarRating(int number) {
    // Going from a 3-star stage to a 1-star one would otherwise leave two stars lit.
    HideStarRating();
    for (int i = 0; i < number && static_cast<std::size_t>(i) < stargather.size(); ++i)
        SetShown(stargather[static_cast<std::size_t>(i)], true);
}

void TitleView::HideStarRating() {
    for (int i = 0; i < StarRatingAmount && static_cast<std::size_t>(i) < stargather.size(); ++i)
        SetShown(stargather[static_cast<std::size_t>(i)], false);
}
