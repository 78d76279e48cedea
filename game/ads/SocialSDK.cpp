#include "game/ads/SocialSDK.hpp"

#include "engine/services/services.hpp"

// The service reads its identifiers and options from its own configuration.
void SocialSDK::on_start() { engine::Services::social().start(); }
