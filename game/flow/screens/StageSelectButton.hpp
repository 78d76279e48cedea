#pragma once
// The title's play button: online test, interstitial pacing, "game_start", the title fade,
// then the stage shown in the gallery opens.
#include <memory>

#include "game/flow/screens/AbstructButton.hpp"
#include "game/ads/AdsCycle.hpp"

class StageSelectButton : public AbstructButton {
public:
    void on_start() override;

    // Made before the first frame; the press counter inside is shared.
    std::shared_ptr<AdsCycle> adsCycle;

private:
    engine::Task<> Play();
    std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
};
