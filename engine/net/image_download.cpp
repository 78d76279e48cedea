/*
 * Fetches a PNG from a web or local file address and delivers it as a texture through a shared
 * request. request_image checks the address, then a NetSystem job runs fetch_image, which collects
 * the capped body and decodes it. The job returns a closure that finishes the request on the main
 * thread. Failures travel as text in the results, and one atomic flag cancels both curl transfers
 * and local reads.
 */
#include "engine/net/image_download.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <mutex>

#include "engine/app/engine.hpp"
#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/image/png.hpp"
#include "engine/net/net_system.hpp"

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Several fetches may start together; call_once makes the others wait until the first global
// set-up is complete.
void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Reaches both curl callbacks through their user pointer. It owns nothing, so body and flag must
// outlive the transfer.
struct Transfer {
    detail::ResponseBody* body = nullptr;
    const std::atomic<bool>* cancel = nullptr;
};

size_t on_write(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Returning less than n makes curl stop with a write error.
    return t.body->append({reinterpret_cast<const std::uint8_t*>(data), n}) ? n : 0;
}

// Curl calls this repeatedly, even while no data arrives; a non-zero return ends the transfer with
// CURLE_ABORTED_BY_CALLBACK.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& t = *static_cast<Transfer*>(user);
    return t.cancel && t.cancel->load() ? 1 : 0;
}

// The local path a file address names, as curl reads it (percent-escapes decoded), or an
// error text. Only this machine's files: no host, "localhost" or 127.0.0.1.
bool local_path_of(const std::string& url, std::string& path, std::string& error) {
    CURLU* u = curl_url();
    if (!u) {
        error = "the address could not be read";
        return false;
    }
    bool ok = false;
    // Both start null so the shared clean-up works whichever step failed; curl_free accepts null.
    char* host = nullptr;
    char* decoded = nullptr;
    const char* kLocalOnly = "the file address is malformed or names another machine: only file:///path is read";
    // curl refuses a host other than this machine's already.
    // Spaces are allowed: "file://" + a path is how such addresses are usually made.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_ALLOW_SPACE) != CURLUE_OK) {
        error = kLocalOnly;
    } else if (curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host[0] != '\0' &&
               lower(host) != "localhost" && std::string_view(host) != "127.0.0.1") {
        error = kLocalOnly;
    } else if (curl_url_get(u, CURLUPART_PATH, &decoded, CURLU_URLDECODE) != CURLUE_OK || !decoded[0]) {
        error = "the file address names no path";
    } else {
        path = decoded;
        ok = true;
    }
    curl_free(host);
    curl_free(decoded);
    curl_url_cleanup(u);
    return ok;
}

// File addresses are read here rather than by curl, which opens whatever the path names and
// would wait for ever on a FIFO or a terminal. Same cap and time limit as a web address.
FetchResult fetch_local_file(const std::string& url, const DownloadOptions& options, const std::atomic<bool>* cancel) {
    FetchResult result;
    std::string path;
    if (!local_path_of(url, path, result.error)) return result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
    FileReadResult read = read_regular_file(path, options.max_bytes, [&]() -> std::string {
        if (cancel && cancel->load()) return "the download was cancelled";
        // A timeout of 0 means no limit, as it does for curl.
        if (options.timeout_ms > 0 && std::chrono::steady_clock::now() > deadline)
            return "the download took longer than " + std::to_string(options.timeout_ms) + " ms";
        return {};
    });
    if (read.ok())
        result.body = std::move(read.bytes);
    else
        result.error = std::move(read.error);
    return result;
}

}  // namespace

// From host/art/forest.png?v=2 the query goes first, then everything up to the last slash, then
// the ending, which leaves forest. A trailing slash gives an empty name, and .png stays whole
// because its dot comes first.
std::string name_from_address(std::string_view url) {
    std::string_view s = url;
    if (auto p = s.find_first_of("?#"); p != std::string_view::npos) s = s.substr(0, p);
    if (auto p = s.find("://"); p != std::string_view::npos) s = s.substr(p + 3);
    const auto slash = s.find_last_of('/');
    if (slash == std::string_view::npos) return {};  // a bare host names no file
    s = s.substr(slash + 1);
    if (auto dot = s.find_last_of('.'); dot != std::string_view::npos && dot > 0) s = s.substr(0, dot);
    return std::string(s);
}

namespace detail {

bool ResponseBody::append(std::span<const std::uint8_t> chunk) {
    // Comparing with the room left avoids a sum that could overflow. With a cap of 10 and 8 bytes
    // held, a chunk of 2 fits and one of 3 is refused whole. The flag stays set, so no smaller
    // chunk can follow a gap.
    if (too_large_ || chunk.size() > max_bytes_ - bytes_.size()) {
        too_large_ = true;
        return false;
    }
    bytes_.insert(bytes_.end(), chunk.begin(), chunk.end());
    return true;
}

// The size check comes first because a refused chunk also makes curl report a write error, which
// would hide the real cause. The body is taken only on success.
FetchResult finish_response(ResponseBody& body, long http_status, std::string transfer_error) {
    FetchResult result;
    result.http_status = http_status;
    if (body.too_large()) {
        result.error = "the download is larger than " + std::to_string(body.max_bytes()) + " bytes";
    } else if (!transfer_error.empty()) {
        result.error = std::move(transfer_error);
    } else if (http_status != 0 && (http_status < 200 || http_status > 299)) {
        // Without this, the text of a server's error page would be passed on as the download.
        // Status 0 means none was received, and is no error by itself.
        result.error = "HTTP error " + std::to_string(http_status);
    } else {
        result.body = body.take();
    }
    return result;
}

}  // namespace detail

// Drops the user information so that names and passwords stay out of the log: a:b@c@host/x becomes
// host/x. An address without any comes back unchanged.
std::string address_for_log(std::string_view url) {
    const auto sep = url.find("://");
    const std::size_t host = sep == std::string_view::npos ? 0 : sep + 3;
    // Ends the search at the authority, so an '@' in the path or query is left alone. If no
    // delimiter follows, min turns npos into the length.
    const std::size_t end = std::min(url.find_first_of("/?#", host), url.size());
    // The last '@' of the authority ends the user information (a password may hold '@' too).
    const auto at = url.substr(host, end - host).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    std::string out(url.substr(0, host));
    out.append(url.substr(host + at + 1));
    return out;
}

// Empty text means the address may be fetched. The scheme is compared in lower case, so HTTP
// passes like http.
std::string check_download_address(std::string_view url) {
    const auto sep = url.find("://");
    if (sep == std::string_view::npos || sep == 0) return "the address has no scheme: only http://, https:// and file:// are allowed";
    const std::string scheme = lower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https" && scheme != "file")
        return "the scheme \"" + scheme + "\" is refused: only http://, https:// and file:// are allowed";
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "the address holds control characters";
    return {};
}

// Blocks until the transfer ends; the curl callbacks run inside this call.
FetchResult fetch_bytes(const std::string& url, const DownloadOptions& options, const std::atomic<bool>* cancel) {
    FetchResult result;
    if (std::string why = check_download_address(url); !why.empty()) {
        result.error = why;
        return result;
    }
    init_curl_once();
    if (lower(url.substr(0, url.find("://"))) == "file") return fetch_local_file(url, options, cancel);
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the download could not be set up";
        return result;
    }
    // Curl keeps bare pointers to the transfer and the error buffer, so these locals must live
    // until the handle is cleaned up.
    detail::ResponseBody body(options.max_bytes);
    Transfer transfer{&body, cancel};
    char error_buffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Checked above too; curl enforces it again, also for every redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.max_redirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.timeout_ms);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms);
    // Keeps curl from using signals for timeouts, which does not work reliably with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Lets curl refuse early when the server announces too large a size; on_write still stops a
    // body that comes without one.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default; without this, on_progress would never see the cancel
    // flag.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Must be read before the clean-up frees the handle. After redirects it is the last response's
    // status.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    std::string transfer_error;
    // Curl can give up on the announced size before any chunk reaches the body, whose own flag is
    // then still unset.
    if (code == CURLE_FILESIZE_EXCEEDED) {
        transfer_error = "the download is larger than " + std::to_string(options.max_bytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        transfer_error = "the download was cancelled";
    } else if (code != CURLE_OK) {
        transfer_error = error_buffer[0] ? std::string(error_buffer) : std::string(curl_easy_strerror(code));
    }
    return detail::finish_response(body, status, std::move(transfer_error));
}

ImageResult decode_downloaded_image(std::span<const std::uint8_t> bytes, std::string_view url,
                                    std::uint64_t max_pixels) {
    ImageResult result;
    if (bytes.size() < kPngSignature.size() || !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        result.error = "the download is not a PNG image (only PNG is supported)";
        return result;
    }
    PngLimits limits;
    limits.max_pixels = max_pixels;
    // The bytes are already in memory, so this limit is set to just fit them.
    limits.max_file_bytes = bytes.size();
    PngDecodeResult decoded = decode_png(bytes, limits);
    if (!decoded) {
        result.error = "the PNG image could not be decoded: " + decoded.error;
        return result;
    }
    // Named after the address asked for, not the one a redirect led to.
    decoded.texture->set_name(name_from_address(url));
    result.texture = std::move(decoded.texture);
    return result;
}

ImageResult fetch_image(const std::string& url, const DownloadOptions& options, const std::atomic<bool>* cancel) {
    FetchResult fetched = fetch_bytes(url, options, cancel);
    if (!fetched.ok()) return ImageResult{nullptr, std::move(fetched.error)};
    return decode_downloaded_image(fetched.body, url, options.max_pixels);
}

void ImageRequest::finish(ImageResult result) {
    // The first result wins; a later call changes nothing.
    if (done_) return;
    result_ = std::move(result);
    // Gives every failed request a text, even when the result came without one.
    if (!result_.ok() && result_.error.empty()) result_.error = "the download failed";
    done_ = true;
}

// Returns at once and never null. If the address is refused or no engine runs, the request is
// already finished with an error.
std::shared_ptr<ImageRequest> request_image(std::string url, const DownloadOptions& options) {
    auto request = std::make_shared<ImageRequest>(url);
    auto fail_now = [&](std::string why) {
        if (options.log_failures) Log::warning("Image download failed: " + address_for_log(url) + ": " + why);
        request->finish(ImageResult{nullptr, std::move(why)});
        return request;
    };
    if (std::string why = check_download_address(url); !why.empty()) return fail_now(std::move(why));
    if (!Engine::has_current()) return fail_now("no engine is running");

    // The job copies the address and options and shares ownership of the request, so the caller
    // may drop its pointer early. The returned lambda is mutable because its captured result is
    // moved into finish.
    Engine::current().system<NetSystem>().run([request, url, options](const std::atomic<bool>& cancel) {
        ImageResult result = fetch_image(url, options, &cancel);
        // The request is touched only by this function, which runs on the main thread.
        return std::function<void()>([request, url, log = options.log_failures, result = std::move(result)]() mutable {
            if (!result.ok() && log) Log::warning("Image download failed: " + address_for_log(url) + ": " + result.error);
            request->finish(std::move(result));
        });
    });
    return request;
}

}  // namespace engine
