#pragma once
// Sizes its rectangle to its rich text's preferred size once, at the end of the first frame
// (when the text set during creation is in place).
#include "engine/scene/component.hpp"
#include "engine/scene/routine.hpp"

class FitTextHeight : public engine::Component {
public:
    void on_start() override;

private:
    engine::Routine Fit();
};
