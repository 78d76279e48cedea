#pragma once
// Fits the rectangle of its own object to the screen's safe area, once, when created.
#include "engine/scene/component.hpp"

class SafeAreaAdjuster : public engine::Component {
public:
    void on_create() override;
};
