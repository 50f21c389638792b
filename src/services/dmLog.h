#pragma once
#include <string>
#include <vector>

// The application log app.log in the program folder. Off unless logEnabled is set; an
// old log is removed at every start.
class TdmLog {
public:
    void DataModuleCreate();
    void writeLog(const std::wstring& message);

    bool logEnabled = false;
    std::wstring logPath;
    std::vector<std::wstring> logLines;
};

extern TdmLog* dmLog;
