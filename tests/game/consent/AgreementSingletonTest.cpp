/*
 * Checks how AgreementSingleton finds and guards its one instance. Instance() searches the active
 * objects at the time of the call, so its answer changes when an object is switched on, and a
 * later component of the same type removes the whole object it sits on. Popup is the exception:
 * two of them can live side by side.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"
#include "game/consent/AgreementSingleton.hpp"
#include "game/consent/Popup.hpp"

namespace {

struct Consent : AgreementSingleton<Consent> {};
struct Sibling : engine::Component {};

TEST(AgreementSingleton, FindsTheComponentOnAnActiveObjectAndLogsNothingWhenThereIsNone) {
    engine::testkit::Harness h;
    engine::LogCapture log;
    EXPECT_EQ(Consent::Instance(), nullptr);
    auto& o = h.object("Consent");
    o.set_active(false);
    auto& c = o.add_component<Consent>();
    EXPECT_EQ(Consent::Instance(), nullptr);  // inactive objects are not searched
    EXPECT_TRUE(log.entries().empty());
    o.set_active(true);
    EXPECT_EQ(Consent::Instance(), &c);
}

TEST(AgreementSingleton, ALaterDuplicateTakesItsWholeObjectWithIt) {
    engine::testkit::Harness h;
    auto& first = h.object("First").add_component<Consent>();
    auto& second = h.object("Second");
    // Refs and not raw pointers, because both targets are destroyed during the frame and a Ref to
    // a destroyed target tests as false.
    const engine::Ref<Sibling> sibling = &second.add_component<Sibling>();
    const engine::Ref<engine::SceneObject> secondObject = &second;
    second.add_component<Consent>();
    h.frame();
    EXPECT_FALSE(secondObject);
    EXPECT_FALSE(sibling);
    EXPECT_EQ(Consent::Instance(), &first);
    EXPECT_TRUE(first.alive());
}

TEST(AgreementSingleton, ThePopupsOwnCreationStepSkipsTheDuplicateCheck) {
    engine::testkit::Harness h;
    const engine::Ref<PrivacyAgreement::Popup> a = &h.object("PopupA").add_component<PrivacyAgreement::Popup>();
    const engine::Ref<PrivacyAgreement::Popup> b = &h.object("PopupB").add_component<PrivacyAgreement::Popup>();
    h.frame();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    // With two popups alive, the one created first is returned.
    EXPECT_EQ(PrivacyAgreement::Popup::Instance(), a.get());
}

}  // namespace
