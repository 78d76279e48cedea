#pragma once
// The title's play button: online test, interstitial pacing, "game_start", the title fade,
// then the stage shown in the gallery opens.
#include <memory>

#include "game/flow/screens/AbstructButton.hpp"
#include "game/flow/screens/StageStartGate.hpp"

class StageSelectButton : public AbstructButton {
public:
    void on_start() override;

    std::unique_ptr<StagePacing> adsCycle;

private:
    engine::Task<> Play();
};
