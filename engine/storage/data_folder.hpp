#pragma once
// The data folder: where the preference file, the save file and the analytics log live.
//
// The process has one current data folder. The player sets it once at start-up (from
// `--data-dir` or the default below) before any store is used; tests point it at a
// temporary folder (see engine/testing/temporary_data_folder.hpp). Nothing falls back to
// the user's real home on its own, so a test that forgets to set a folder fails loudly
// instead of writing into ~/.local/share.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A storage failure the caller must show (folder cannot be made or written, no folder set).
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// $XDG_DATA_HOME/<product>/, or ~/.local/share/<product>/ when XDG_DATA_HOME is unset,
// empty or not absolute. Throws StorageError for an unusable product name or when no home
// folder can be found.
std::filesystem::path default_data_folder(std::string_view product);
// The same rule on given values (null = unset); `home` is used only as the fallback.
std::filesystem::path default_data_folder(std::string_view product, const char* xdg_data_home,
                                          const char* home);

// Creates the folder (and its parents) and checks that a file can be written in it.
// Returns the absolute path. Throws StorageError with a text fit to show to the player.
std::filesystem::path prepare_data_folder(const std::filesystem::path& folder);

// Prepares `folder` and makes it the current data folder. The stores and the analytics
// log follow it on their next use; unsaved preferences of the previous folder are dropped.
void set_data_folder(const std::filesystem::path& folder);
// Forgets the current data folder (the stores become unusable until one is set).
void clear_data_folder();
bool has_data_folder();
// The current data folder; throws StorageError when none is set.
const std::filesystem::path& data_folder();

// Bumped by every change of the current data folder; the store instances compare it to
// know when to reopen.
unsigned data_folder_generation();

namespace detail {
// Sets the current folder as given, unchecked, and returns the previous one (for scoped
// overrides that must put back exactly what was there).
std::optional<std::filesystem::path> exchange_data_folder(std::optional<std::filesystem::path> folder);
}  // namespace detail

// File names inside the data folder.
inline constexpr std::string_view kPreferenceFileName = "preferences.json";
inline constexpr std::string_view kSaveDataFileName = "save.json";
inline constexpr std::string_view kAnalyticsFileName = "analytics.jsonl";

}  // namespace engine
