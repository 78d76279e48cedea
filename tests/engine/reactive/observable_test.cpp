/*
 * Checks a value that tells its subscribers about changes. A subscriber is called at once with the
 * current value and then on each write that changes it, until its subscription is disposed of or
 * the component it is tied to is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reactive/observable.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

TEST(Observable, EqualWritesNotifyNobodyAndOthersStoreFirstThenNotifyInOrder) {
    ObservableValue<bool> v(true);
    std::vector<std::string> calls;
    v.subscribe([&](bool b) { calls.push_back(std::string("a") + (b ? "1" : "0")); });
    v.subscribe([&](bool b) {
        // The mark compares the stored value with the delivered one: "=" shows that the write was
        // stored before anyone was told.
        calls.push_back(std::string("b") + (b ? "1" : "0") + (v.value() == b ? "=" : "!"));
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1="}));  // delivered at once
    calls.clear();
    v.set_value(true);
    EXPECT_TRUE(calls.empty());
    v.set_value(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b0="}));
}

TEST(Observable, DistinctSubscriptionsAndDisposal) {
    ObservableValue<int> v(3);
    std::vector<int> seen;
    Subscription s = v.subscribe_distinct([&](int x) { seen.push_back(x); });
    v.set_value(4);
    v.set_value(4);
    // The write of 5 after this must not arrive, so the list stops at 4.
    s.dispose();
    v.set_value(5);
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

TEST(Observable, ASubscriptionTiedToAComponentEndsWithIt) {
    // Being static, the value keeps any subscription that is left behind, which is why the final
    // count of 0 is worth checking.
    static ObservableValue<float> shared(5);  // outlives the engine, as the settings do
    std::vector<float> seen;
    {
        testkit::Harness h;
        auto& o = h.object("o");
        auto& c = o.add_component<Component>();
        shared.subscribe([&](float f) { seen.push_back(f); }).add_to(c);
        shared.set_value(6);
        h.scene().destroy(o);
        h.frame();
        shared.set_value(7);
    }
    shared.set_value(8);
    EXPECT_EQ(seen, (std::vector<float>{5, 6}));
    EXPECT_EQ(shared.active_subscriptions(), 0u);
}
