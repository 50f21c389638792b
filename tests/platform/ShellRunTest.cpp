#include "platform/ShellRun.h"

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "platform/SystemError.h"
#include "support/ShellRecorder.h"

TEST(ShellRun, ExecuteSucceedsAbove32) {
    ShellRecorder shell(33);
    EXPECT_NO_THROW(shellExecuteOrThrow(L"open", L"C:\\a.txt", L"-x"));
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].verb, L"open");
    EXPECT_EQ(shell.requests[0].file, L"C:\\a.txt");
    EXPECT_EQ(shell.requests[0].parameters, L"-x");
    EXPECT_EQ(shell.requests[0].directory, L"");
    EXPECT_EQ(shell.requests[0].show, SW_SHOW);
}

TEST(ShellRun, ExecuteThrowsWithTheSystemText) {
    ShellRecorder shell(2, ERROR_FILE_NOT_FOUND);
    SetLastError(ERROR_FILE_NOT_FOUND);
    const std::wstring systemText = lastErrorText();
    ASSERT_FALSE(systemText.empty());
    try {
        shellExecuteOrThrow(L"open", L"C:\\missing.txt", L"");
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), L"ShellExecute: " + systemText);
    }
}

TEST(SystemError, LastErrorText) {
    SetLastError(ERROR_ACCESS_DENIED);
    const std::wstring text = lastErrorText();
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), L'\n');
    SetLastError(ERROR_ACCESS_DENIED);
    try {
        throwLastError(L"Prefix");
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), L"Prefix: " + text);
    }
}
