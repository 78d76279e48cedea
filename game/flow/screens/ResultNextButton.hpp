#pragma once
// The result screen's next button: online test, interstitial pacing, then the next stage
// (after the last one, stage 1) opens at once.
#include <memory>

#include "game/flow/screens/AbstructButton.hpp"
#include "game/ads/AdsCycle.hpp"

class ResultNextButton : public AbstructButton {
public:
    void on_start() override;

    // Made before the first frame; the press counter inside is shared.
    std::shared_ptr<AdsCycle> adsCycle;

private:
    engine::Task<> Next();
    std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
};
