#pragma once
#include <string>
#include <string_view>

// A web search's query value from the text's GBK bytes: letters, digits and ! $ ' ( ) * - . @ _
// stay, a blank becomes "+", every other byte "%" and two lower-case hex digits.
std::string encodeWebQuery(std::string_view gbkBytes);
// "http://" host path "?" key "=" encoded query.
std::string webSearchAddress(std::string_view host, std::string_view path, std::string_view key,
                             std::string_view encodedQuery);
