/*
 * Installs a press action that looks up the save data and the game manager afresh each time, then
 * requests Title.
 */
#include "game/flow/screens/BackHomeButton.hpp"

#include "engine/storage/save_data.hpp"
#include "game/flow/GameManager.hpp"

void BackHomeButton::on_start() {
    OnClickCallback = [] {
        // The key's presence counts, not its value.
        if (!engine::SaveData::instance().key_exists(GameManager::TutorialKey)) return;
        if (GameManager* game = GameManager::Instance()) game->MoveTo(GameStatus::Title);
    };
}
