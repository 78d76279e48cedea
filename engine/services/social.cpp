/*
 * Writes one fixed log line for each start, nothing more.
 */
#include "engine/services/social.hpp"

#include "engine/core/log.hpp"

namespace engine {

void DesktopSocialService::start() { Log::info(kStartLine); }

}  // namespace engine
