// The download path's response handling fed from memory: the body arrives in chunks of any
// size with any status, within a size cap, then goes through the content check and the
// decode with a pixel cap. Only a whole PNG with a success status within both caps becomes
// a picture.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/net/image_download.hpp"
#include "fuzz/fuzz_support.hpp"

// Uses the first three bytes as settings and the rest as the response body, then runs it through
// the stages in order: append in chunks, finish the response, decode the picture. Each stage's
// outcome is compared with one worked out here from the settings, and a refused fetch or picture
// ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr long kStatuses[] = {0, 200, 204, 299, 301, 404, 500, 199, 300, -1, 100, 206, 418, 999, 201, 0};
    static constexpr std::uint64_t kByteCaps[] = {0, 8, 100, 1000, 64 * 1024, 32ull * 1024 * 1024};
    static constexpr std::uint64_t kPixelCaps[] = {1, 16, 4096, engine::kMaxTexturePixels};
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 3) return 0;
    // The mask reaches 0 to 15, so the table must keep 16 entries; bit 16 of the same byte is the
    // transfer failure.
    const long status = kStatuses[data[0] & 15];
    // One byte picks both caps: 20 gives 20 % 6 = 2, a cap of 100 bytes, and 20 / 6 = 3, the last
    // pixel cap.
    const std::uint64_t maxBytes = kByteCaps[data[1] % 6];
    const std::uint64_t maxPixels = kPixelCaps[(data[1] / 6) % 4];
    // From 1 to 256; a chunk of 0 would never advance the loop.
    const std::size_t chunk = 1 + data[2];
    const bool transferFailed = (data[0] & 16) != 0;
    const std::span<const std::uint8_t> sent(data + 3, size - 3);

    engine::detail::ResponseBody body(maxBytes);
    bool stopped = false;
    for (std::size_t at = 0; at < sent.size() && !stopped; at += chunk)
        stopped = !body.append(sent.subspan(at, std::min(chunk, sent.size() - at)));
    // With a cap of 100, 100 bytes pass and 101 stop, whatever the chunk size. An empty body
    // passes even a cap of 0.
    FUZZ_CHECK(stopped == (sent.size() > maxBytes), "the transfer stops exactly past the cap");

    const engine::FetchResult fetched =
        engine::detail::finish_response(body, status, transferFailed ? "the connection was reset" : "");
    const bool success = status == 0 || (status >= 200 && status <= 299);
    FUZZ_CHECK(fetched.ok() == (!stopped && !transferFailed && success), "only a whole, successful body is kept");
    if (!fetched.ok()) {
        FUZZ_CHECK(fetched.body.empty(), "a failed fetch keeps no bytes");
        return 0;
    }
    // The four-iterator form compares lengths too, so a truncated body fails.
    FUZZ_CHECK(std::equal(fetched.body.begin(), fetched.body.end(), sent.begin(), sent.end()), "the body is as sent");

    const engine::ImageResult image =
        engine::decode_downloaded_image(fetched.body, "https://127.0.0.1/pictures/forest.png?x=1", maxPixels);
    if (!image.ok()) {
        FUZZ_CHECK(!image.error.empty(), "a refused picture says why");
        return 0;
    }
    // The size test comes first, as std::equal would read past the end of a shorter body.
    FUZZ_CHECK(fetched.body.size() >= kSignature.size() &&
                   std::equal(kSignature.begin(), kSignature.end(), fetched.body.begin()),
               "only PNG bytes become a picture");
    const auto& t = *image.texture;
    // Both sides are widened before multiplying, so the product is not cut to a narrower type.
    FUZZ_CHECK(static_cast<std::uint64_t>(t.width()) * static_cast<std::uint64_t>(t.height()) <= maxPixels,
               "the pixel cap holds");
    FUZZ_CHECK(t.name() == "forest", "the picture is named after the address");
    return 0;
}
