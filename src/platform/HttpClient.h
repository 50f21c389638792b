#pragma once
#include <string>

// One HTTP GET through WinHTTP with connect, send and receive time-outs of 3000 ms each,
// never answered from a cache. Returns the body of a successful (2xx) answer as its bytes, and
// empty bytes on any failure: a bad address, no connection, a time-out, a server error.
std::string httpGet(const std::wstring& address);
