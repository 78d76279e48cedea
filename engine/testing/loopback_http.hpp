#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for tests: a free port of its own, one thread,
// answers GET requests from a table of paths (404 for the rest), or, when silent, accepts
// connections and never answers (a server that hangs).
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testkit {

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(bool silent = false);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // `path` starts with "/".
    void serve(const std::string& path, std::string body, std::string content_type = "image/png");
    // "http://127.0.0.1:<port>" + path.
    std::string address(const std::string& path) const;
    int requests() const { return requests_; }

private:
    void run();
    void answer(int client);

    bool silent_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, std::pair<std::string, std::string>> files_;
    std::vector<int> held_;  // silent connections, closed at the end
    std::thread thread_;
};

}  // namespace engine::testkit
