/*
 * Checks how a Singleton component finds its instance and which values SettingManager starts with
 * and publishes. The first component created stays the instance, a duplicate removes itself but
 * not its object, and an inactive or destroyed one is not found. The settings are observable
 * statics: a subscriber gets the current value at once and after that hears about changes only.
 * Being static they outlive a test, so the settings test resets them at both ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/Singleton.hpp"

namespace {
class Manager : public Singleton<Manager> {};
// A second component on the duplicate's object, to show that the object and its other parts stay.
class Other : public engine::Component {};
}  // namespace

TEST(Singleton, TheFirstCreatedIsTheInstanceAndALaterDuplicateRemovesOnlyItself) {
    engine::testkit::Harness h;
    auto& a = h.object("a");
    Manager& first = a.add_component<Manager>();
    auto& b = h.object("b");
    b.add_component<Manager>();
    b.add_component<Other>();
    // The duplicate is looked for after a frame, when its removal has been carried out.
    h.frame();
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_EQ(b.get_component<Manager>(), nullptr);
    EXPECT_NE(b.get_component<Other>(), nullptr);
    EXPECT_TRUE(b.active_self());
}

TEST(Singleton, LookUpSkipsInactiveObjectsAndLogsEveryMiss) {
    engine::testkit::Harness h;
    engine::LogCapture log;
    h.scene().begin_load();
    auto& a = h.object("a");
    a.add_component<Manager>();
    // Switched off before the load ends, so the manager does not become the instance at start-up.
    a.set_active(false);
    h.scene().end_load();
    // Looked up twice on purpose: a miss is neither remembered nor logged just once, so the count
    // below has to be 2.
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);
    std::size_t lines = 0;
    // Adds 1 for each entry whose whole text matches. The type name in it includes the unnamed
    // namespace in which Manager stands.
    for (const auto& e : log.entries()) lines += e.message == "(anonymous namespace).Manager is nothing.";
    EXPECT_EQ(lines, 2u);
    a.set_active(true);
    // Found as soon as its object is active again, without a frame in between and in spite of the
    // earlier misses.
    EXPECT_NE(Manager::Instance(), nullptr);
}

TEST(Singleton, ADestroyedInstanceCountsAsNone) {
    engine::testkit::Harness h;
    auto& a = h.object("a");
    a.add_component<Manager>();
    h.scene().destroy(a);
    // The destroyed object is gone after this frame; the lookup must then give null and not the
    // old address.
    h.frame();
    engine::LogCapture log;
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(SettingManager, DefaultsAndNotifications) {
    SettingManager::ResetToDefaults();
    EXPECT_EQ(SettingManager::advertisementAreaHeight.value(), 100);
    EXPECT_TRUE(SettingManager::ShowAdvertise.value());
    EXPECT_FALSE(SettingManager::AllStageUnlock.value());
    EXPECT_FALSE(SettingManager::IsTutorialCompleted.value());
    EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), 0);
    EXPECT_EQ(SettingManager::InterstitialLimitStageNumber.value(), 1);
    EXPECT_EQ(SettingManager::SelectedStageNumber.value(), 1);
    EXPECT_FLOAT_EQ(SettingManager::DebugStar3Time.value(), 5);
    EXPECT_FLOAT_EQ(SettingManager::DebugStar2Time.value(), 10);

    std::vector<bool> seen;
    auto sub = SettingManager::ShowAdvertise.subscribe([&](bool b) { seen.push_back(b); });
    // Equal to the current value, so nobody is told. The list ends up with true from subscribing
    // and false from the change.
    SettingManager::ShowAdvertise.set_value(true);
    SettingManager::ShowAdvertise.set_value(false);
    sub.dispose();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    SettingManager::LatestCompleteStageNumber.set_value(3);
    int delivered = -1;
    // Disposed of in the same statement, yet the value has arrived, because the delivery happens
    // inside subscribe.
    SettingManager::LatestCompleteStageNumber.subscribe([&](int v) { delivered = v; }).dispose();
    EXPECT_EQ(delivered, 3);

    int calls = 0;
    auto s2 = SettingManager::DebugStar3Time.subscribe([&](float) { ++calls; });
    SettingManager::DebugStar3Time.set_value(5);
    EXPECT_EQ(calls, 1);  // only the delivery on subscribe
    s2.dispose();
    SettingManager::ResetToDefaults();
}
