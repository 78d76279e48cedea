/*
 * Covers where the data folder lies by default, how a requested folder is made ready, and how the
 * current one is set and restored. The default is computed purely from arguments, so the tests
 * never touch the environment. Preparing a folder works on the real file system and also tries a
 * write, which is why one test needs a child process without root rights. The current folder is
 * process-wide: scoped objects replace it and put the earlier one back when they end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/storage/data_folder.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "storage_test_support.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct DefaultFolderCase {
    const char* label;
    // A null pointer here or in `home` stands for a variable that is not set.
    const char* xdg;
    const char* home;
    const char* expected;
};

class DefaultDataFolder : public ::testing::TestWithParam<DefaultFolderCase> {};

TEST_P(DefaultDataFolder, FollowsXdgDataHomeAndFallsBackToLocalShare) {
    const auto& c = GetParam();
    EXPECT_EQ(default_data_folder("Jigsaw Gallery", c.xdg, c.home), fs::path(c.expected));
}

// An empty value counts as unset, so only an absolute path in the first column replaces the home
// folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultDataFolder,
    ::testing::Values(DefaultFolderCase{"xdg_set", "/srv/data", "/home/ann", "/srv/data/Jigsaw Gallery"},
                      DefaultFolderCase{"xdg_unset", nullptr, "/home/ann", "/home/ann/.local/share/Jigsaw Gallery"},
                      DefaultFolderCase{"xdg_empty", "", "/home/ann", "/home/ann/.local/share/Jigsaw Gallery"},
                      // Relative values are invalid by the XDG rules and ignored.
                      DefaultFolderCase{"xdg_relative", "data", "/home/ann", "/home/ann/.local/share/Jigsaw Gallery"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DefaultDataFolderErrors, NoHomeAndNoUsableXdgIsAStorageError) {
    EXPECT_THROW(default_data_folder("Game", nullptr, nullptr), StorageError);
    // Both inputs are present but unusable: the relative path is ignored and the empty home counts
    // as none.
    EXPECT_THROW(default_data_folder("Game", "relative", ""), StorageError);
}

TEST(DefaultDataFolderErrors, AProductNameThatIsNoSingleFolderNameIsRefused) {
    // The name becomes one path component. An empty one or a dot would mean the parent folder
    // itself, ".." would climb out of it, and "a/b" would nest.
    for (const char* product : {"", ".", "..", "a/b"})
        EXPECT_THROW(default_data_folder(product, "/srv/data", "/home/ann"), StorageError) << product;
}

class DataFolderTest : public ::testing::Test {
protected:
    TemporaryDataFolder root;
};

TEST_F(DataFolderTest, PreparingCreatesMissingParentsAndGivesAnAbsoluteNormalPath) {
    const fs::path wanted = root / "a" / "b" / ".." / "c";
    const fs::path made = prepare_data_folder(wanted);
    EXPECT_TRUE(made.is_absolute());
    // The ".." cancels "b", so "a/b/../c" comes out as "a/c".
    EXPECT_EQ(made, root.path() / "a" / "c");
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_TRUE(storage_test::file_names(made).empty()) << "the write test leaves nothing behind";
}

TEST_F(DataFolderTest, ARelativeFolderIsResolvedAgainstTheWorkingFolderAtOnce) {
    const fs::path before = fs::current_path();
    fs::current_path(root.path());
    const fs::path made = prepare_data_folder("rel");
    // The working folder belongs to the whole process, so it is put back right after the call. The
    // result is checked only then, which shows that it no longer depends on it.
    fs::current_path(before);
    EXPECT_EQ(made, root.path() / "rel");
}

struct UnusableFolderCase {
    const char* label;
    const char* blocker;  // a regular file made at this path under the root
    const char* folder;   // the data folder asked for, under the root
    const char* message;
};

class UnusableDataFolder : public ::testing::TestWithParam<UnusableFolderCase> {
protected:
    TemporaryDataFolder root;
};

TEST_P(UnusableDataFolder, FailsWithATextNamingTheFolderAndKeepsThePreviousOne) {
    const auto& c = GetParam();
    // The blocker is a regular file. In one case it sits where a parent folder is needed, in the
    // other exactly where the data folder should be, and each has its own message.
    storage_test::write_bytes(root / c.blocker, "x");
    const fs::path asked = root / c.folder;
    try {
        set_data_folder(asked);
        // Reached only if no exception came; it ends the test with a failure, which the catch
        // below does not intercept.
        FAIL() << "no error for " << asked;
    } catch (const StorageError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_NE(text.find(asked.string()), std::string::npos) << text;
    }
    // The fixture's temporary folder was current before, and the failed call must not have changed
    // that.
    EXPECT_EQ(data_folder(), root.path());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableDataFolder,
    ::testing::Values(UnusableFolderCase{"parent_is_a_file", "blocker", "blocker/data", "Cannot create the data folder"},
                      UnusableFolderCase{"path_is_a_file", "data", "data", "is not a folder"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DataFolderTest, AFolderWithoutWritePermissionIsRefused) {
    const fs::path locked = root / "locked";
    fs::create_directory(locked);
    // Readable and enterable by all, writable by none; root ignores modes, so the check runs
    // in a child that gives up root first.
    const fs::perms read_enter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // The outer folder must be open to others too, or the child could not even reach `locked` once
    // it has given up root.
    fs::permissions(root.path(), read_enter, fs::perm_options::add);
    fs::permissions(locked, read_enter);
    // The exit code tells the outcomes apart: 0 for the expected error, 1 for no error, 2 for
    // another text and 3 if root could not be given up. The group is changed before the user,
    // because after setuid the right to change groups is gone.
    EXPECT_EXIT(
        {
            constexpr uid_t kNobody = 65534;
            if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
            try {
                prepare_data_folder(locked);
                _exit(1);
            } catch (const StorageError& e) {
                _exit(std::string(e.what()).find("Cannot write in the data folder") != std::string::npos ? 0 : 2);
            }
        },
        ::testing::ExitedWithCode(0), "");
    // Gives the owner full rights again before the fixture removes the tree.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(DataFolderUnset, StoresRefuseToGuessAFolder) {
    // A folder left set by another test would make the rest meaningless, so the test stops here in
    // that case.
    ASSERT_FALSE(has_data_folder());
    EXPECT_THROW(data_folder(), StorageError);
    EXPECT_THROW(PreferenceStore::instance(), StorageError);
    EXPECT_THROW(SaveData::instance(), StorageError);
}

TEST(TemporaryDataFolderTest, NestedScopesPutBackTheOuterFolderAndTheTemporaryOneIsRemoved) {
    fs::path inner_path;
    {
        TemporaryDataFolder outer;
        {
            TemporaryDataFolder inner;
            inner_path = inner.path();
            EXPECT_EQ(data_folder(), inner.path());
            storage_test::write_bytes(inner / "leftover", "x");
        }
        EXPECT_EQ(data_folder(), outer.path());
        {
            // The subfolder did not exist before; the scoped object makes it current and on
            // leaving restores the outer one.
            ScopedDataFolder scoped(outer / "sub");
            EXPECT_EQ(data_folder(), outer.path() / "sub");
        }
        EXPECT_EQ(data_folder(), outer.path());
    }
    // With every scope closed the process is back to having no folder at all, and the inner one is
    // gone although it still held a file.
    EXPECT_FALSE(has_data_folder());
    EXPECT_FALSE(fs::exists(inner_path));
}

}  // namespace
