#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <winsock2.h>

// A small web server on 127.0.0.1 for tests, on a thread of its own: it answers each request
// from a table of paths (others get 404) and records every request it saw, in order.
class HttpTestServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool silent = false;  // takes the request and never answers while the server runs
    };
    struct Request {
        std::string target;   // the path with its query, as sent
        std::string headers;  // the header lines, each ended by CR LF
    };

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    void answer(const std::string& path, Reply reply);
    // "127.0.0.1:<port>", as a web site setting names it.
    std::wstring host() const;
    std::vector<Request> requests() const;
    std::vector<std::string> targets() const;
    // Stops listening: from then on the port refuses connections.
    void stop();

private:
    void serve();
    void handle(SOCKET connection);

    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    std::vector<SOCKET> silent_;  // connections left unanswered, closed at the end
    std::thread thread_;
};
