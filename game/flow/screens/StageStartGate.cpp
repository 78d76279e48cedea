#include "game/flow/screens/StageStartGate.hpp"

// No offline warning and no ads in this build yet: always online, never an ad.
bool StageStartGate::IsOnline() { return true; }

void StageStartGate::ShowWarning() {}

engine::Task<> StagePacing::PlayCyclicInterstitial() { co_return; }
