#pragma once
// Values the game needs from outside its code: product name, policy address, service keys.
#include <string_view>

struct GameSettings {
    static constexpr std::string_view ProductName = "Jigsaw Gallery";
    // The maker's host with the path "/privacypolicy.html"; an example host until a real one exists.
    static constexpr std::string_view PrivacyPolicyUrl = "https://jigsaw-gallery.example/privacypolicy.html";
    // Identifies the app to the ad-mediation service: 9 lowercase hex characters (an example
    // value until the app is registered with a real service).
    static constexpr std::string_view MediationAppKey = "1a2b3c4d5";
};
