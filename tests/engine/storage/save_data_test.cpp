/*
 * Checks SaveData, a keyed store that writes its JSON file on each successful change, with no
 * separate save step. The tests write values of several types, then read them through the same
 * store, through a second store on the same path, or as raw JSON. A batch gathers changes and
 * applies them together at commit(). When a write fails, both file and memory must stay as they
 * were, which the tests force with a file size limit. Record stands for a game's own type and
 * brings its own JSON conversions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "storage_test_support.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace stages {
// A record as game code writes one.
struct Record {
    // These defaults are also the fallback that the tests pass as Record{} when they load.
    int stageNumber = 0;
    bool isCompleted = false;
    float clearTime = 0;
    // Lets EXPECT_EQ compare single records and whole vectors of them, with clearTime compared
    // exactly.
    bool operator==(const Record&) const = default;
};
// Both conversions must stay in the namespace of Record, because nlohmann::json finds them by
// argument-dependent lookup.
void to_json(nlohmann::json& j, const Record& r) {
    j = {{"stageNumber", r.stageNumber}, {"isCompleted", r.isCompleted}, {"clearTime", float_to_json(r.clearTime)}};
}
// at() throws when a field is missing and get_to() when its type is wrong. A load has to turn that
// into the caller's default, as the record_missing_a_field case checks.
void from_json(const nlohmann::json& j, Record& r) {
    j.at("stageNumber").get_to(r.stageNumber);
    j.at("isCompleted").get_to(r.isCompleted);
    // 3600 applies when the field is there but float_from_json finds no float in it; a missing
    // clearTime still throws.
    r.clearTime = float_from_json(j.at("clearTime")).value_or(3600.0f);
}
}  // namespace stages

namespace {

using stages::Record;

class SaveDataTest : public ::testing::Test {
protected:
    // The order of these three members matters: file is built from folder, and store is opened on
    // file.
    TemporaryDataFolder folder;
    fs::path file = folder / "save.json";
    SaveData store{file};
    SaveData on_disk() const { return SaveData(file); }
    // Throws on a missing or broken file, since an empty text is not valid JSON, and so the test
    // fails.
    nlohmann::json file_json() const { return nlohmann::json::parse(storage_test::read_bytes(file)); }
};

TEST_F(SaveDataTest, EveryValueTypeReachesTheFileAtOnceAndReadsBack) {
    const std::vector<Record> records{{1, true, 12.3f}, {2, false, 3600.0f}};
    ASSERT_TRUE(store.save("IsTutorialCompleted", true));
    ASSERT_TRUE(store.save("_completeLatestStageNumber", 40));
    ASSERT_TRUE(store.save("DebugStar3Time", 5.5f));
    // A string literal could also convert to bool; the load below proves that it was stored as
    // text.
    ASSERT_TRUE(store.save("name", "text"));
    ASSERT_TRUE(store.save("ints", std::vector<int>{1, -2, 3}));
    ASSERT_TRUE(store.save("stageSaves", records));
    ASSERT_TRUE(store.save("one", Record{7, true, 0.1f}));

    const SaveData back = on_disk();  // no save call: each write went through
    // The default passed to each load differs from the saved value, so a miss cannot pass for a
    // hit.
    EXPECT_EQ(back.load("IsTutorialCompleted", false), true);
    EXPECT_EQ(back.load("_completeLatestStageNumber", 0), 40);
    EXPECT_EQ(back.load("DebugStar3Time", 0.0f), 5.5f);
    EXPECT_EQ(back.load<std::string>("name", ""), "text");
    EXPECT_EQ(back.load("ints", std::vector<int>{}), (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(back.load("stageSaves", std::vector<Record>{}), records);
    EXPECT_EQ(back.load("one", Record{}), (Record{7, true, 0.1f}));
}

TEST_F(SaveDataTest, RecordsAreJsonObjectsWithTheirFieldNames) {
    ASSERT_TRUE(store.save("stageSaves", std::vector<Record>{{1, true, 4.5f}}));
    const auto j = file_json();
    ASSERT_TRUE(j["stageSaves"].is_array());
    // 4.5 has an exact binary form, so the stored float and the double written here are equal.
    EXPECT_EQ(j["stageSaves"][0], (nlohmann::json{{"stageNumber", 1}, {"isCompleted", true}, {"clearTime", 4.5}}));
}

// A missing key, a missing file, or a stored value of another type: the default.
struct DefaultCase {
    const char* label;
    const char* file_text;  // null: no file
};

class SaveDataDefaults : public SaveDataTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(SaveDataDefaults, LoadsGiveTheDefaultWhenTheStoredValueIsNotOfTheAskedType) {
    // The file must be in place before the store below is opened on it.
    if (GetParam().file_text) storage_test::write_bytes(file, GetParam().file_text);
    const SaveData s(file);
    // Asked with both defaults, so a load that simply answers false, or true, fails one of the
    // two.
    EXPECT_EQ(s.load("k", false), false);
    EXPECT_EQ(s.load("k", true), true);
    EXPECT_EQ(s.load("k", -1), -1);
    EXPECT_EQ(s.load("k", -1.5f), -1.5f);
    EXPECT_EQ(s.load<std::string>("k", "d"), "d");
    EXPECT_EQ(s.load("k", std::vector<int>{9}), std::vector<int>{9});
    EXPECT_EQ(s.load("k", Record{9, false, 1}), (Record{9, false, 1}));
}

// The value under "k" must suit none of the types asked for. 2147483648 is one above the largest
// 32-bit integer, and 1e300 is far above the largest float, about 3.4e38. In the list one wrong
// element spoils the whole: the answer is the default {9}, not a shortened {1}.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataDefaults,
    ::testing::Values(DefaultCase{"no_file", nullptr}, DefaultCase{"no_key", R"({"other": 1})"},
                      DefaultCase{"null", R"({"k": null})"},
                      DefaultCase{"int_beyond_32_bits", R"({"k": 2147483648})"},
                      DefaultCase{"float_beyond_float", R"({"k": 1e300})"},
                      DefaultCase{"list_with_a_stranger", R"({"k": [1, "two"]})"},
                      DefaultCase{"record_missing_a_field", R"({"k": {"stageNumber": 1}})"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SaveDataTest, ScalarsDoNotConvertIntoEachOther) {
    ASSERT_TRUE(store.save("b", true));
    ASSERT_TRUE(store.save("i", 1));
    ASSERT_TRUE(store.save("f", 1.0f));
    // The stored true must not turn into 1, nor the 1 below into true or 1.0f; each load falls
    // back to its default.
    EXPECT_EQ(store.load("b", 7), 7);
    EXPECT_EQ(store.load("i", false), false);
    EXPECT_EQ(store.load("i", 7.0f), 7.0f);
    EXPECT_EQ(store.load("f", 7), 7);
    EXPECT_EQ(store.load<std::string>("i", "d"), "d");
    EXPECT_EQ(store.try_load<int>("i"), std::optional<int>(1));
    // try_load reports a miss as nullopt, so the caller needs no default that might equal a real
    // value. 1.0f stays a float even though it is whole.
    EXPECT_EQ(store.try_load<int>("f"), std::nullopt);
}

TEST_F(SaveDataTest, KeyExistsRegardlessOfTheStoredType) {
    EXPECT_FALSE(store.key_exists("IsTutorialCompleted"));
    // Saves false on purpose: the key counts as present whatever its value.
    ASSERT_TRUE(store.save("IsTutorialCompleted", false));
    EXPECT_TRUE(store.key_exists("IsTutorialCompleted"));
    EXPECT_TRUE(on_disk().key_exists("IsTutorialCompleted"));
}

TEST_F(SaveDataTest, DeletingAKeyReachesTheFile) {
    ASSERT_TRUE(store.save("IsTutorialCompleted", true));
    ASSERT_TRUE(store.save("_completeLatestStageNumber", 3));
    ASSERT_TRUE(store.delete_key("IsTutorialCompleted"));
    EXPECT_FALSE(store.key_exists("IsTutorialCompleted"));
    const SaveData back = on_disk();
    EXPECT_FALSE(back.key_exists("IsTutorialCompleted"));
    EXPECT_EQ(back.load("_completeLatestStageNumber", 0), 3);
    // The key being absent afterwards is what was asked for, so this is a success.
    EXPECT_TRUE(store.delete_key("never there"));
}

TEST_F(SaveDataTest, DeletingTheFileForgetsEverythingAndTheNextSaveStartsAFreshFile) {
    ASSERT_TRUE(store.save("a", 1));
    ASSERT_TRUE(store.save("b", 2));
    ASSERT_TRUE(store.delete_file());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(store.key_exists("a"));
    EXPECT_TRUE(store.delete_file()) << "deleting a missing file is no failure";
    ASSERT_TRUE(store.save("c", 3));
    // Compares the whole file, so a or b coming back from memory with the save of c would show.
    EXPECT_EQ(file_json(), (nlohmann::json{{"c", 3}}));
}

TEST_F(SaveDataTest, DeletingTheFileAlsoRemovesWhatUnfinishedWritesLeftAndNothingElse) {
    ASSERT_TRUE(store.save("a", 1));
    // What a write killed before its rename leaves, beside names that only look alike.
    const std::vector<std::string> leftovers{".save.json.tmp-a1B2c3", ".save.json.tmp-XXXXXX"};
    // A leftover is ".save.json.tmp-" and then exactly six characters. These miss by one trait:
    // seven characters, none at all, no leading dot, or the name of another store's file.
    const std::vector<std::string> others{".save.json.tmp-toolong", ".save.json.tmp-", "save.json.tmp-a1B2c3",
                                          ".preferences.json.tmp-a1B2c3", "preferences.json", "notes.txt"};
    for (const auto& n : leftovers) storage_test::write_bytes(folder / n, "{\"half\":");
    for (const auto& n : others) storage_test::write_bytes(folder / n, "keep");
    // A link of a leftover's name is not one of ours: it and what it points to stay.
    fs::create_directories(folder / "elsewhere");
    storage_test::write_bytes(folder / "elsewhere" / "target", "keep");
    fs::create_symlink(folder / "elsewhere" / "target", folder / ".save.json.tmp-LiNk00");

    ASSERT_TRUE(store.delete_file());
    std::vector<std::string> expected = others;
    expected.push_back("elsewhere");
    expected.push_back(".save.json.tmp-LiNk00");
    // file_names returns sorted names, so the expected list has to be sorted too. save.json is
    // absent from it because delete_file removed it.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(storage_test::file_names(folder.path()), expected);
    EXPECT_EQ(storage_test::read_bytes(folder / "elsewhere" / "target"), "keep");
}

TEST_F(SaveDataTest, ABatchChangesNothingUntilItIsCommittedThenEverythingAtOnce) {
    ASSERT_TRUE(store.save("gone", 1));
    {
        auto batch = store.batch();
        batch.save("ShowAdvertise", true).save("InterstitialLimitStageNumber", 3).save("DebugStar3Time", 5.0f);
        batch.delete_key("gone");
        // Pending changes show neither in the store nor in the file, and the key marked for
        // deletion is still there.
        EXPECT_FALSE(store.key_exists("ShowAdvertise"));
        EXPECT_FALSE(on_disk().key_exists("ShowAdvertise"));
        EXPECT_TRUE(store.key_exists("gone"));
        ASSERT_TRUE(batch.commit());
    }
    EXPECT_EQ(file_json(), (nlohmann::json{{"ShowAdvertise", true}, {"InterstitialLimitStageNumber", 3},
                                           {"DebugStar3Time", 5.0}}));
    EXPECT_EQ(store.load("InterstitialLimitStageNumber", 0), 3);
    EXPECT_FALSE(store.key_exists("gone"));
}

TEST_F(SaveDataTest, ABatchThatIsNeverCommittedIsDropped) {
    { store.batch().save("a", 1).save("b", 2); }
    // The batch was a temporary that ended with its statement; it left no key in memory and did
    // not create the file.
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SaveDataTest, LaterChangesInOneBatchWinInOrder) {
    // Order decides the result: if deletions were applied after all saves, k would be gone and the
    // load would give "".
    ASSERT_TRUE(store.batch().save("k", 1).delete_key("k").save("k", "last").commit());
    EXPECT_EQ(on_disk().load<std::string>("k", ""), "last");
}

// A write that fails part-way (here: the file size limit, as a full disk would) must leave
// the old file whole and memory as it was, for one change and for a batch alike.
class SaveDataFailedWrite : public SaveDataTest {
protected:
    // Puts a small, valid file in place while no limit is set, and keeps its bytes for the
    // comparison after the failure.
    void SetUp() override {
        ASSERT_TRUE(store.save("stageSaves", std::vector<Record>{{1, true, 4.0f}}));
        before = storage_test::read_bytes(file);
    }
    // Call it after the limit is lifted. The single file name shows that no temporary file stayed
    // behind, and a record count of 1 that the two records of the failed batch did not replace the
    // old one.
    void expect_nothing_changed() {
        EXPECT_EQ(storage_test::read_bytes(file), before);
        EXPECT_EQ(storage_test::file_names(folder.path()), std::vector<std::string>{"save.json"});
        EXPECT_FALSE(store.key_exists("_completeLatestStageNumber"));
        EXPECT_FALSE(store.key_exists("big"));
        EXPECT_EQ(store.load("stageSaves", std::vector<Record>{}).size(), 1u);
        EXPECT_TRUE(log.contains(LogLevel::Error, "could not be written"));
    }
    std::string before;
    LogCapture log;
    const std::string big = std::string(64 * 1024, 'x');
};

TEST_F(SaveDataFailedWrite, OneChangeIsUndone) {
    bool ok = true;
    {
        storage_test::FileSizeLimit limit(4096);
        ok = store.save("big", big);
    }
    EXPECT_FALSE(ok);
    expect_nothing_changed();
}

TEST_F(SaveDataFailedWrite, ABatchIsNeverHalfSaved) {
    bool ok = true;
    {
        storage_test::FileSizeLimit limit(4096);
        // The first two changes are small; the 65536 characters of big push the file over 4096
        // bytes. Changes written one by one would leave the stage number behind.
        ok = store.batch()
                 .save("_completeLatestStageNumber", 2)
                 .save("stageSaves", std::vector<Record>{{1, true, 4.0f}, {2, false, 3600.0f}})
                 .save("big", big)
                 .commit();
    }
    EXPECT_FALSE(ok);
    expect_nothing_changed();
    EXPECT_TRUE(store.save("_completeLatestStageNumber", 2)) << "the store works again afterwards";
}

TEST_F(SaveDataTest, TheInstanceFollowsTheCurrentDataFolder) {
    ASSERT_TRUE(SaveData::instance().save("IsTutorialCompleted", true));
    EXPECT_EQ(SaveData::instance().file(), data_folder() / "save.json");
    // on_disk() reads the fixture's own path, so this also shows that the fixture's folder is the
    // current data folder.
    EXPECT_TRUE(on_disk().key_exists("IsTutorialCompleted"));
    {
        TemporaryDataFolder other;
        EXPECT_FALSE(SaveData::instance().key_exists("IsTutorialCompleted"));
    }
    EXPECT_TRUE(SaveData::instance().load("IsTutorialCompleted", false));
}

TEST(SaveDataLoose, AStoreWithoutAFileRefusesWritesAndKeepsNothing) {
    LogCapture log;
    SaveData loose;
    EXPECT_FALSE(loose.save("a", 1));
    // The refused value must not linger in memory, where it would look saved until the program
    // ends.
    EXPECT_FALSE(loose.key_exists("a"));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

}  // namespace
