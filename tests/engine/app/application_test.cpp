/*
 * Checks which addresses Application hands to its URL opener, which language it derives from the
 * locale, and that offline mode forces reachability down. The opener, the environment and the
 * offline switch outlive a single test, so each test undoes its change at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/application.hpp"

using namespace engine;

TEST(Application, OnlyWebAddressesWithAHostAreOpened) {
    std::vector<std::string> opened;
    Application::set_url_opener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {{"https://jigsaw-gallery.example/privacypolicy.html", true},
                 {"http://example.org/a?b=c", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"https://", false},
                 {"https:///x", false},
                 {"https://a.example/ --new-window", false},
                 {"https://a.example/\n", false},
                 {"-https://a.example/", false}};
    for (const auto& c : cases) EXPECT_EQ(Application::open_url(c.url), c.ok) << c.url;
    // Refused addresses must not reach the opener at all; a false result alone would not show
    // that.
    EXPECT_EQ(opened.size(), 2u);
    Application::set_url_opener(nullptr);
}

TEST(Application, LanguageComesFromTheLocale) {
    struct Case {
        const char* lang;
        SystemLanguage want;
    } cases[] = {{"ja_JP.UTF-8", SystemLanguage::Japanese}, {"en_US.UTF-8", SystemLanguage::English},
                 {"de_DE.UTF-8", SystemLanguage::Other}, {"C", SystemLanguage::English}};
    const char* keep_all = std::getenv("LC_ALL");
    // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = keep_all ? keep_all : "";
    for (const auto& c : cases) {
        setenv("LC_ALL", c.lang, 1);
        EXPECT_EQ(Application::system_language(), c.want) << c.lang;
    }
    // An unset variable and an empty one are different states, so the unset case is restored with
    // unsetenv.
    if (keep_all)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(Application, OfflineForcesReachabilityDown) {
    Application::set_offline(true);
    EXPECT_EQ(Application::internet_reachability(), NetworkReachability::NotReachable);
    Application::set_offline(false);
}
