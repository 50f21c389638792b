#pragma once
#include <string>

// The application log app.log in the program folder. Off unless switched on; an old log is
// removed when the log is made, at every start.
class AppLog {
public:
    explicit AppLog(const std::wstring& programFolder);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    const std::wstring& path() const { return path_; }
    // Appends a line with the local time, when switched on.
    void write(const std::wstring& message) const;

private:
    bool enabled_ = false;
    std::wstring path_;
};
