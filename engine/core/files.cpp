/*
 * Replaces whole files atomically, clears up temporaries left by interrupted writes, and reads
 * regular files under a size limit. A write goes through a temporary beside the target: the bytes
 * are written, synced and closed before the rename makes them visible, and the folder is synced
 * last. The writer and the cleanup build the temporary's name from the same prefix and random
 * length, so the two must change together. Failures come back as text in the result, with errno
 * saved before any later call can overwrite it.
 */
#include "engine/core/files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempSuffix = ".tmp-";
constexpr std::size_t kTempRandomChars = 6;  // the XXXXXX of mkstemp

// For a target "save.json" this gives ".save.json.tmp-", to which mkstemp adds six characters.
std::string temporary_prefix(const fs::path& target) {
    std::string name(1, '.');
    name.append(target.filename().string()).append(kTempSuffix);
    return name;
}

bool write_all(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // signal that interrupts it is no error.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a completed rename durable. Some file systems refuse fsync on a folder; the rename
// itself has happened by then, so that is not a failure of the write.
void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Built by appending: g++ 12 warns falsely (-Wrestrict) about "literal" + string.
std::string in_quotes(const fs::path& p) {
    std::string s(1, '"');
    s.append(p.string());
    s.push_back('"');
    return s;
}

FileWriteResult write_file_atomically(const fs::path& target, std::string_view bytes) {
    // A bare file name has an empty parent path, which stands for the current folder. The
    // temporary must share the target's folder because rename cannot cross file systems.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string temp = (folder / (temporary_prefix(target) + std::string(kTempRandomChars, 'X'))).string();
    // mkstemp replaces the X characters in place, so from here on temp holds the real name.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int err = errno;
        return {false, "cannot create a temporary file in " + in_quotes(folder) + ": " + std::strerror(err)};
    }
    // Callers close the descriptor and pass in the saved errno, since unlink may change it.
    auto fail = [&](std::string what, int err) {
        ::unlink(temp.c_str());
        return FileWriteResult{false, std::move(what) + " " + in_quotes(temp) + ": " + std::strerror(err)};
    };
    int err = 0;
    if (!write_all(fd, bytes, err)) {
        ::close(fd);
        return fail("cannot write", err);
    }
    // Without this sync before the rename, a power loss could leave the target's name on a file
    // whose data never reached the disk.
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        return fail("cannot flush", err);
    }
    if (::close(fd) != 0) return fail("cannot close", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return {false, "cannot replace " + in_quotes(target) + ": " + std::strerror(err)};
    }
    sync_folder(folder);
    return {true, {}};
}

// Must not run while a write to the same target is under way, as that write's temporary has the
// same form of name and would be removed.
int remove_stale_temporaries(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = temporary_prefix(target);
    int removed = 0;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing; the loop ends
    // and the count so far is returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kTempRandomChars || name.compare(0, prefix.size(), prefix) != 0) continue;
        // Only plain files: a folder or link of that name is not ours.
        std::error_code type_ec;
        // is_regular_file follows links, so a link to a plain file is caught only by the second
        // test.
        if (!it->is_regular_file(type_ec) || it->is_symlink(type_ec)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

FileReadResult read_regular_file(const fs::path& path, std::uint64_t max_bytes,
                                 const std::function<std::string()>& should_stop) {
    FileReadResult result;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        result.missing = err == ENOENT;
        result.error = "cannot open " + in_quotes(path) + ": " + std::strerror(err);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        result.error = "cannot read " + in_quotes(path) + ": " + std::strerror(err);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        result.error = in_quotes(path) + " is not a regular file (a folder, FIFO or device is never read)";
        return result;
    }
    auto too_large = [&] {
        result.bytes.clear();
        result.error = "the file is larger than " + std::to_string(max_bytes) + " bytes";
    };
    // Rejects a file already too large before any memory is reserved for it; a file of exactly
    // max_bytes passes.
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
        ::close(fd);
        too_large();
        return result;
    }
    result.bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        // Asked before the first chunk too, so a read already cancelled returns no bytes. An empty
        // string means go on.
        if (should_stop) {
            if (std::string why = should_stop(); !why.empty()) {
                result.bytes.clear();
                result.error = std::move(why);
                break;
            }
        }
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // Starting the loop over also asks should_stop again.
            if (errno == EINTR) continue;
            const int err = errno;
            // Every failure drops the bytes read so far, so a caller never sees part of a file
            // beside an error.
            result.bytes.clear();
            result.error = "cannot read " + in_quotes(path) + ": " + std::strerror(err);
            break;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (result.bytes.size() + static_cast<std::size_t>(n) > max_bytes) {
            too_large();
            break;
        }
        result.bytes.insert(result.bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return result;
}

}  // namespace engine
