#pragma once
// Social-network service: started once, with no callbacks; nothing waits for the outcome.
#include <string_view>

namespace engine {

class SocialService {
public:
    virtual ~SocialService() = default;
    // Starts the service with the identifiers and options of its own build configuration.
    virtual void start() = 0;
};

// The desktop has no social network: a start is one information line in the engine log.
class DesktopSocialService final : public SocialService {
public:
    static constexpr std::string_view kStartLine = "Social service started (desktop stand-in: nothing is sent)";
    void start() override;
};

}  // namespace engine
