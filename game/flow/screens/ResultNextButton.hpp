#pragma once
// The result screen's next button: online test, interstitial pacing, then the next stage
// (after the last one, stage 1) opens at once.
#include <memory>

#include "game/flow/screens/AbstructButton.hpp"
#include "game/flow/screens/StageStartGate.hpp"

class ResultNextButton : public AbstructButton {
public:
    void on_start() override;

    std::unique_ptr<StagePacing> adsCycle;

private:
    engine::Task<> Next();
};
