#pragma once
// Settings that stand in for values the original build had built in.
#include <string_view>

struct GameSettings {
    static constexpr std::string_view ProductName = "Jigsaw Gallery";
    // The maker's host with the path "/privacypolicy.html"; an example host until a real one exists.
    static constexpr std::string_view PrivacyPolicyUrl = "https://jigsaw-gallery.example/privacypolicy.html";
};
