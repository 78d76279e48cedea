/*
 * Runs a small HTTP server on a thread of its own. The constructor opens the socket and starts
 * run(), which takes connections one at a time and either parks them in held_ or passes them to
 * answer(). serve() may add files meanwhile, since mutex_ guards the table.
 */
#include "engine/testing/loopback_http.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace engine::testkit {

LoopbackHttpServer::LoopbackHttpServer(bool silent) : silent_(silent) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("LoopbackHttpServer: no socket");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // any free port
    socklen_t len = sizeof addr;
    // getsockname() reads back the port the system chose. The destructor does not run when a
    // constructor throws, so the listener is closed by hand.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listener_);
        throw std::runtime_error("LoopbackHttpServer: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket already listens and port_ is set.
    thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    // held_ has no lock, so the thread must end before it is read here.
    thread_.join();
    for (int c : held_) ::close(c);
    ::close(listener_);
}

void LoopbackHttpServer::serve(const std::string& path, std::string body, std::string content_type) {
    const std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = {std::move(body), std::move(content_type)};
}

std::string LoopbackHttpServer::address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::run() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // Waiting at most 50 ms lets the loop notice stop_; a bare accept() could block the join
        // forever.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        ++requests_;
        if (silent_) {
            held_.push_back(client);
            continue;
        }
        answer(client);
        ::close(client);
    }
}

void LoopbackHttpServer::answer(int client) {
    std::string request;
    char buf[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return;
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<std::size_t>(n));
    }
    std::string path;
    // For "GET /a.png HTTP/1.0" the second space is at 10, so 10 - 4 = 6 characters are taken:
    // "/a.png". Other methods leave path empty.
    if (request.rfind("GET ", 0) == 0) path = request.substr(4, request.find(' ', 4) - 4);
    std::string status = "404 Not Found", body = "not here", type = "text/plain";
    {
        // The entry is copied under the lock so that a slow client does not hold up serve().
        const std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = files_.find(path); it != files_.end()) {
            status = "200 OK";
            body = it->second.first;
            type = it->second.second;
        }
    }
    const std::string head = "HTTP/1.0 " + status + "\r\nContent-Type: " + type +
                             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    const std::string reply = head + body;
    for (std::size_t sent = 0; sent < reply.size();) {
        // send() may take only part of the reply; MSG_NOSIGNAL makes a closed peer an error
        // instead of a SIGPIPE.
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace engine::testkit
