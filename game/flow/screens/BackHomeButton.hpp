#pragma once
// The in-game home button: back to the title, once the first-run tutorial is over.
#include "game/flow/screens/AbstructButton.hpp"

class BackHomeButton : public AbstructButton {
public:
    void on_start() override;
};
