/*
 * Swaps the process's current data folder on construction and swaps the old one back on
 * destruction, so nested scopes must end in reverse order.
 */
#include "engine/testing/temporary_data_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/storage/data_folder.hpp"

namespace engine {

namespace fs = std::filesystem;

ScopedDataFolder::ScopedDataFolder(const fs::path& folder) {
    // Prepared before the exchange: if this throws, the current folder is untouched, and no
    // destructor will run to restore it.
    fs::path prepared = prepare_data_folder(folder);
    previous_ = detail::exchange_data_folder(std::move(prepared));
}

ScopedDataFolder::~ScopedDataFolder() { detail::exchange_data_folder(std::move(previous_)); }

TemporaryDataFolder::TemporaryDataFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "jg-data-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data())) {
        // Saved first, since building the message may change errno.
        const int err = errno;
        throw StorageError("Cannot create a temporary data folder under \"" + base.string() +
                           "\": " + std::strerror(err));
    }
    path_ = prepare_data_folder(pattern);
    previous_ = detail::exchange_data_folder(path_);
}

TemporaryDataFolder::~TemporaryDataFolder() {
    // Restored before deleting, so the current folder never points at a removed one.
    detail::exchange_data_folder(std::move(previous_));
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace engine
