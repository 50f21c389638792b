#pragma once
#include <exception>
#include <string>

// The program's error: a message for the user, in the user's language.
class AppError : public std::exception {
public:
    explicit AppError(std::wstring message) : message_(std::move(message)) {}
    const std::wstring& message() const noexcept { return message_; }
    const char* what() const noexcept override { return "AppError"; }

private:
    std::wstring message_;
};

// A file that could not be read or written, with its path and the system's reason apart, for
// whoever tells of it in other words.
class FileError : public AppError {
public:
    FileError(std::wstring message, std::wstring path, std::wstring systemText)
        : AppError(std::move(message)), path_(std::move(path)), systemText_(std::move(systemText)) {}
    const std::wstring& path() const noexcept { return path_; }
    const std::wstring& systemText() const noexcept { return systemText_; }

private:
    std::wstring path_, systemText_;
};
