#pragma once
// Starts the social-network service once before the first frame; nothing waits for it.
#include "engine/scene/component.hpp"

class SocialSDK : public engine::Component {
public:
    void on_start() override;
};
