/*
 * Checks what the preference store and the save file do with a file they cannot parse, and how the
 * atomic write under test behaves on success and failure. A bad file is renamed to a time-stamped
 * name next to it, an error is logged, and the store goes on from empty. If the rename fails,
 * writes to that file are refused, so its bytes survive. One table of bad contents is run against
 * both stores, with the other store alongside as a witness that it stays untouched.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.hpp"
#include "engine/storage/json_file.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/storage/temporary_data_folder.hpp"
#include "storage_test_support.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The two stores seen through the same small surface, so one table covers both.
struct StoreKind {
    const char* label;
    const char* file_name;
    std::function<void()> write_value;    // one value through the instance, reaching the file
    std::function<bool()> has_value;      // that value, read through the instance
    std::function<bool()> is_empty;
};

// The lambdas ask for the instance at each call and do not hold a reference, so they act on
// whichever data folder is current when they run.
StoreKind preferences() {
    return {"preferences", "preferences.json",
            [] {
                PreferenceStore::instance().set_int("PrivacyAgreement", 1);
                // A failed ASSERT returns from this lambda only, which is why it returns void; the
                // test that called it goes on.
                ASSERT_TRUE(PreferenceStore::instance().save());
            },
            [] { return PreferenceStore::instance().get_int("PrivacyAgreement") == 1; },
            [] { return PreferenceStore::instance().size() == 0; }};
}

StoreKind save_data() {
    // Unlike the preferences, this store reaches the file with the one call and needs no separate
    // save. The read's default is false, so a true result proves the value was stored.
    return {"save_data", "save.json", [] { ASSERT_TRUE(SaveData::instance().save("IsTutorialCompleted", true)); },
            [] { return SaveData::instance().load("IsTutorialCompleted", false); },
            [] { return SaveData::instance().size() == 0; }};
}

struct CorruptCase {
    const char* label;
    std::string bytes;
};

// The array and the text are valid JSON but not an object, so parsing alone does not make a file
// usable. A file of zero bytes also counts as corrupt and not as a new, empty store.
const CorruptCase kCorruptFiles[] = {
    {"not_json", "{not json"},
    {"truncated", "{\n  \"PrivacyAgreement\": 1,\n  \"Puz"},
    {"empty", ""},
    {"array", "[1, 2]"},
    {"text", "\"PrivacyAgreement\""},
    {"bad_utf8", "{\"k\": \"\xff\xfe\"}"},
};

// The int picks the store under test: 0 is the preferences and 1 the save data. kind() and other()
// always give opposite stores.
class CorruptStoreFile : public ::testing::TestWithParam<std::tuple<int, CorruptCase>> {
protected:
    StoreKind kind() const { return std::get<0>(GetParam()) == 0 ? preferences() : save_data(); }
    StoreKind other() const { return std::get<0>(GetParam()) == 0 ? save_data() : preferences(); }
    const CorruptCase& corrupt() const { return std::get<1>(GetParam()); }
    TemporaryDataFolder folder;
};

TEST_P(CorruptStoreFile, IsMovedAsideWithItsBytesReportedAndNothingElseIsLost) {
    const StoreKind k = kind();
    const StoreKind o = other();
    o.write_value();
    const fs::path file = folder / k.file_name;
    const fs::path other_file = folder / o.file_name;
    const std::string other_bytes = storage_test::read_bytes(other_file);
    storage_test::write_bytes(file, corrupt().bytes);

    // Next launch: the folder is opened anew.
    TemporaryDataFolder elsewhere;
    // Capture starts after the setup and before the first read, so the single error counted below
    // belongs to opening the bad file.
    LogCapture log;
    {
        ScopedDataFolder again(folder.path());
        // This first use loads the file and moves it aside, so it has to come before the search
        // for set-aside files.
        EXPECT_TRUE(k.is_empty());
        const auto aside = storage_test::set_aside_files(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(storage_test::read_bytes(aside[0]), corrupt().bytes);
        EXPECT_FALSE(fs::exists(file));
        ASSERT_EQ(log.count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.contains(LogLevel::Error, file.string()));
        EXPECT_TRUE(log.contains(LogLevel::Error, aside[0].string()));

        // The store works from empty; the set-aside bytes and the other store stay as they were.
        k.write_value();
        EXPECT_TRUE(k.has_value());
        EXPECT_EQ(storage_test::read_bytes(aside[0]), corrupt().bytes);
        EXPECT_TRUE(o.has_value());
        EXPECT_EQ(storage_test::read_bytes(other_file), other_bytes);
        EXPECT_EQ(storage_test::set_aside_files(other_file).size(), 0u);
    }
}

// Two stores times six contents give twelve tests.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptStoreFile,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::ValuesIn(kCorruptFiles)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "preferences_" : "save_data_") +
                                    std::get<1>(info.param).label;
                         });

TEST(CorruptStoreFileAgain, ASecondBadFileNeverReplacesTheFirstSetAsideOne) {
    TemporaryDataFolder folder;
    const fs::path file = folder / "save.json";
    storage_test::write_bytes(file, "first");
    { SaveData s(file); }
    storage_test::write_bytes(file, "second");
    { SaveData s(file); }
    const auto aside = storage_test::set_aside_files(file);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{storage_test::read_bytes(aside[0]), storage_test::read_bytes(aside[1])};
    // Sorted because the order in which the two files are listed says nothing about which was
    // moved first.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST(CorruptStoreFileName, CarriesTheUtcTimeOfTheMove) {
    const std::string name = set_aside_path("/data/save.json").filename().string();
    ASSERT_EQ(name.size(), std::string("save.json.corrupt-20250101T000000Z").size()) << name;
    EXPECT_EQ(name.rfind("save.json.corrupt-", 0), 0u) << name;
    // The prefix "save.json.corrupt-" takes 18 characters and the date 8, so the T stands at index
    // 26. Only the fixed characters are compared, as the time differs from run to run.
    EXPECT_EQ(name[26], 'T');
    EXPECT_EQ(name.back(), 'Z');
}

// A bad file that cannot even be renamed is left alone, and the store refuses to write
// over it. (Here the set-aside name would be longer than a file name may be, while the
// temporary name of a write still fits.)
TEST(UnmovableCorruptFile, IsNeverWrittenOver) {
    TemporaryDataFolder folder;
    // The name has 235 characters. The suffix ".corrupt-" plus a 16-character time adds 25, and
    // 260 is over the 255 bytes that common file systems allow.
    const fs::path file = folder / (std::string(230, 'p') + ".json");
    storage_test::write_bytes(file, "{broken");
    LogCapture log;
    PreferenceStore prefs(file);
    EXPECT_TRUE(log.contains(LogLevel::Error, "nor moved aside"));
    prefs.set_int("a", 1);
    EXPECT_FALSE(prefs.save());
    SaveData save(file);
    EXPECT_FALSE(save.save("a", 1));
    // A refused save also leaves no value in memory, so the store does not claim a key that the
    // file lacks.
    EXPECT_FALSE(save.key_exists("a"));
    EXPECT_EQ(storage_test::read_bytes(file), "{broken");
    // Deleting the whole save file is an explicit wish and lifts the guard.
    EXPECT_TRUE(save.delete_file());
    EXPECT_TRUE(save.save("a", 1));
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    TemporaryDataFolder folder;
    const fs::path file = folder / "f.json";
    ASSERT_TRUE(write_file_atomically(file, "one"));
    ASSERT_TRUE(write_file_atomically(file, "two"));
    EXPECT_EQ(storage_test::read_bytes(file), "two");
    // The listing would show a leftover temporary file under whatever name it was given.
    EXPECT_EQ(storage_test::file_names(folder.path()), std::vector<std::string>{"f.json"});
}

TEST(AtomicWrite, ReportsAFailureWithTheReasonAndLeavesWhatWasThere) {
    TemporaryDataFolder folder;
    fs::create_directory(folder / "f.json");  // a folder in the way cannot be replaced by a file
    const FileWriteResult r = write_file_atomically(folder / "f.json", "data");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("f.json"), std::string::npos) << r.error;
    EXPECT_TRUE(fs::is_directory(folder / "f.json"));
    EXPECT_EQ(storage_test::file_names(folder.path()), std::vector<std::string>{"f.json"});
    // A missing parent folder is not created by the write; it is reported as a failure.
    EXPECT_FALSE(write_file_atomically(folder / "missing" / "f.json", "data").ok);
}

}  // namespace
