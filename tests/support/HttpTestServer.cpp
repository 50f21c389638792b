/*
 * Serves canned HTTP replies over a loopback socket from one background thread. The constructor
 * opens the port before starting the thread; serve() then accepts connections and handle() reads,
 * records and answers them one after another. The reply table and request log are shared with the
 * test's thread under mutex_, while silent_ belongs to the server thread until stop() has joined
 * it.
 */
#include "support/HttpTestServer.h"

#include <stdexcept>

#include <ws2tcpip.h>

namespace {
const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}
}  // namespace

HttpTestServer::HttpTestServer() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // sin_port stays 0, so the system picks a free port; getsockname below reads it back for
    // host().
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the test server cannot listen");
    port_ = ntohs(address.sin_port);
    // Started last, as serve() uses the listener at once.
    thread_ = std::thread([this] { serve(); });
}

HttpTestServer::~HttpTestServer() {
    stop();
    WSACleanup();
}

void HttpTestServer::stop() {
    // The first call does the work and later ones return, so the destructor may follow an explicit
    // stop().
    if (stopping_.exchange(true)) return;
    // The join comes before the closing because the thread still uses listener_ and silent_ until
    // it ends.
    thread_.join();
    closesocket(listener_);
    for (SOCKET s : silent_) closesocket(s);
    silent_.clear();
}

void HttpTestServer::answer(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::wstring HttpTestServer::host() const { return L"127.0.0.1:" + std::to_wstring(port_); }

std::vector<HttpTestServer::Request> HttpTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> HttpTestServer::targets() const {
    std::vector<std::string> list;
    // requests() returns a copy made under the lock, so this loop needs none.
    for (const Request& r : requests()) list.push_back(r.target);
    return list;
}

void HttpTestServer::serve() {
    while (!stopping_) {
        // Looks at the flag every 50 ms instead of blocking in accept.
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener_, &ready);
        timeval wait{0, 50000};
        if (select(0, &ready, nullptr, nullptr, &wait) <= 0) continue;
        const SOCKET connection = accept(listener_, nullptr, nullptr);
        if (connection != INVALID_SOCKET) handle(connection);
    }
}

void HttpTestServer::handle(SOCKET connection) {
    // Limits each recv to 5 seconds; a client that sends nothing would otherwise block the only
    // server thread, and stop() with it.
    DWORD receiveTimeout = 5000;
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&receiveTimeout),
               sizeof receiveTimeout);
    std::string text;
    char chunk[4096];
    // Headers may arrive in several pieces, so reading goes on until the blank line, the client's
    // close or the timeout. A request body is not waited for.
    while (text.find("\r\n\r\n") == std::string::npos) {
        const int got = recv(connection, chunk, sizeof chunk, 0);
        if (got <= 0) break;
        text.append(chunk, std::size_t(got));
    }
    // "GET /path HTTP/1.1" CR LF, then the headers.
    const std::size_t lineEnd = text.find("\r\n");
    const std::string line = text.substr(0, lineEnd);
    // In "GET /a?x=1 HTTP/1.1" from is 4 and to is 10, which gives "/a?x=1". Without two separate
    // spaces the whole line becomes the target.
    const std::size_t from = line.find(' ') + 1, to = line.rfind(' ');
    Request request{from > 0 && to > from ? line.substr(from, to - from) : line,
                    lineEnd == std::string::npos ? "" : text.substr(lineEnd + 2, text.find("\r\n\r\n") - lineEnd)};
    Reply reply{404, "not here"};
    {
        std::lock_guard lock(mutex_);
        // Replies are looked up without the query, so "/a?x=1" finds the entry for "/a"; the
        // recorded target keeps it.
        const std::string path = request.target.substr(0, request.target.find('?'));
        if (const auto found = replies_.find(path); found != replies_.end()) reply = found->second;
        // Recorded before the reply goes out, so a client that has its answer finds its request in
        // the log.
        requests_.push_back(std::move(request));
    }
    if (reply.silent) {
        // Left open so the client keeps waiting; stop() closes it.
        silent_.push_back(connection);
        return;
    }
    const std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
                               "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(reply.body.size()) +
                               "\r\nConnection: close\r\n\r\n" + reply.body;
    send(connection, answer.data(), int(answer.size()), 0);
    shutdown(connection, SD_SEND);
    closesocket(connection);
}
