/*
 * Builds the address of a web search in two steps: encodeWebQuery() encodes the text byte by byte,
 * and webSearchAddress() joins its parts as given, so the query must be encoded first.
 */
#include "core/WebQuery.h"

namespace {
bool keptAsIs(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!$'()*-.@_").find(char(c)) != std::string_view::npos;
}
}  // namespace

std::string encodeWebQuery(std::string_view gbkBytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char byte : gbkBytes) {
        // A plain char may be signed; a byte such as 0xC4 would then be negative and give a wrong
        // index into hex. As unsigned it splits into 12 and 4, "%c4".
        const auto c = static_cast<unsigned char>(byte);
        if (keptAsIs(c))
            out += char(c);
        else if (c == ' ')
            out += '+';
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string webSearchAddress(std::string_view host, std::string_view path, std::string_view key,
                             std::string_view encodedQuery) {
    return "http://" + std::string(host) + std::string(path) + "?" + std::string(key) + "=" + std::string(encodedQuery);
}
