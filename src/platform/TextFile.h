#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Code page 936, whatever the system's own code page is.
std::string toGbk(std::wstring_view text);
std::wstring fromGbk(std::string_view bytes);
// True when every character of the text survives the trip through GBK.
bool fitsGbk(std::wstring_view text);

// The program's own text files: GBK when every character fits, otherwise UTF-8 with a
// byte-order mark; read either way (UTF-16 with its mark too).
std::wstring decodeTextFile(std::string_view bytes);
std::string encodeTextFile(std::wstring_view text);

// Nothing when the file (or its folder) does not exist; AppError naming the file when it
// exists but cannot be read.
std::optional<std::wstring> readTextFile(const std::wstring& path);

// Writes a new file beside the old one and then puts it in its place, so a crash or a
// full disk never leaves a cut file behind. AppError naming the file on failure; the old
// file is then unchanged.
void writeTextFile(const std::wstring& path, std::wstring_view text);

// The same for bytes.
std::optional<std::string> readFileBytes(const std::wstring& path);
void writeFileBytes(const std::wstring& path, std::string_view bytes);
// The same for a file too big to be held twice: write(put) hands its bytes to put part by part.
void writeFileParts(const std::wstring& path,
                    const std::function<void(const std::function<void(std::string_view)>& put)>& write);
