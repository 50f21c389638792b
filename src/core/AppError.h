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
