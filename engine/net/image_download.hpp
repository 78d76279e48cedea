#pragma once
// Image downloads: http, https and file addresses fetched on a worker thread and decoded
// as PNG there; the result reaches the frame loop through Engine::post, so a request is only
// ever read and finished on the main thread. Every failure ends as an error text on the
// request (and a warning line), never as a crash: addresses and bytes come from outside.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/texture.hpp"

namespace engine {

struct DownloadOptions {
    // Bodies larger than this are cut off and refused.
    std::uint64_t max_bytes = 32ull * 1024ull * 1024ull;
    // Width x height above this is refused before the pixels are allocated.
    std::uint64_t max_pixels = kMaxTexturePixels;
    // Whole transfer, and the connection alone.
    long timeout_ms = 30000;
    long connect_timeout_ms = 10000;
    // Redirects followed at most (only ever to http or https).
    long max_redirects = 5;
    // Write a warning line for a failed request; callers that report failures themselves
    // turn it off.
    bool log_failures = true;
};

// The name a fetched picture gets: the address's last path segment without its extension,
// query or fragment; empty for a bare host.
std::string name_from_address(std::string_view url);

// `url` as it may appear in a log line: without the user name and password that an address
// may carry before its host ("http://me:secret@host/a.png" gives "http://host/a.png").
std::string address_for_log(std::string_view url);

// Empty when `url` names an allowed scheme (http, https, file), else why it is refused.
std::string check_download_address(std::string_view url);

// What a finished fetch produced: the bytes, or an error text.
struct FetchResult {
    std::vector<std::uint8_t> body;
    long http_status = 0;  // 0 for file addresses
    std::string error;     // empty on success
    bool ok() const { return error.empty(); }
};

// The picture, or an error text.
struct ImageResult {
    std::shared_ptr<Texture2D> texture;
    std::string error;
    bool ok() const { return texture != nullptr; }
};

namespace detail {
// The response side of a fetch, apart from the transfer so that it can be fed from memory:
// the body as it arrives, kept within the size cap, and the verdict when the transfer ends.
class ResponseBody {
public:
    explicit ResponseBody(std::uint64_t max_bytes) : max_bytes_(max_bytes) {}
    // False, keeping nothing of the chunk, once the body would pass the cap: stop the transfer.
    bool append(std::span<const std::uint8_t> chunk);
    bool too_large() const { return too_large_; }
    std::uint64_t max_bytes() const { return max_bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t max_bytes_;
    bool too_large_ = false;
};
// `transfer_error` is empty when the transfer itself went through; `http_status` is 0 for
// file addresses. Only a whole body with a success status comes back as bytes.
FetchResult finish_response(ResponseBody& body, long http_status, std::string transfer_error);
}  // namespace detail

// Blocking forms, usable on any thread; `cancel`, when given, aborts the transfer once set.
FetchResult fetch_bytes(const std::string& url, const DownloadOptions& options = {},
                        const std::atomic<bool>* cancel = nullptr);
ImageResult fetch_image(const std::string& url, const DownloadOptions& options = {},
                        const std::atomic<bool>* cancel = nullptr);
// PNG only; the texture is named after the last segment of the address's path, without its
// extension ("forest" for ".../forest.png?x=1").
ImageResult decode_downloaded_image(std::span<const std::uint8_t> bytes, std::string_view url,
                                    std::uint64_t max_pixels = kMaxTexturePixels);

// A download in flight. Read it on the main thread; it changes only in the frame loop.
class ImageRequest {
public:
    explicit ImageRequest(std::string url) : url_(std::move(url)) {}
    const std::string& url() const { return url_; }
    bool done() const { return done_; }
    bool ok() const { return done_ && result_.ok(); }
    const std::string& error() const { return result_.error; }
    const std::shared_ptr<Texture2D>& texture() const { return result_.texture; }

    // Called once by the frame loop when the worker has finished.
    void finish(ImageResult result);

private:
    std::string url_;
    bool done_ = false;
    ImageResult result_;
};

// Starts a download on a worker thread of the current engine's NetSystem and returns at once.
// A refused address, or no engine running, gives a request that is already done with the error.
std::shared_ptr<ImageRequest> request_image(std::string url, const DownloadOptions& options = {});

}  // namespace engine
