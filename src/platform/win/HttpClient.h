#pragma once
#include <optional>
#include <string>

// One HTTP GET through WinHTTP with connect, send and receive time-outs of 3000 ms each,
// never answered from a cache. Blocks for up to the time-outs: never on the user-interface
// thread. Returns the body of a successful (2xx) answer as its bytes (empty for an empty
// body), and nothing on any failure: a bad address, no connection, a time-out, an answer
// broken off, a status other than 2xx.
std::optional<std::string> httpGet(const std::wstring& address);
