// Kills the save loop (save_loop_driver) with SIGKILL at random moments and checks, with the
// game's own loading code, what a player would find at the next launch.
//
// JG_KILLS sets the number of kills (default 50), JG_KILL_SEED the seed (default: random,
// printed).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/json_file.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "game/flow/stages/StageInfoConstants.hpp"
#include "tests/reliability/progress_launch.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

bool IsStoreTemporary(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.rfind(".save.json.tmp-", 0) == 0 || name.rfind(".preferences.json.tmp-", 0) == 0;
}

int CountTemporaries(const fs::path& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder)) n += IsStoreTemporary(e.path());
    return n;
}

// The driver says "ready" once, before its first save.
bool Ready(const fs::path& out) {
    std::ifstream in(out);
    std::string first;
    return std::getline(in, first) && first == "ready" && !in.eof();
}

// Starts the driver with stdout in `out`, kills it after `delay`; false when it ended by itself.
bool RunAndKill(const fs::path& data, unsigned seed, const fs::path& out, std::chrono::microseconds delay,
                std::string& why) {
    const std::string driver = std::string(JG_BINARY_DIR) + "/save_loop_driver";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string dir = data.string(), seedText = std::to_string(seed);
    char* argv[] = {const_cast<char*>(driver.c_str()), const_cast<char*>(dir.c_str()),
                    const_cast<char*>(seedText.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, driver.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        why = "cannot start " + driver;
        return false;
    }
    // The delay counts from the first save: a start-up slowed by the sanitizers or a busy
    // machine would otherwise take most kills before anything is saved.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Ready(out) && std::chrono::steady_clock::now() < giveUp) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            why = "the driver ended before its first save";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    why = "the driver ended by itself with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return false;
}

// What a run's output says must be on disk.
struct Expected {
    std::map<int, float> best;  // stage number -> fastest time reported saved
    // The positions text on disk: the last one reported saved, or one whose save had started.
    std::set<std::string> positions;
};

void ReadOutput(const fs::path& out, Expected& e, int& saves) {
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // A last line without its end was cut by the kill.
    if (const auto end = text.rfind('\n'); end != std::string::npos) text.resize(end + 1); else text.clear();
    std::istringstream lines(text);
    std::string line;
    std::optional<std::string> lastSaved;
    std::vector<std::string> started;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string verb, what;
        words >> verb >> what;
        if (what == "completion" && verb == "saved") {
            int stage = 0;
            float seconds = 0;
            words >> stage >> seconds;
            auto [it, fresh] = e.best.emplace(stage, seconds);
            if (!fresh && seconds < it->second) it->second = seconds;
            ++saves;
        } else if (what == "positions") {
            const std::string positions = line.substr(line.find("positions ") + 10);
            if (verb == "saving") started.push_back(positions);
            if (verb == "saved") {
                lastSaved = positions;
                started.clear();
                ++saves;
            }
        }
    }
    if (lastSaved) e.positions = {*lastSaved};
    for (const std::string& s : started) e.positions.insert(s);
}

}  // namespace

TEST(KillDuringSaves, NothingReportedSavedIsLostAndEveryFileStaysReadable) {
    const long kills = EnvNumber("JG_KILLS", 50);
    const unsigned seed = static_cast<unsigned>(EnvNumber("JG_KILL_SEED", std::random_device{}()));
    std::cout << "kill test: " << kills << " kills, seed " << seed << " (JG_KILL_SEED to repeat)\n";
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_us(0, 300000);

    const engine::TemporaryDataFolder data;
    const fs::path out = data.path().parent_path() / (data.path().filename().string() + "-driver.txt");
    Expected expected;
    int saves = 0, unreadable = 0, lost = 0, temporaries = 0;
    for (long k = 0; k < kills; ++k) {
        std::string why;
        ASSERT_TRUE(RunAndKill(data.path(), seed + static_cast<unsigned>(k), out,
                               std::chrono::microseconds(delay_us(random)), why))
            << why;
        ReadOutput(out, expected, saves);

        for (const std::string_view name : {engine::kPreferenceFileName, engine::kSaveDataFileName}) {
            const engine::JsonFileLoad load = engine::load_json_object_file(data / name, {"file", "values"});
            if (load.state != engine::JsonFileState::Loaded && load.state != engine::JsonFileState::Missing) {
                ++unreadable;
                ADD_FAILURE() << "kill " << k << ": " << name << " is unreadable";
            }
        }

        // The next launch, as the player makes it.
        engine::set_data_folder(data.path());
        const reliability::ProgressLaunch game(StageInfoConstants::StageCount);
        const auto& records = game.achievements->stageSaves;
        for (const auto& [stage, seconds] : expected.best) {
            const bool kept = stage >= 1 && static_cast<std::size_t>(stage) <= records.size() &&
                              records[static_cast<std::size_t>(stage - 1)].isCompleted &&
                              records[static_cast<std::size_t>(stage - 1)].clearTime <= seconds;
            if (!kept) {
                ++lost;
                ADD_FAILURE() << "kill " << k << ": the completion of stage " << stage << " in " << seconds
                              << " s was reported saved and is lost";
            }
        }
        if (!expected.positions.empty()) {
            const std::string onDisk = engine::PreferenceStore::instance().get_string("Puzzle_Positions", "(none)");
            if (!expected.positions.count(onDisk)) {
                ++lost;
                ADD_FAILURE() << "kill " << k << ": the piece positions on disk are " << onDisk;
            }
        }
        // A kill between creating a store's temporary and renaming it leaves the temporary;
        // the next open must clear it, or every such kill leaves one more file for good.
        if (const int left = CountTemporaries(data.path()); left != 0) {
            temporaries += left;
            ADD_FAILURE() << "kill " << k << ": " << left << " stale temporaries after the next open";
        }
    }
    fs::remove(out);
    std::cout << "kill test: " << kills << " kills, " << saves << " saves reported, " << unreadable << " unreadable, "
              << lost << " lost, " << temporaries << " stale temporaries after the next opens\n";
}

