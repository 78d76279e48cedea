#include "engine/net/image_download.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/image/png.hpp"
#include "engine/net/net_system.hpp"
#include "engine/scene/component.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::DownloadOptions;

// Waits for the workers, then steps the frame that hands their results over.
void Deliver(engine::testkit::Harness& h) {
    // The order matters: a frame stepped before the workers are idle could run before the result
    // exists, and the request would still be pending afterwards.
    h.engine().system<engine::NetSystem>().wait_idle();
    h.frame();
}

// The folder belongs to the fixture, so it outlives a harness declared inside a test body, and the
// files are still there while that harness shuts down.
class DownloadFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // 6 x 4 makes 24 pixels, a number the pixel cap case relies on. One corner differs from
        // the fill colour, so reading it back shows that real pixels were decoded.
        engine::Texture2D picture(6, 4, {10, 20, 30, 255});
        picture.set_pixel32(0, 0, {255, 0, 0, 255});
        ASSERT_TRUE(engine::save_png(picture, folder / "forest.png"));
        std::ofstream(folder / "notes.txt") << "this is text, not a picture";
    }
    std::string address(const std::string& name) const { return "file://" + (folder / name).string(); }

    engine::TemporaryDataFolder folder;
};

TEST_F(DownloadFiles, PngFromAFileAddressIsDecodedAndNamedAfterTheFile) {
    const engine::ImageResult r = engine::fetch_image(address("forest.png"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.texture->width(), 6);
    EXPECT_EQ(r.texture->height(), 4);
    EXPECT_EQ(r.texture->name(), "forest");
    const engine::Color32 c = r.texture->get_pixel32(0, 0);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
}

struct FailureCase {
    const char* label;
    std::string file;  // file in the folder, or a whole address when it holds "://" or is empty
    std::uint64_t max_bytes;
    std::uint64_t max_pixels;
    const char* error_part;
};

TEST_F(DownloadFiles, FailuresComeBackAsErrorTexts) {
    // Every row leaves the limits it is not about at a roomy 1 << 20, so only one thing can fail.
    // The cap of 23 is one below the picture's 24 pixels, and 16 bytes is less than a PNG's
    // signature and header chunk take.
    const FailureCase cases[] = {
        {"missing file", "absent.png", 1 << 20, 1 << 20, "absent.png"},
        {"not a png", "notes.txt", 1 << 20, 1 << 20, "not a PNG"},
        {"body over the size cap", "forest.png", 16, 1 << 20, "larger than 16 bytes"},
        {"picture over the pixel cap", "forest.png", 1 << 20, 23, "could not be decoded"},
        {"ftp refused", "ftp://example.com/a.png", 1 << 20, 1 << 20, "\"ftp\" is refused"},
        {"scp refused", "scp://host/a.png", 1 << 20, 1 << 20, "\"scp\" is refused"},
        {"no scheme", "/tmp/a.png", 1 << 20, 1 << 20, "no scheme"},
        {"empty", "", 1 << 20, 1 << 20, "no scheme"},
        {"control characters", "file:///tmp/a\n.png", 1 << 20, 1 << 20, "control characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DownloadOptions o;
        o.max_bytes = c.max_bytes;
        o.max_pixels = c.max_pixels;
        // A leading slash counts as a whole address too, so "/tmp/a.png" is passed on bare and
        // fails for its missing scheme instead of being given one by address().
        const bool whole = c.file.empty() || c.file.find("://") != std::string::npos || c.file[0] == '/';
        const engine::ImageResult r = engine::fetch_image(whole ? c.file : address(c.file), o);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.texture, nullptr);
        // Only a fragment is compared, so the rest of the wording may change without touching the
        // table.
        EXPECT_NE(r.error.find(c.error_part), std::string::npos) << r.error;
    }
}

// Waits up to 5 s for `done`; past that reports the hang and opens the FIFO for writing
// until a reader stuck on it wakes, so that the test itself ends.
template <class T>
void WaitOrWakeTheReader(std::future<T>& done, const std::filesystem::path& fifo, const std::string& what) {
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
    ADD_FAILURE() << what << " still blocks after 5 s";
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
}

std::string FetchError(const std::string& url, const std::filesystem::path& fifo) {
    std::promise<std::string> fetched;
    std::future<std::string> error = fetched.get_future();
    std::thread worker([&] { fetched.set_value(engine::fetch_bytes(url).error); });
    WaitOrWakeTheReader(error, fifo, url);
    worker.join();
    return error.get();
}

TEST_F(DownloadFiles, AFileAddressNamingAFifoDeviceOrFolderFailsAtOnce) {
    const std::filesystem::path fifo = folder / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& url : {address("pipe.png"), std::string("file:///dev/zero"), address("")}) {
        SCOPED_TRACE(url);
        const std::string error = FetchError(url, fifo);
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

TEST_F(DownloadFiles, QuittingWithARequestOnAFifoDoesNotHang) {
    const std::filesystem::path fifo = folder / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    engine::LogCapture log;
    std::shared_ptr<engine::ImageRequest> request;
    std::promise<void> quit;
    std::future<void> quitted = quit.get_future();
    std::thread player([&] {
        engine::testkit::Harness h;
        request = engine::request_image(address("pipe.png"));
        Deliver(h);
        quit.set_value();  // the harness, and its download workers, end here
    });
    WaitOrWakeTheReader(quitted, fifo, "the quit");
    player.join();
    ASSERT_TRUE(request->done());
    EXPECT_FALSE(request->ok());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Image download failed: " + address("pipe.png")));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "not a regular file"));
}

TEST(DownloadAddress, FileAddressesNameOnlyThisMachinesFiles) {
    for (const char* url : {"file://example.com/tmp/a.png", "file://192.0.2.1/a.png"}) {
        const std::string error = engine::fetch_bytes(url).error;
        EXPECT_NE(error.find("another machine"), std::string::npos) << url << ": " << error;
    }
    // This machine by name, and escapes decoded as curl decodes them.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "jg download space";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a b.txt") << "bytes";
    for (const std::string& url : {"file://localhost" + folder.string() + "/a%20b.txt", "file://" + folder.string() + "/a b.txt"}) {
        const engine::FetchResult r = engine::fetch_bytes(url);
        EXPECT_TRUE(r.ok()) << url << ": " << r.error;
        EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "bytes") << url;
    }
    std::filesystem::remove_all(folder);
}

TEST(DownloadAddress, LogFormDropsTheUserInformationOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://me:secret@example.com/a.png", "http://example.com/a.png"},
        {"HTTPS://a@b:p%40ss@example.com:8080/x?y=@z#@w", "HTTPS://example.com:8080/x?y=@z#@w"},
        {"https://user@example.com", "https://example.com"},
        {"http://example.com/pics/@2x.png?by=me@home", "http://example.com/pics/@2x.png?by=me@home"},
        {"file:///tmp/me@home.png", "file:///tmp/me@home.png"},
        {"me:pw@example.com/a.png", "example.com/a.png"},
        {"", ""},
    };
    for (const auto& [url, logged] : cases) EXPECT_EQ(engine::address_for_log(url), logged) << url;
}

TEST(DownloadRequest, AFailedRequestLogsTheAddressWithoutItsPassword) {
    engine::testkit::Harness h;
    engine::LogCapture log;
    // Refused at once, and refused by the loopback port that nothing listens on.
    auto refused = engine::request_image("ftp://player:hunter2@example.com/a.png");
    DownloadOptions quick;
    quick.connect_timeout_ms = 2000;
    quick.timeout_ms = 2000;
    auto unreachable = engine::request_image("http://player:hunter2@127.0.0.1:1/a.png", quick);
    Deliver(h);
    ASSERT_TRUE(unreachable->done());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Image download failed: ftp://example.com/a.png"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Image download failed: http://127.0.0.1:1/a.png"));
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.message.find("hunter2"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("player"), std::string::npos) << e.message;
    }
}

// An empty string means the address is accepted; anything else is the reason for refusing it. The
// refused list includes near misses such as "://x", with an empty scheme, and "http:/x", with one
// slash too few.
TEST(DownloadAddress, OnlyWebAndFileSchemesPassInAnyCase) {
    EXPECT_EQ(engine::check_download_address("http://example.com/a.png"), "");
    EXPECT_EQ(engine::check_download_address("HTTPS://example.com/a.png"), "");
    EXPECT_EQ(engine::check_download_address("file:///tmp/a.png"), "");
    for (const char* refused : {"ftp://h/a.png", "dict://h/", "data://x", "javascript://x", "://x", "http:/x"})
        EXPECT_NE(engine::check_download_address(refused), "") << refused;
}

TEST_F(DownloadFiles, RequestFinishesOnlyInTheFrameLoopWithThePicture) {
    engine::testkit::Harness h;
    auto request = engine::request_image(address("forest.png"));
    // The worker may be done already, but the request changes only in a frame.
    EXPECT_FALSE(request->done());
    Deliver(h);
    ASSERT_TRUE(request->done());
    ASSERT_TRUE(request->ok()) << request->error();
    EXPECT_EQ(request->texture()->width(), 6);
    // A delivered request no longer counts as running.
    EXPECT_EQ(h.engine().system<engine::NetSystem>().running(), 0u);
}

TEST_F(DownloadFiles, FailedRequestLogsOneWarningUnlessTheCallerReportsItself) {
    engine::testkit::Harness h;
    {
        // Each half has its own capture, so the warning from the first request cannot be counted
        // in the second, which expects an empty log.
        engine::LogCapture log;
        auto request = engine::request_image(address("absent.png"));
        Deliver(h);
        ASSERT_TRUE(request->done());
        EXPECT_FALSE(request->ok());
        EXPECT_FALSE(request->error().empty());
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "absent.png"));
    }
    {
        engine::LogCapture log;
        DownloadOptions quiet;
        // This silences only the log. The request still finishes as failed, and reporting it is up
        // to the caller.
        quiet.log_failures = false;
        auto request = engine::request_image(address("notes.txt"), quiet);
        Deliver(h);
        ASSERT_TRUE(request->done());
        EXPECT_FALSE(request->ok());
        EXPECT_TRUE(log.entries().empty());
    }
}

TEST(DownloadRequest, RefusedSchemeIsDoneAtOnceWithoutAWorker) {
    engine::testkit::Harness h;
    engine::LogCapture log;
    // The scheme is checked before any work is queued, so the request comes back finished without
    // a frame. The null system at the end shows that the refusal did not even bring a NetSystem
    // into being.
    auto request = engine::request_image("ftp://example.com/a.png");
    EXPECT_TRUE(request->done());
    EXPECT_FALSE(request->ok());
    EXPECT_NE(request->error().find("refused"), std::string::npos);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "ftp://example.com/a.png"));
    EXPECT_EQ(h.engine().find_system<engine::NetSystem>(), nullptr);
}

// Starts a download from a routine and keeps the outcome in width: -1 while unfinished, 0 after a
// failure, otherwise the texture's width.
class WaitsForPicture : public engine::Component {
public:
    std::string address;
    std::shared_ptr<engine::ImageRequest> request;
    int width = -1;
    void on_start() override { start_routine(Load()); }
    engine::Routine Load() {
        request = engine::request_image(address);
        // The routine stays suspended until the predicate holds. The predicate reads the request
        // through this, so the component has to stay alive while the routine waits.
        co_await engine::WaitUntilTrue{[this] { return request->done(); }};
        width = request->ok() ? request->texture()->width() : 0;
    }
};

TEST_F(DownloadFiles, RoutineWaitsForTheRequest) {
    engine::testkit::Harness h;
    // The address is set in the setup callback because Load reads it as soon as the routine
    // starts.
    auto& waiter = h.object("Loader").add_component_with<WaitsForPicture>(
        [&](WaitsForPicture& w) { w.address = address("forest.png"); });
    h.frame();  // starts the routine
    EXPECT_EQ(waiter.width, -1);
    Deliver(h);
    // A single frame both delivers the picture and resumes the routine, so the width is there
    // without a further step.
    EXPECT_EQ(waiter.width, 6);
}

TEST_F(DownloadFiles, EngineGoingAwayWithRequestsInFlightIsClean) {
    // Declared outside the block so that the handle outlives the engine. The three requests for
    // the absent file drop their handles at once, which covers work in flight that no caller
    // holds.
    std::shared_ptr<engine::ImageRequest> request;
    {
        engine::testkit::Harness h;
        request = engine::request_image(address("forest.png"));
        for (int i = 0; i < 3; ++i) engine::request_image(address("absent.png"));
    }
    // Results that arrive after the engine went are dropped, never delivered to a dead loop.
    EXPECT_FALSE(request->done());
}

}  // namespace
