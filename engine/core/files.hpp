#pragma once
// Whole-file reads and writes that outside files cannot turn against the game: a read takes
// only a regular file (a FIFO or a device named by a path would block or never end), and a
// write replaces the file so that a reader, or the next launch after a kill, sees either the
// old bytes or the new ones, never a part of them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The path between double quotes, as messages about files show it.
std::string in_quotes(const std::filesystem::path& p);

struct FileWriteResult {
    bool ok = false;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
};

// Writes `bytes` to a temporary file in the target's folder, flushes and fsyncs it, then
// renames it over `target` (and syncs the folder). Readers see either the old file or the
// new one, never a part of it; on failure the old file is untouched and no temporary is
// left behind. The temporary is named ".<target name>.tmp-XXXXXX".
FileWriteResult write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

// Removes the temporaries of write_file_atomically(target) that a killed process left
// beside `target`; returns how many went. Only names of exactly that form are touched.
int remove_stale_temporaries(const std::filesystem::path& target);

struct FileReadResult {
    std::vector<std::uint8_t> bytes;
    bool missing = false;  // no file of that name (the error says so too)
    std::string error;     // empty on success
    bool ok() const { return error.empty(); }
};

// Reads the whole of `path` when it names a regular file of at most `max_bytes` (links
// followed). Anything else fails at once with a reason, never blocking: the type is taken
// from the opened file, so a swap after a check cannot slip a FIFO in. `should_stop`, asked
// between chunks, ends the read with the reason it returns (cancel, time limit).
FileReadResult read_regular_file(const std::filesystem::path& path,
                                 std::uint64_t max_bytes = std::numeric_limits<std::uint64_t>::max(),
                                 const std::function<std::string()>& should_stop = {});

}  // namespace engine
