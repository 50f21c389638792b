#pragma once
#include <optional>
#include <string>
#include <string_view>

// How the answers of the product web site's update pages are read.

// The version the version page's answer names: one decimal number written with a point, with
// blanks and line ends around it allowed. Nothing for any other answer, the empty one included.
std::optional<double> versionNumber(std::string_view versionAnswer);

// Whether the version page's answer names a version newer than ours. The answer is one decimal
// number written with a point (blanks and line ends around it are allowed); an empty answer, a
// failed request, offers nothing, and an answer that is no number counts as 1.0.
bool newerVersionOffered(std::string_view versionAnswer, double ownVersion);

// Text in the percent-encoding of web forms, decoded to its bytes: "+" is a blank, "%" and two
// hexadecimal digits that byte, "%%" a percent sign. Nothing for a "%" followed by anything else.
std::optional<std::string> decodeFormText(std::string_view encoded);
