/*
 * Checks how the two JSON stores treat files they cannot use: the bad file is renamed with its
 * bytes intact, an error is logged, and the store carries on from empty. One table of damaged
 * contents runs against both stores, each time with the other store's healthy file beside it.
 * Further tests cover repeated damage, a file that cannot be renamed, the nesting limit, a FIFO in
 * place of the file, leftover temporaries and the atomic write beneath it all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include "engine/core/log.hpp"
#include "engine/storage/json_file.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/temporary_data_folder.hpp"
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

// Each function asks for the instance when it is called, not when the table entry is built, so it
// follows whichever data folder is current at that moment.
StoreKind preferences() {
    return {"preferences", "preferences.json",
            [] {
                PreferenceStore::instance().set_int("PrivacyAgreement", 1);
                // Setting a value does not yet write the file; save does. A failed ASSERT leaves
                // only this function, not the test that called it.
                ASSERT_TRUE(PreferenceStore::instance().save());
            },
            [] { return PreferenceStore::instance().get_int("PrivacyAgreement") == 1; },
            [] { return PreferenceStore::instance().size() == 0; }};
}

StoreKind save_data() {
    return {"save_data", "save.json", [] { ASSERT_TRUE(SaveData::instance().save("IsTutorialCompleted", true)); },
            [] { return SaveData::instance().load("IsTutorialCompleted", false); },
            [] { return SaveData::instance().size() == 0; }};
}

struct CorruptCase {
    const char* label;
    std::string bytes;
};

// An object whose unused key holds arrays nested so that the document is `depth` deep.
std::string nested_document(int depth) {
    // The outer object counts as the first level, so a depth of 3 gives {"unused": [[]]}. The
    // depth must be at least 1.
    const auto arrays = static_cast<std::size_t>(depth - 1);
    return "{\"unused\": " + std::string(arrays, '[') + std::string(arrays, ']') + "}";
}

// The array and the plain text are valid JSON, but a store needs an object at the top, so they
// count as corrupt too. The same goes for an existing file of zero bytes. The last entry is one
// level beyond what a later test loads successfully, which pins the limit from both sides.
const CorruptCase kCorruptFiles[] = {
    {"not_json", "{not json"},
    {"truncated", "{\n  \"PrivacyAgreement\": 1,\n  \"Puz"},
    {"empty", ""},
    {"array", "[1, 2]"},
    {"text", "\"PrivacyAgreement\""},
    {"bad_utf8", "{\"k\": \"\xff\xfe\"}"},
    // Copying or writing such a tree would exhaust the stack, or grow the file without bound.
    {"nested_100000_deep", nested_document(100000)},
    {"nested_5000_deep", nested_document(5000)},
    {"nested_one_past_the_limit", nested_document(kMaxJsonDepth + 1)},
};

class CorruptStoreFile : public ::testing::TestWithParam<std::tuple<int, CorruptCase>> {
protected:
    // The number in the parameter picks the store under test, 0 for preferences and 1 for save
    // data; other() returns the remaining one.
    StoreKind kind() const { return std::get<0>(GetParam()) == 0 ? preferences() : save_data(); }
    StoreKind other() const { return std::get<0>(GetParam()) == 0 ? save_data() : preferences(); }
    const CorruptCase& corrupt() const { return std::get<1>(GetParam()); }
    TemporaryDataFolder folder;
};

TEST_P(CorruptStoreFile, IsMovedAsideWithItsBytesReportedAndNothingElseIsLost) {
    const StoreKind k = kind();
    const StoreKind o = other();
    // Gives the undamaged store a real file first, so that the test can tell whether handling the
    // bad one touches it.
    o.write_value();
    const fs::path file = folder / k.file_name;
    const fs::path other_file = folder / o.file_name;
    const std::string other_bytes = storage_test::read_bytes(other_file);
    storage_test::write_bytes(file, corrupt().bytes);

    // Next launch: the folder is opened anew.
    TemporaryDataFolder elsewhere;
    // Capturing starts only now, so the single error expected below must come from the reopening.
    LogCapture log;
    {
        // Goes back to the first folder while `elsewhere` still exists, which makes the instances
        // read their files afresh.
        ScopedDataFolder again(folder.path());
        EXPECT_TRUE(k.is_empty());
        const auto aside = storage_test::set_aside_files(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(storage_test::read_bytes(aside[0]), corrupt().bytes);
        EXPECT_FALSE(fs::exists(file));
        // One report per bad file, naming both the original path and the new one so that a user
        // can find the bytes.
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

// Two stores times nine contents make 18 tests, with names such as "save_data_truncated".
INSTANTIATE_TEST_SUITE_P(Cases, CorruptStoreFile,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::ValuesIn(kCorruptFiles)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "preferences_" : "save_data_") +
                                    std::get<1>(info.param).label;
                         });

TEST(CorruptStoreFileAgain, ASecondBadFileNeverReplacesTheFirstSetAsideOne) {
    TemporaryDataFolder folder;
    const fs::path file = folder / "save.json";
    // Constructing a store reads its file, so each short scope here is one complete launch that
    // meets a bad file. Both may fall within the same second, and the time in the set-aside name
    // has no finer unit, so the second name must still come out different.
    storage_test::write_bytes(file, "first");
    { SaveData s(file); }
    storage_test::write_bytes(file, "second");
    { SaveData s(file); }
    const auto aside = storage_test::set_aside_files(file);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{storage_test::read_bytes(aside[0]), storage_test::read_bytes(aside[1])};
    // Sorted because the test makes no assumption about which file is listed first.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST(CorruptStoreFileName, CarriesTheUtcTimeOfTheMove) {
    const std::string name = set_aside_path("/data/save.json").filename().string();
    ASSERT_EQ(name.size(), std::string("save.json.corrupt-20250101T000000Z").size()) << name;
    EXPECT_EQ(name.rfind("save.json.corrupt-", 0), 0u) << name;
    // "save.json.corrupt-" takes 18 characters and the date eight more, which puts the T at index
    // 26.
    EXPECT_EQ(name[26], 'T');
    EXPECT_EQ(name.back(), 'Z');
}

// A bad file that cannot even be renamed is left alone, and the store refuses to write
// over it. (Here the set-aside name would be longer than a file name may be, while the
// temporary name of a write still fits.)
TEST(UnmovableCorruptFile, IsNeverWrittenOver) {
    TemporaryDataFolder folder;
    // The name has 235 characters. The set-aside suffix adds 25, giving 260, more than the 255
    // that common Linux file systems allow. A temporary name adds a dot in front and 11 characters
    // behind, giving 247, which fits; so only the guard prevents the write.
    const fs::path file = folder / (std::string(230, 'p') + ".json");
    storage_test::write_bytes(file, "{broken");
    LogCapture log;
    PreferenceStore prefs(file);
    EXPECT_TRUE(log.contains(LogLevel::Error, "nor moved aside"));
    prefs.set_int("a", 1);
    EXPECT_FALSE(prefs.save());
    // A second store of the other kind opened on the same file must hold back as well.
    SaveData save(file);
    EXPECT_FALSE(save.save("a", 1));
    // A refused save does not leave the key in memory either.
    EXPECT_FALSE(save.key_exists("a"));
    EXPECT_EQ(storage_test::read_bytes(file), "{broken");
    // Deleting the whole save file is an explicit wish and lifts the guard.
    EXPECT_TRUE(save.delete_file());
    EXPECT_TRUE(save.save("a", 1));
}

TEST(DeepStoreFile, AtTheLimitLoadsAndIsRewrittenNoLargerThanItsContent) {
    TemporaryDataFolder folder;
    const fs::path file = folder / "save.json";
    const std::string deep = nested_document(kMaxJsonDepth);
    storage_test::write_bytes(file, deep);
    LogCapture log;
    SaveData save(file);
    EXPECT_TRUE(save.key_exists("unused"));
    ASSERT_TRUE(save.save("IsTutorialCompleted", true));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
    // The content plus the new key and a little layout; an indented dump would repeat the
    // indentation of every level on every line.
    EXPECT_LT(storage_test::read_bytes(file).size(), deep.size() + 48);
    SaveData again(file);
    EXPECT_TRUE(again.load("IsTutorialCompleted", false));
    // The key holds arrays, so reading it as text gives nothing, yet it still exists: a wrong type
    // is not treated as a missing key.
    EXPECT_EQ(again.try_load<std::string>("unused"), std::nullopt);
    EXPECT_TRUE(again.key_exists("unused"));
    EXPECT_TRUE(storage_test::set_aside_files(file).empty());
}

TEST(DeepStoreFile, BracketsInsideTextsAreNoNesting) {
    TemporaryDataFolder folder;
    const fs::path file = folder / "preferences.json";
    // The escaped quote in the middle is the trap: a depth counter that took it for the end of the
    // text would count the 202 braces after it as nesting.
    const std::string text = std::string(200, '[') + "\\\"{{" + std::string(200, '{');
    storage_test::write_bytes(file, nlohmann::json{{"note", text}}.dump());
    PreferenceStore prefs(file);
    EXPECT_EQ(prefs.get_string("note"), text);
    EXPECT_TRUE(storage_test::set_aside_files(file).empty());
}

// Opening a FIFO for reading normally blocks until a writer appears, so the kind of file has to be
// known before a plain read is tried.
TEST(StoreFileOfAnotherKind, AFifoUnderTheNameIsSetAsideInsteadOfWaitedOn) {
    TemporaryDataFolder folder;
    const fs::path file = folder / "save.json";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    LogCapture log;
    SaveData save(file);
    EXPECT_TRUE(log.contains(LogLevel::Error, "not a regular file"));
    ASSERT_EQ(storage_test::set_aside_files(file).size(), 1u);
    EXPECT_TRUE(save.save("IsTutorialCompleted", true));
    // The pipe was renamed away, so the save creates an ordinary file under the free name.
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(StoreTemporaries, OpeningTheDataFolderRemovesOnlyTheStoresOwnLeftovers) {
    TemporaryDataFolder folder;
    // What kills during saves leave, next to names that merely look alike.
    const std::vector<std::string> stale{".save.json.tmp-a1B2c3", ".preferences.json.tmp-ZZZZZZ"};
    // A leftover needs the leading dot, a store's own file name and exactly six characters after
    // "tmp-". These fail in turn by seven characters, no dot, a foreign name and five characters.
    const std::vector<std::string> kept{".save.json.tmp-toolong", "save.json.tmp-a1B2c3", ".other.json.tmp-a1B2c3",
                                        ".preferences.json.tmp-12345"};
    for (const auto& name : stale) storage_test::write_bytes(folder / name, "{\"half\": ");
    for (const auto& name : kept) storage_test::write_bytes(folder / name, "keep");
    // The name fits the pattern, since "folder" has six letters, but it is a directory and must
    // stay.
    fs::create_directory(folder / ".save.json.tmp-folder");

    TemporaryDataFolder elsewhere;
    {
        ScopedDataFolder again(folder.path());
        EXPECT_EQ(SaveData::instance().size(), 0u);
        EXPECT_EQ(PreferenceStore::instance().size(), 0u);
    }
    std::vector<std::string> expected = kept;
    expected.push_back(".save.json.tmp-folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(storage_test::file_names(folder.path()), expected);
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    TemporaryDataFolder folder;
    const fs::path file = folder / "f.json";
    ASSERT_TRUE(write_file_atomically(file, "one"));
    ASSERT_TRUE(write_file_atomically(file, "two"));
    EXPECT_EQ(storage_test::read_bytes(file), "two");
    // Comparing the full listing also catches a temporary file that was not renamed or removed.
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
    // The write does not create missing parent folders; it reports failure instead.
    EXPECT_FALSE(write_file_atomically(folder / "missing" / "f.json", "data").ok);
}

}  // namespace
