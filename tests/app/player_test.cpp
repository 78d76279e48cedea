// Runs the real player binary the way a user or a check script does.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/loopback_http.hpp"
#include "tests/app/player_process.hpp"

namespace fs = std::filesystem;

namespace {

// What one run of the player left behind. Check exited first: after a crash or a failed start,
// status is only the placeholder -1.
struct Outcome {
    bool exited = false;  // false: killed by a signal (a crash)
    int status = -1;
    std::string out, err;
};

// Reads the whole file byte for byte. A file that cannot be opened gives an empty string, so a
// search for an expected line then fails like any other mismatch.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own scratch folder and a way to run the player with chosen arguments and
// environment, collecting both output streams.
class PlayerRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The player is built beside this test.
        binary = player_test::PlayerBinary();
        // A fatal failure here makes the framework skip the test body, so no test goes on to start
        // a player that is not there.
        ASSERT_TRUE(fs::exists(binary)) << binary;
        // The process id and the test name together keep the folders apart when several test
        // processes run at once.
        tmp = fs::temp_directory_path() /
              ("jg_player_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by an interrupted run could carry old saves
        // into a test that expects a first launch.
        fs::remove_all(tmp);
        fs::create_directories(tmp);
    }
    void TearDown() override { fs::remove_all(tmp); }

    // `env` entries "NAME=value" replace or add a variable; "NAME" alone removes it.
    Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        // Owns the text that envp points into, so it has to outlive the RunPlayer call.
        std::vector<std::string> vars;
        // Compares whole names up to the '=', so an entry for "DISPLAY" leaves "WAYLAND_DISPLAY"
        // alone. An entry without '=' is taken whole as the name, which is how a bare "NAME"
        // matches too.
        auto overridden = [&](std::string_view entry) {
            const std::string_view name = entry.substr(0, entry.find('='));
            for (const std::string& e : env)
                if (std::string_view(e).substr(0, e.find('=')) == name) return true;
            return false;
        };
        for (char** e = environ; *e; ++e)
            if (!overridden(*e)) vars.emplace_back(*e);
        // Bare names have done their work by now: the inherited variable was left out above and
        // nothing takes its place.
        for (const std::string& e : env)
            if (e.find('=') != std::string::npos) vars.push_back(e);
        // The pointers are taken only once vars is complete, because a growing vector may move its
        // strings. The closing null marks the end of the list for posix_spawn.
        std::vector<char*> envp;
        for (std::string& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);

        // Both files are truncated at each start, so a second run in the same test never sees the
        // first one's log. RunPlayer returns after the process has ended, hence the files are
        // complete when read.
        const std::string out = (tmp / "stdout.txt").string(), err = (tmp / "stderr.txt").string();
        const player_test::PlayerExit e = player_test::RunPlayer(args, out, err, envp.data());
        Outcome o;
        o.exited = e.exited;
        o.status = e.status;
        o.out = slurp(out);
        o.err = slurp(err);
        return o;
    }

    std::string path(const std::string& name) const { return (tmp / name).string(); }

    std::string binary;
    fs::path tmp;
};

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// Returns false if the file is missing or is not a readable PNG; pic may then be partly filled and
// should not be used.
bool read_png(const std::string& file, Picture& pic) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, file.c_str())) return false;
    // The format has to be set before the size is computed, since PNG_IMAGE_SIZE depends on it.
    // libpng converts whatever the file holds, so there are four bytes to a pixel.
    img.format = PNG_FORMAT_RGBA;
    pic.rgba.resize(PNG_IMAGE_SIZE(img));
    pic.width = img.width;
    pic.height = img.height;
    return png_image_finish_read(&img, nullptr, pic.rgba.data(), 0, nullptr) != 0;
}

// A landscape picture with a different colour in every part, so every piece shows something.
std::string picture_png(unsigned width, unsigned height) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = width;
    img.height = height;
    img.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            // Rows run from the top with no padding. The widening cast comes first so that the
            // offset is computed in size_t.
            unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Red grows to the right and green downwards: at width 640 the last column gets 639 *
            // 255 / 640 = 254, so the value always fits a byte.
            p[0] = static_cast<unsigned char>(x * 255 / width);
            p[1] = static_cast<unsigned char>(y * 255 / height);
            // Blue alternates in squares of 40 pixels: 60 at (0, 0), 200 at (40, 0), 60 again at
            // (40, 40).
            p[2] = static_cast<unsigned char>((x / 40 + y / 40) % 2 ? 200 : 60);
            p[3] = 255;
        }
    // The first call has no buffer and only reports how much room is needed; the second one writes
    // and sets size to the bytes used, to which the string is then cut. A failure of either gives
    // an empty string.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&img, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

// Parses without exceptions: a missing or broken file gives a discarded value, for which
// is_object() and contains() are both false.
nlohmann::json preferences(const fs::path& data) {
    return nlohmann::json::parse(slurp(data / "preferences.json"), nullptr, false);
}

bool has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

}  // namespace

TEST_F(PlayerRun, HeadlessRunWritesTheLastFrameAsAPortraitPicture) {
    // Neither "data" nor "nested" exists yet, so the player has to create the parent folder as
    // well.
    const std::string shot = path("out.png"), data = path("data/nested");
    const Outcome o = run({"--headless", "--frames", "5", "--screenshot", shot, "--data-dir", data});
    ASSERT_TRUE(o.exited) << o.err;
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::is_directory(data));
    // Only the game's own files: the writability probe is gone.
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "preferences.json" || name == "save.json" || name == "analytics.jsonl") << name;
    }

    Picture pic;
    ASSERT_TRUE(read_png(shot, pic)) << shot;
    EXPECT_EQ(pic.width, 450u);
    EXPECT_EQ(pic.height, 800u);
    std::set<std::uint32_t> colours;
    std::size_t see_through = 0;
    // Alpha is counted apart from the colour, so a change in transparency alone does not add to
    // the distinct colours.
    for (std::size_t i = 0; i + 3 < pic.rgba.size(); i += 4) {
        if (pic.rgba[i + 3] != 255) ++see_through;
        // Packs the three channels into one number with red lowest: (1, 2, 3) becomes 1 + 512 +
        // 196608 = 197121.
        colours.insert(static_cast<std::uint32_t>(pic.rgba[i] | pic.rgba[i + 1] << 8 | pic.rgba[i + 2] << 16));
    }
    EXPECT_EQ(see_through, 0u) << "a frame on screen is opaque";
    EXPECT_GT(colours.size(), 8u) << "the frame is (nearly) one flat colour";
}

// Xvfb, ssh and containers name a display but run no session bus; the player must not fail
// its leak check there for what the system's D-Bus library keeps.
TEST_F(PlayerRun, HeadlessRunIsCleanWhereADisplayIsNamedWithoutASessionBus) {
    // The second entry has no '=', so it takes the bus address out of the inherited environment
    // instead of setting it to an empty value.
    const Outcome o = run({"--headless", "--frames", "2", "--data-dir", path("data")},
                          {"DISPLAY=:99", "DBUS_SESSION_BUS_ADDRESS"});
    ASSERT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    // The report is looked for by name as well, so that a leak is told apart from other failures.
    // A build without the sanitizer passes this line trivially.
    EXPECT_EQ(o.err.find("LeakSanitizer"), std::string::npos) << o.err;
}

TEST_F(PlayerRun, HelpListsTheOptionsAndSucceeds) {
    const Outcome o = run({"--help"});
    // A crash fails here too, because its status reads -1.
    EXPECT_EQ(o.status, 0);
    for (const char* flag : {"Usage: jigsaw-gallery", "--data-dir DIR", "--offline", "--headless", "--frames N",
                             "--screenshot FILE"})
        EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
}

TEST_F(PlayerRun, BadInputEndsWithAMessageAndAFailureStatus) {
    // Serves both as a path that is no folder and as a file that is no font. The temporary stream
    // closes at the end of the statement, so the text is on disk before the player starts.
    std::ofstream(path("a-file")) << "not a folder";
    // In the table, status 2 goes with a command line that is itself rejected, and status 1 with a
    // well-formed one whose folder, font, screenshot path or display turns out unusable.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
        std::string message;
    };
    // A usable folder, so the cases about fonts, screenshots and displays fail for the reason they
    // name and not over their data.
    const std::string data = path("data");
    const std::vector<Case> cases = {
        {"unknown flag", {"--bogus"}, {}, 2, "unknown option '--bogus'"},
        {"stray argument", {"play"}, {}, 2, "unexpected argument 'play'"},
#ifndef JG_DEVELOPMENT
        {"debug panel outside a development build", {"--headless", "--debug-panel-open"}, {}, 2,
         "unknown option '--debug-panel-open'"},
#endif
        {"frames without a value", {"--headless", "--frames"}, {}, 2, "--frames needs a value"},
        {"frames followed by a flag", {"--headless", "--frames", "--offline"}, {}, 2, "--frames needs a value"},
        {"frames not a number", {"--headless", "--frames", "five"}, {}, 2, "got 'five'"},
        {"frames with trailing text", {"--headless", "--frames=5x"}, {}, 2, "got '5x'"},
        {"zero frames", {"--headless", "--frames", "0"}, {}, 2, "whole number from 1"},
        {"negative frames", {"--headless", "--frames", "-2"}, {}, 2, "got '-2'"},
        {"screenshot without frames or headless", {"--screenshot", path("x.png")}, {}, 2, "--screenshot needs"},
        {"data folder under a file", {"--headless", "--data-dir", path("a-file/data")}, {}, 1,
         "Cannot create the data folder"},
        {"data folder is a file", {"--headless", "--data-dir", path("a-file")}, {}, 1, "exists but is not a folder"},
        {"missing font", {"--headless", "--data-dir", data, "--font", path("none.ttf")}, {}, 1, "font file not found"},
        {"file that is no font", {"--headless", "--data-dir", data, "--font", path("a-file")}, {}, 1, "cannot open font"},
        {"screenshot into a missing folder",
         {"--headless", "--data-dir", data, "--screenshot", path("missing/out.png")}, {}, 1, "there is no folder"},
        // A few frames, so a player that wrongly opens a window ends instead of hanging the test.
        {"no display", {"--data-dir", data, "--frames", "3"}, {"SDL_VIDEODRIVER=x11", "DISPLAY", "WAYLAND_DISPLAY"}, 1,
         "no display found; use --headless"},
        {"only an invisible video driver", {"--data-dir", data, "--frames", "3"}, {"SDL_VIDEODRIVER=dummy"}, 1,
         "use --headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = run(c.args, c.env);
        // A crash ends the whole test, while a wrong status or message is recorded and the
        // remaining cases still run.
        ASSERT_TRUE(o.exited) << "crashed: " << o.err;
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find("jigsaw-gallery: "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
    // The case that named this picture was refused, so it must not have left a file behind.
    EXPECT_FALSE(fs::exists(path("x.png")));
}

// The README's autoplay line, run twice on one data folder: the first launch agrees and plays
// the tutorial stage; the next one opens on the title screen and plays the stage shown there.
TEST_F(PlayerRun, AutoplayPlaysToTheResultScreenOnAFirstLaunchAndOnAPlayedDataFolder) {
    const std::string shot = path("result.png"), data = path("data");
    const std::vector<std::string> readme_line = {"--headless", "--autoplay", "--frames", "4000",
                                                  "--screenshot", shot, "--data-dir", data};
    const Outcome first = run(readme_line);
    ASSERT_TRUE(first.exited) << first.err;
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("autoplay: pressed the agree button"), std::string::npos);
    EXPECT_NE(first.err.find("Start STAGE 1"), std::string::npos);
    EXPECT_NE(first.err.find("autoplay: reached the result screen after placing 3 pieces"), std::string::npos)
        << first.err;
    EXPECT_NE(first.err.find("Finish STAGE 1, Score: "), std::string::npos);
    Picture pic;
    ASSERT_TRUE(read_png(shot, pic)) << shot;

    // The agreement, the tutorial flag and the progress were kept.
    const std::string save = slurp(fs::path(data) / "save.json");
    // This matches the raw text, including the space after the colon, so a change in how the save
    // is laid out breaks it even when the values are right.
    EXPECT_NE(save.find("\"IsTutorialCompleted\": true"), std::string::npos) << save;
    EXPECT_NE(save.find("\"_completeLatestStageNumber\": 1"), std::string::npos) << save;
    // Without this, the picture check after the second run could pass on the file left by the
    // first.
    fs::remove(shot);

    const Outcome second = run(readme_line);
    ASSERT_TRUE(second.exited) << second.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err.find("autoplay: pressed the agree button"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("autoplay: pressed PLAY"), std::string::npos) << second.err;
    // Starting stage 1 again would mean the saved progress was not read back.
    EXPECT_EQ(second.err.find("Start STAGE 1"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("Start STAGE 2"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("autoplay: reached the result screen after placing"), std::string::npos);
    EXPECT_NE(second.err.find("Finish STAGE 2, Score: "), std::string::npos);
    EXPECT_TRUE(read_png(shot, pic)) << shot;
    EXPECT_NE(slurp(fs::path(data) / "save.json").find("\"_completeLatestStageNumber\": 2"), std::string::npos);
}

// The whole generation screen through the window's own mouse events: the guide, the sliders
// to 4 x 3, a generation from a PNG file, a shuffle, every piece carried home, the
// "complete" overlay; the quit saves the progress, so the relaunch lists the puzzle and a
// press on it cuts that size again.
TEST_F(PlayerRun, GenerationScreenIsPlayedToTheEndAndARelaunchRegeneratesTheSavedSize) {
    const std::string picture = path("meadow.png"), data = path("data"), shot = path("complete.png");
    // The file's stem, "meadow", comes back in the puzzle's name and in the preference keys
    // checked below, so renaming the picture means changing those strings too.
    std::ofstream(picture, std::ios::binary) << picture_png(640, 480);
    const Outcome first = run({"--headless", "--generator", "--image", picture, "--autoplay", "--frames", "6000",
                               "--screenshot", shot, "--data-dir", data});
    ASSERT_TRUE(first.exited) << first.err;
    ASSERT_EQ(first.status, 0) << first.err;
    for (const char* line : {"autoplay: pressed the guide's next button", "autoplay: sliders at 4 x 3",
                             "autoplay: generated Puzzle_meadow_4x3 with 12 pieces", "autoplay: shuffled",
                             "autoplay: the puzzle is complete after placing 12 pieces", "Generated puzzle complete"})
        EXPECT_TRUE(has(first.err, line)) << line << "\n" << first.err;
    EXPECT_EQ(first.err.find("Start STAGE"), std::string::npos) << "the stage flow does not run on this screen";
    Picture pic;
    EXPECT_TRUE(read_png(shot, pic));

    const nlohmann::json prefs = preferences(data);
    // This has to be fatal: value() throws when called on something that is not an object.
    ASSERT_TRUE(prefs.is_object()) << slurp(fs::path(data) / "preferences.json");
    EXPECT_TRUE(prefs.contains("Puzzle_meadow_4x3"));
    // The default of 0 turns a missing key into an ordinary failed comparison.
    EXPECT_EQ(prefs.value("Puzzle_meadow_4x3_X", 0), 4);
    EXPECT_EQ(prefs.value("Puzzle_meadow_4x3_Y", 0), 3);

    const Outcome second =
        run({"--headless", "--generator", "--image", picture, "--autoplay", "--frames", "2000", "--data-dir", data});
    ASSERT_TRUE(second.exited) << second.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_FALSE(has(second.err, "autoplay: pressed the guide's next button")) << "the guide shows once";
    EXPECT_TRUE(has(second.err, "autoplay: listed meadow 4x3")) << second.err;
    const auto listed = second.err.find("autoplay: listed meadow 4x3");
    const auto made = second.err.find("autoplay: generated Puzzle_meadow_4x3 with 12 pieces");
    // Needed beside the order check below: npos is the largest value, so a line that was never
    // logged would count as coming after the listing.
    EXPECT_NE(made, std::string::npos) << second.err;
    EXPECT_GT(made, listed);
    // The ready-made puzzle shown at the start was saved at the first quit; it is played
    // afresh, not taken as solved.
    EXPECT_FALSE(has(second.err, "Generated puzzle complete")) << second.err;
}

// The picture comes from an http address served here; the player fetches it through its
// capped downloader and plays the cut.
TEST_F(PlayerRun, GenerationScreenCutsAPictureFetchedOverHttp) {
    // Lives to the end of the test, so it is still answering while the player runs.
    engine::testkit::LoopbackHttpServer server;
    // Taller than wide, unlike the meadow picture, yet the expected cut is still 4 x 3, which
    // makes 12 pieces.
    server.serve("/pictures/harbour.png", picture_png(480, 640));
    const std::string data = path("data");
    const Outcome o = run({"--headless", "--generator", "--image", server.address("/pictures/harbour.png"),
                           "--autoplay", "--frames", "6000", "--data-dir", data});
    ASSERT_TRUE(o.exited) << o.err;
    ASSERT_EQ(o.status, 0) << o.err;
    // Shows that the picture really was asked for over http; a repeated request is allowed.
    EXPECT_GE(server.requests(), 1);
    for (const char* line : {"autoplay: generated Puzzle_harbour_4x3 with 12 pieces",
                             "autoplay: the puzzle is complete after placing 12 pieces"})
        EXPECT_TRUE(has(o.err, line)) << line << "\n" << o.err;
    EXPECT_TRUE(preferences(data).contains("Puzzle_harbour_4x3"));
}
