/*
 * Checks how a PreferenceStore holds typed values in memory, writes them to one JSON file on
 * save() and reads them back. Most tests change one store, save it, and then read through a second
 * store built on the same path, so the answer comes from the file and not from memory. Later tests
 * make a write fail under a file size limit and look at the file, the folder and the unsaved flag.
 * The last one uses the shared instance(), whose file depends on the data folder current at the
 * time of the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "storage_test_support.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Must stay above file: members are initialised in declaration order, and the path is built
    // from this folder.
    TemporaryDataFolder folder;
    fs::path file = folder / "preferences.json";
    // What a later launch would read.
    PreferenceStore on_disk() const { return PreferenceStore(file); }
};

// The label becomes the last part of the test name, so it must be unique in the list and use just
// letters, digits and underscores.
struct FloatCase {
    const char* label;
    float value;
};

class PreferenceFloatRoundTrip : public PreferenceStoreTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(PreferenceFloatRoundTrip, ASavedFloatReadsBackBitForBit) {
    const float v = GetParam().value;
    {
        PreferenceStore store(file);
        store.set_float("k", v);
        ASSERT_TRUE(store.save());
    }
    // 123 is none of the listed values, so a key lost on the way shows up as a wrong number, and
    // in the NaN case as a number that is not NaN.
    const float back = on_disk().get_float("k", 123.0f);
    // NaN compares unequal to itself, so equality would fail even after a perfect round trip.
    if (std::isnan(v)) {
        EXPECT_TRUE(std::isnan(back));
    } else {
        EXPECT_EQ(back, v);
        // -0.0f == 0.0f is true, so a lost minus sign on zero is caught by this line alone.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
}

// JSON numbers cannot spell infinity or NaN, so the last three cases need some other form in the
// file that still reads back as a float.
INSTANTIATE_TEST_SUITE_P(
    Values, PreferenceFloatRoundTrip,
    ::testing::Values(FloatCase{"tenth", 0.1f}, FloatCase{"negative", -3.5f}, FloatCase{"whole", 90.0f},
                      FloatCase{"zero", 0.0f}, FloatCase{"negative_zero", -0.0f}, FloatCase{"tiny", 5e-5f},
                      FloatCase{"large", 1.234568e7f}, FloatCase{"max", std::numeric_limits<float>::max()},
                      FloatCase{"lowest", std::numeric_limits<float>::lowest()},
                      FloatCase{"denormal", std::numeric_limits<float>::denorm_min()},
                      FloatCase{"infinity", std::numeric_limits<float>::infinity()},
                      FloatCase{"minus_infinity", -std::numeric_limits<float>::infinity()},
                      FloatCase{"nan", std::numeric_limits<float>::quiet_NaN()}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PreferenceStoreTest, IntegersAndTextsReadBackExactly) {
    // An empty text, texts full of separators, characters that JSON has to escape, and text
    // outside ASCII.
    const std::string texts[] = {"", "0|3|4|", "2/-3.5/1.25/0.299/90|", "quote \" backslash \\ newline \n tab \t",
                                 "同意する"};
    {
        PreferenceStore store(file);
        store.set_int("min", std::numeric_limits<std::int32_t>::min());
        store.set_int("max", std::numeric_limits<std::int32_t>::max());
        store.set_int("PrivacyAgreement", 1);
        for (std::size_t i = 0; i < std::size(texts); ++i) store.set_string("t" + std::to_string(i), texts[i]);
        ASSERT_TRUE(store.save());
    }
    const PreferenceStore back = on_disk();
    EXPECT_EQ(back.get_int("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(back.get_int("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(back.get_int("PrivacyAgreement"), 1);
    // The default "missing" tells a stored empty text, as in t0, from a key that was lost.
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(back.get_string("t" + std::to_string(i), "missing"), texts[i]) << i;
    // Three integers and five texts make 8, so the round trip neither dropped nor added a key.
    EXPECT_EQ(back.size(), 3 + std::size(texts));
}

// A key holds one typed value; a read of another type is a miss.
struct MismatchCase {
    const char* label;
    // A plain function pointer; the lambdas in the case list convert to it because they capture
    // nothing.
    void (*store)(PreferenceStore&);
    // These three fields hold what check() must get when it asks for "k" with the defaults -7,
    // -7.5f and "dflt". At most one differs from its default: the one of the stored type.
    std::int32_t int_read;
    float float_read;
    const char* string_read;
};

class PreferenceTypeMismatch : public PreferenceStoreTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(PreferenceTypeMismatch, AReadWithAnotherTypeGivesTheDefaultInMemoryAndAfterReload) {
    const auto& c = GetParam();
    PreferenceStore store(file);
    c.store(store);
    ASSERT_TRUE(store.save());
    // Runs on the live store and on a reloaded one, since the type has to survive in the file too.
    // has_key must be true even where a typed read misses.
    auto check = [&](const PreferenceStore& p, const char* which) {
        EXPECT_TRUE(p.has_key("k")) << which;
        EXPECT_EQ(p.get_int("k", -7), c.int_read) << which;
        EXPECT_EQ(p.get_float("k", -7.5f), c.float_read) << which;
        EXPECT_EQ(p.get_string("k", "dflt"), c.string_read) << which;
    };
    check(store, "in memory");
    check(on_disk(), "reloaded");
}

// whole_float is the delicate case: written as a bare 5 it would come back as an integer, and
// get_float would give -7.5. retyped shows that the second set replaces both the value and its
// type.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceTypeMismatch,
    ::testing::Values(MismatchCase{"int", [](PreferenceStore& s) { s.set_int("k", 5); }, 5, -7.5f, "dflt"},
                      MismatchCase{"whole_float", [](PreferenceStore& s) { s.set_float("k", 5.0f); }, -7, 5.0f, "dflt"},
                      MismatchCase{"numeric_text", [](PreferenceStore& s) { s.set_string("k", "5"); }, -7, -7.5f, "5"},
                      MismatchCase{"retyped", [](PreferenceStore& s) { s.set_string("k", "x"); s.set_int("k", 2); }, 2,
                                   -7.5f, "dflt"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PreferenceStoreTest, ChangesReachTheFileOnlyOnSave) {
    PreferenceStore store(file);
    store.set_int("Puzzle_1_hints", 3);
    EXPECT_TRUE(store.has_unsaved_changes());
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.has_unsaved_changes());
    EXPECT_EQ(on_disk().get_int("Puzzle_1_hints"), 3);

    // From here memory and file differ on purpose: until the next save the file still has the
    // hints key and knows nothing of Puzzle_1.
    store.delete_key("Puzzle_1_hints");
    store.set_string("Puzzle_1", "0|");
    EXPECT_TRUE(on_disk().has_key("Puzzle_1_hints"));
    EXPECT_FALSE(on_disk().has_key("Puzzle_1"));
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(on_disk().has_key("Puzzle_1_hints"));
    EXPECT_EQ(on_disk().get_string("Puzzle_1"), "0|");

    store.delete_all();
    EXPECT_FALSE(store.has_key("Puzzle_1"));
    // The one key left in the file is Puzzle_1, because delete_all has so far emptied just the
    // memory.
    EXPECT_EQ(on_disk().size(), 1u);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(on_disk().size(), 0u);
}

// Removing what is not there must not raise the unsaved flag, neither for one key nor for an empty
// store.
TEST_F(PreferenceStoreTest, DeletingAMissingKeyIsNoChange) {
    PreferenceStore store(file);
    store.delete_key("nothing");
    store.delete_all();
    EXPECT_FALSE(store.has_unsaved_changes());
}

TEST_F(PreferenceStoreTest, FileValuesTakeTheirTypeFromTheJsonAndForeignValuesAreReportedAndIgnored) {
    storage_test::write_bytes(file, R"({"i": 5, "f": 5.0, "s": "x", "b": true, "big": 4294967296, "l": [1]})");
    // Has to exist before the store reads the file, or the warnings about foreign values would be
    // missed.
    LogCapture log;
    const PreferenceStore store(file);
    EXPECT_EQ(store.get_int("i"), 5);
    EXPECT_EQ(store.get_float("f"), 5.0f);
    // An integer in the file is not widened to a float, so the default comes back.
    EXPECT_EQ(store.get_float("i", -1.0f), -1.0f);
    EXPECT_EQ(store.get_string("s"), "x");
    EXPECT_FALSE(store.has_key("b"));
    // 4294967296 is 2^32, beyond a 32-bit integer; the key is dropped rather than cut down to 0.
    EXPECT_FALSE(store.has_key("big"));
    EXPECT_FALSE(store.has_key("l"));
    // One warning for each of b, big and l.
    EXPECT_EQ(log.count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"big\""));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(PreferenceStoreTest, TheFileIsIndentedJsonAPersonCanRead) {
    PreferenceStore store(file);
    store.set_int("PrivacyAgreement", 1);
    store.set_float("Puzzle_1_timer", 0.1f);
    ASSERT_TRUE(store.save());
    // Compares the exact bytes: two spaces of indent, a newline at the end, and 0.1f written as
    // 0.1, not as the longer digits it has when widened to a double.
    EXPECT_EQ(storage_test::read_bytes(file), "{\n  \"PrivacyAgreement\": 1,\n  \"Puzzle_1_timer\": 0.1\n}\n");
}

TEST_F(PreferenceStoreTest, AStoreWithoutAFileReportsItsSaveAsFailed) {
    LogCapture log;
    PreferenceStore loose;
    loose.set_int("a", 1);
    EXPECT_FALSE(loose.save());
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST_F(PreferenceStoreTest, AFailedWriteKeepsTheOldFileAndTheValuesInMemory) {
    {
        PreferenceStore store(file);
        store.set_string("old", "kept");
        ASSERT_TRUE(store.save());
    }
    const std::string before = storage_test::read_bytes(file);
    PreferenceStore store(file);
    // 65536 characters against a limit of 4096 bytes, so the write is sure to fail.
    store.set_string("big", std::string(64 * 1024, 'x'));
    LogCapture log;
    bool saved = true;
    {
        // The limit covers the save alone; it is lifted at the end of the block, before the checks
        // run.
        storage_test::FileSizeLimit limit(4096);
        saved = store.save();
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.contains(LogLevel::Error, "could not be saved"));
    EXPECT_EQ(storage_test::read_bytes(file), before);
    EXPECT_EQ(storage_test::file_names(folder.path()), std::vector<std::string>{"preferences.json"})
        << "no temporary file is left behind";
    // The flag has to survive the failure, as it tells the caller that the values in memory still
    // need a save.
    EXPECT_TRUE(store.has_unsaved_changes());
    EXPECT_TRUE(store.save()) << "a later save without the limit succeeds";
    EXPECT_EQ(on_disk().get_string("big").size(), 64u * 1024u);
}

TEST_F(PreferenceStoreTest, TheInstanceFollowsTheCurrentDataFolder) {
    PreferenceStore::instance().set_int("PrivacyAgreement", 1);
    ASSERT_TRUE(PreferenceStore::instance().save());
    // Left unsaved on purpose, to see what a change of folder does to it.
    PreferenceStore::instance().set_int("unsaved", 1);
    EXPECT_EQ(PreferenceStore::instance().file(), data_folder() / "preferences.json");
    {
        // Becomes the current data folder while it lives, so instance() now answers from an empty
        // place.
        TemporaryDataFolder other;
        EXPECT_FALSE(PreferenceStore::instance().has_key("PrivacyAgreement"));
    }
    // Back in the first folder the file is read again; the unsaved value was dropped.
    EXPECT_EQ(PreferenceStore::instance().get_int("PrivacyAgreement"), 1);
    EXPECT_FALSE(PreferenceStore::instance().has_key("unsaved"));
}

}  // namespace
