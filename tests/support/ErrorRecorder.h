#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/win/ErrorReport.h"

// What reaches the error box while the object lives, recorded instead of shown.
class ErrorRecorder {
public:
    ErrorRecorder() : previous_(setErrorReporter([this](const std::wstring& m) { messages.push_back(m); })) {}
    ~ErrorRecorder() { setErrorReporter(std::move(previous_)); }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    std::vector<std::wstring> messages;

private:
    ErrorReporter previous_;
};
