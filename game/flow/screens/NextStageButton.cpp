/*
 * Drives the arrow's visibility from three signals: the unlock setting, entry to the title and a
 * change of stage index. The last two go through ApplyVisibility, which reads the saved progress.
 * The press tests only the stage count and then asks the stage manager to advance.
 */
#include "game/flow/screens/NextStageButton.hpp"

#include "engine/scene/scene_object.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/screens/GalleryArrow.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "game/flow/stages/StageManager.hpp"

void NextStageButton::on_start() {
    _canvas = object().get_component<engine::CanvasGroup>();
    _buttonImage = object().get_component<engine::Image>();
    SettingManager::AllStageUnlock
        .subscribe_distinct([this](bool unlocked) {
            if (unlocked) SetShown(true);
        })
        .add_to(*this);
    if (GameManager* game = GameManager::Instance()) {
        const engine::Ref<NextStageButton> self(this);
        // Needed besides the index subscription: a stage may have been completed since, and a
        // distinct subscription stays silent while the index is unchanged.
        game->OnTitleAction.add_listener([self] {
            if (NextStageButton* arrow = self.get())
                if (StageManager* stages = StageManager::Instance())
                    arrow->ApplyVisibility(stages->currentStageIndex.value());
        });
    }
    if (StageManager* stages = StageManager::Instance())
        stages->currentStageIndex.subscribe_distinct([this](std::int32_t index) { ApplyVisibility(index); })
            .add_to(*this);
    OnClickCallback = [] {
        StageManager* stages = StageManager::Instance();
        if (!stages) return;
        // Never past the last stage object, even with every stage unlocked.
        if (stages->currentStageIndex.value() >= stages->GetStageAmount() - 1) return;
        stages->IncrementStageIndex();
    };
}

void NextStageButton::ApplyVisibility(int index) {
    const AchievementManager* progress = AchievementManager::Instance();
    const StageManager* stages = StageManager::Instance();
    // The sign test comes before the cast, which would turn -1 into a huge index.
    const bool completed = progress && index >= 0 && static_cast<std::size_t>(index) < progress->stageSaves.size() &&
                           progress->stageSaves[static_cast<std::size_t>(index)].isCompleted;
    // With 10 stages, a completed index 8 shows the arrow (8 < 9) and index 9 hides it.
    SetShown(completed && stages && index < stages->GetStageAmount() - 1);
}

void NextStageButton::SetShown(bool shown) { GalleryArrow::SetShown(_canvas.get(), _buttonImage.get(), shown); }
