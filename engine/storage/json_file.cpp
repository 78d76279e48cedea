#include "engine/storage/json_file.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Built by appending: g++ 12 warns falsely (-Wrestrict) about "literal" + string.
std::string in_quotes(const fs::path& p) {
    std::string s(1, '"');
    s.append(p.string());
    s.push_back('"');
    return s;
}
std::string errno_text(int err) { return std::strerror(err); }

bool write_all(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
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

enum class ReadStatus { Ok, Missing, Failed };

ReadStatus read_whole_file(const fs::path& file, std::string& out, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return ReadStatus::Missing;
        error = errno_text(err);
        return ReadStatus::Failed;
    }
    out.clear();
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno_text(errno);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

}  // namespace

namespace {

fs::path folder_of(const fs::path& target) { return target.parent_path().empty() ? fs::path(".") : target.parent_path(); }

// ".<name>.tmp-" followed by mkstemp's six characters.
std::string temporary_prefix(const fs::path& target) {
    std::string name(1, '.');
    name.append(target.filename().string()).append(".tmp-");
    return name;
}
constexpr std::size_t kTemporarySuffixLength = 6;

}  // namespace

FileWriteResult write_file_atomically(const fs::path& target, std::string_view bytes) {
    const fs::path folder = folder_of(target);
    std::string name = temporary_prefix(target);
    name.append(kTemporarySuffixLength, 'X');
    std::string temp = (folder / name).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int err = errno;
        return {false, "cannot create a temporary file in " + in_quotes(folder) + ": " + errno_text(err)};
    }
    auto fail = [&](std::string what, int err) {
        ::unlink(temp.c_str());
        return FileWriteResult{false, std::move(what) + " " + in_quotes(temp) + ": " + errno_text(err)};
    };
    int err = 0;
    if (!write_all(fd, bytes, err)) {
        ::close(fd);
        return fail("cannot write", err);
    }
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        return fail("cannot flush", err);
    }
    if (::close(fd) != 0) return fail("cannot close", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return {false, "cannot replace " + in_quotes(target) + ": " + errno_text(err)};
    }
    sync_folder(folder);
    return {true, {}};
}

bool remove_unfinished_writes(const fs::path& target) {
    const std::string prefix = temporary_prefix(target);
    std::error_code ec;
    bool all_gone = true;
    for (fs::directory_iterator it(folder_of(target), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + kTemporarySuffixLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // A link is removed itself, never what it points to.
        std::error_code removed;
        if (!fs::remove(entry.path(), removed) && removed) {
            Log::error("The unfinished write " + in_quotes(entry.path()) + " could not be removed: " + removed.message());
            all_gone = false;
        }
    }
    if (ec && ec != std::errc::no_such_file_or_directory) {
        Log::error("The folder of " + in_quotes(target) + " could not be searched for unfinished writes: " + ec.message());
        return false;
    }
    return all_gone;
}

fs::path set_aside_path(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file.string() + ".corrupt-" + stamp;
    fs::path candidate = base;
    // Stop at the first name that is free, or that cannot even be looked at (the rename
    // will then fail and say why).
    auto taken = [](const fs::path& p) {
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(p, ec);
        return !ec && st.type() != fs::file_type::not_found;
    };
    for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

JsonFileLoad load_json_object_file(const fs::path& file, StoreNames names) {
    JsonFileLoad result;
    std::string bytes;
    std::string problem;
    switch (read_whole_file(file, bytes, problem)) {
        case ReadStatus::Missing: return result;
        case ReadStatus::Failed: break;
        case ReadStatus::Ok:
            try {
                nlohmann::json doc = nlohmann::json::parse(bytes);
                if (doc.is_object()) {
                    result.state = JsonFileState::Loaded;
                    result.object = std::move(doc);
                    return result;
                }
                problem = std::string("it holds a JSON ") + doc.type_name() + ", not an object";
            } catch (const nlohmann::json::exception& e) {
                problem = bytes.empty() ? std::string("the file is empty") : std::string(e.what());
            }
            break;
    }

    // Keep the bytes: they may be all the player has, and someone may want to mend them.
    const fs::path aside = set_aside_path(file);
    if (::rename(file.c_str(), aside.c_str()) == 0) {
        result.state = JsonFileState::SetAside;
        result.set_aside_to = aside;
        Log::error("The " + std::string(names.file) + " " + in_quotes(file) + " could not be read (" + problem +
                   "); it was moved aside to " + in_quotes(aside) + " and the " + std::string(names.contents) +
                   " start empty.");
    } else {
        const int err = errno;
        result.state = JsonFileState::Unreadable;
        Log::error("The " + std::string(names.file) + " " + in_quotes(file) + " could not be read (" + problem +
                   ") nor moved aside (" + errno_text(err) + "); it is left as it is, the " +
                   std::string(names.contents) + " start empty and will not be written over it.");
    }
    return result;
}

nlohmann::json float_to_json(float value) {
    if (std::isnan(value)) return {{"float", "nan"}};
    if (std::isinf(value)) return {{"float", value > 0 ? "inf" : "-inf"}};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    double shortest = static_cast<double>(value);
    std::from_chars(buf, r.ptr, shortest);
    return shortest;
}

std::optional<float> float_from_json(const nlohmann::json& j) {
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Doubles up to half a float step above the largest float still round to it.
        const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
        if (!std::isfinite(d) || std::fabs(d) >= limit) return std::nullopt;
        return static_cast<float>(d);
    }
    if (j.is_object() && j.size() == 1 && j.contains("float") && j["float"].is_string()) {
        const std::string& tag = j["float"].get_ref<const std::string&>();
        if (tag == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (tag == "inf") return std::numeric_limits<float>::infinity();
        if (tag == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::string json_file_text(const nlohmann::json& doc) {
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace engine
