/*
 * Checks how analytics events become JSON lines, how the desktop service appends them to a file,
 * and how the fake service behaves on a scripted clock. Two tables cover the pure text functions.
 * The desktop tests then send events under temporary data folders and read the file back,
 * including sends that cannot be written and must throw. The fake's tests mostly advance a harness
 * frame by frame, because its existence and its stamps depend on scaled game time.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/services/analytics.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;
using namespace std::chrono;

namespace {

system_clock::time_point at_ms(std::int64_t ms) { return system_clock::time_point(milliseconds(ms)); }

// A file that cannot be opened gives an empty list, so a missing log shows up as a wrong line
// count.
std::vector<std::string> lines_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct IsoCase {
    std::int64_t ms;
    const char* text;
};

class Iso8601 : public ::testing::TestWithParam<IsoCase> {};

TEST_P(Iso8601, WritesUtcWithMilliseconds) { EXPECT_EQ(iso8601_utc(at_ms(GetParam().ms)), GetParam().text); }

// The leap day checks the calendar. The -1 case needs rounding down: cutting toward zero would
// give second 0 with a negative millisecond part instead of 23:59:59.999 the day before.
INSTANTIATE_TEST_SUITE_P(Times, Iso8601,
                         ::testing::Values(IsoCase{0, "1970-01-01T00:00:00.000Z"},
                                           IsoCase{1746091800250, "2025-05-01T09:30:00.250Z"},
                                           IsoCase{951782400999, "2000-02-29T00:00:00.999Z"},
                                           IsoCase{-1, "1969-12-31T23:59:59.999Z"}));

struct LineCase {
    const char* label;
    const char* name;
    // No map and an empty map are different inputs: the first is written as null, the second as
    // {}.
    std::optional<EventParams> params;
    const char* line;
};

class AnalyticsLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(AnalyticsLine, IsOneJsonObjectWithParamsInTheirOrder) {
    const auto& c = GetParam();
    // The time is fixed at 0 and the whole text is compared, so key order, escaping and spacing
    // all count.
    EXPECT_EQ(DesktopAnalytics::event_line(c.name, c.params, at_ms(0)), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Events, AnalyticsLine,
    ::testing::Values(
        // "stage" before "score" as given, not sorted.
        LineCase{"ordered", "get_score", EventParams{{"stage", "3"}, {"score", "2"}},
                 R"({"event":"get_score","params":{"stage":"3","score":"2"},"time":"1970-01-01T00:00:00.000Z"})"},
        LineCase{"no_map", "view_ad_inst", std::nullopt,
                 R"({"event":"view_ad_inst","params":null,"time":"1970-01-01T00:00:00.000Z"})"},
        LineCase{"empty_map", "e", EventParams{}, R"({"event":"e","params":{},"time":"1970-01-01T00:00:00.000Z"})"},
        LineCase{"escaped_and_utf8", "広告", EventParams{{"q", "a\"b\n"}},
                 R"({"event":"広告","params":{"q":"a\"b\n"},"time":"1970-01-01T00:00:00.000Z"})"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DesktopAnalyticsTest, AppendsOneLinePerEventToTheFileInTheCurrentDataFolder) {
    TemporaryDataFolder folder;
    // No path is given here, so each send writes to the data folder that is current at that
    // moment.
    DesktopAnalytics analytics;
    EXPECT_TRUE(analytics.instance_exists());
    analytics.send_event("game_start", EventParams{{"stage", "12"}});
    analytics.send_event("view_ad_inst", std::nullopt);
    const auto lines = lines_of(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "game_start");
    EXPECT_EQ(first["params"], (nlohmann::json{{"stage", "12"}}));
    EXPECT_TRUE(nlohmann::json::parse(lines[1])["params"].is_null());
    {
        // While this scope lasts, `other` is the current folder. The same service object must
        // write its third event there, and the first file must still hold two lines afterwards.
        TemporaryDataFolder other;
        analytics.send_event("game_start", EventParams{{"stage", "1"}});
        EXPECT_EQ(lines_of(other / "analytics.jsonl").size(), 1u);
    }
    EXPECT_EQ(lines_of(folder / "analytics.jsonl").size(), 2u);
}

TEST(DesktopAnalyticsTest, UsesTheGivenClockAndFile) {
    TemporaryDataFolder folder;
    DesktopAnalytics analytics(folder / "events.jsonl", [] { return at_ms(1746091800250); });
    analytics.send_event("game_start", EventParams{{"stage", "1"}});
    EXPECT_EQ(lines_of(folder / "events.jsonl"),
              std::vector<std::string>{
                  R"({"event":"game_start","params":{"stage":"1"},"time":"2025-05-01T09:30:00.250Z"})"});
}

TEST(DesktopAnalyticsTest, AnEventThatCannotBeWrittenIsAWarningAndThrows) {
    TemporaryDataFolder folder;
    LogCapture log;
    // The parent folders do not exist and the service does not create them, so the write fails.
    // The caller gets the exception and the log gets a warning naming the event.
    DesktopAnalytics missing_folder(folder / "no" / "such" / "a.jsonl");
    EXPECT_THROW(missing_folder.send_event("game_start", std::nullopt), AnalyticsError);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"game_start\" could not be written"));
}

// This relies on no data folder being set when the test starts.
TEST(DesktopAnalyticsTest, WithoutADataFolderASendThrowsAnalyticsError) {
    LogCapture log;
    EXPECT_THROW(DesktopAnalytics().send_event("game_start", std::nullopt), AnalyticsError);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

TEST(FakeAnalyticsTest, AppearsAtTheScriptedScaledTime) {
    testkit::Harness h(0.1f);
    FakeAnalytics fake;
    fake.set_exists_from(0.4f);
    std::vector<bool> seen;
    for (int i = 0; i < 6; ++i) {
        // Sampled before each 0.1 step, so the six readings fall at about 0, 0.1, 0.2, 0.3, 0.4
        // and 0.5; the fifth is the first to reach 0.4.
        seen.push_back(fake.instance_exists());
        h.frame();
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, false, true, true}));
    // An explicit answer overrides the scripted time, even once that time has passed.
    fake.set_exists(false);
    EXPECT_FALSE(fake.instance_exists());
}

TEST(FakeAnalyticsTest, StandsStillWhileTimeIsFrozen) {
    testkit::Harness h(0.1f);
    FakeAnalytics fake;
    fake.set_exists_from(0.2f);
    // At scale 0 the ten frames add no scaled time, so the fake stays absent. After the scale
    // returns, two steps of 0.1 reach the scripted 0.2.
    h.time().set_time_scale(0);
    h.frames(10);
    EXPECT_FALSE(fake.instance_exists());
    h.time().set_time_scale(1);
    h.frames(2);
    EXPECT_TRUE(fake.instance_exists());
}

TEST(FakeAnalyticsTest, RecordsEventsWithTheirMapOrNoneAndStamps) {
    testkit::Harness h(0.5f);
    FakeAnalytics fake;
    // Two frames of 0.5 give the expected stamps: frame 2 and time 1.0.
    h.frames(2);
    fake.send_event("get_score", EventParams{{"stage", "3"}, {"score", "2"}});
    fake.send_event("view_ad_inst", std::nullopt);
    ASSERT_EQ(fake.events().size(), 2u);
    EXPECT_EQ(fake.events()[0].name, "get_score");
    EXPECT_EQ(fake.events()[0].params, (EventParams{{"stage", "3"}, {"score", "2"}}));
    EXPECT_EQ(fake.events()[0].frame, 2u);
    EXPECT_FLOAT_EQ(fake.events()[0].time, 1.0f);
    EXPECT_FALSE(fake.events()[1].params.has_value());
}

TEST(FakeAnalyticsTest, ScriptedFailuresAndSendsBeforeTheServiceExistsThrowAndAreNotRecorded) {
    FakeAnalytics fake;
    fake.set_throw_on_send(true);
    EXPECT_THROW(fake.send_event("a", std::nullopt), AnalyticsError);
    // The scripted failure is switched off first, so the second throw can only come from the
    // service not existing. Both refusals count in failed_sends, neither in events.
    fake.set_throw_on_send(false);
    fake.set_exists(false);
    EXPECT_THROW(fake.send_event("b", std::nullopt), AnalyticsError);
    EXPECT_TRUE(fake.events().empty());
    EXPECT_EQ(fake.failed_sends(), 2);
}

}  // namespace
