#pragma once
// Switches the title, in-game and result screens as the app status moves, lets the
// in-game home button take touches or not, and fades the title panel out when a stage opens.
#include "engine/async/task.hpp"
#include "engine/ui/canvas.hpp"
#include "game/flow/Singleton.hpp"

class UIManager : public Singleton<UIManager> {
public:
    static constexpr float TitleFadeOutSeconds = 0.2f;

    // Registers the Title, InGame and Result handlers with the GameManager.
    void on_start() override;

    // The home button stops taking touches until the next Title or InGame entry.
    void DisableBackHome();
    // The title panel's alpha from 1 to 0 over 0.2 s, linear; completes with the fade.
    engine::Task<> TitlePageFadeOut();

    // Set with the scene.
    engine::Ref<engine::Canvas> stageSelectView;
    engine::Ref<engine::Canvas> inGameView;
    engine::Ref<engine::Canvas> resultView;
    engine::Ref<engine::CanvasGroup> titlePanelCanvasGroup;
    engine::Ref<engine::CanvasGroup> inGameBackButton;

private:
    void Title();
    void InGame();
    void Result();
};
