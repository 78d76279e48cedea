#pragma once
// Starts the player built beside the tests and waits for it, its output going to files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace player_test {

inline std::string PlayerBinary() { return (std::filesystem::path(JG_BINARY_DIR) / "jigsaw-gallery").string(); }

struct PlayerExit {
    bool exited = false;  // false: killed by a signal (a crash), or never started
    int status = -1;
};

// Runs the player with `args`; standard output goes to `out`, standard error to `err` (the
// same file when they name one). `envp` null: this process's environment.
inline PlayerExit RunPlayer(const std::vector<std::string>& args, const std::string& out, const std::string& err,
                            char* const* envp = nullptr) {
    std::vector<std::string> argv_s{PlayerBinary()};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err == out)
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
    else
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp ? envp : environ);
    posix_spawn_file_actions_destroy(&fa);
    PlayerExit e;
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(rc);
        return e;
    }
    int ws = 0;
    waitpid(pid, &ws, 0);
    e.exited = WIFEXITED(ws);
    e.status = e.exited ? WEXITSTATUS(ws) : -1;
    return e;
}

}  // namespace player_test
