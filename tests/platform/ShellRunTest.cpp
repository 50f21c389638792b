/*
 * Checks how a launch request reaches the shell, how a refusal comes back as an AppError and how
 * system error texts are worded. A ShellRecorder supplies the shell's result, and where given the
 * last error, and notes each request, so it is created before the call under test.
 */
#include "platform/shell/ShellRun.h"

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "platform/win/SystemError.h"
#include "support/ShellRecorder.h"

TEST(ShellRun, ExecuteSucceedsAbove32) {
    // ShellExecute reports success with a value above 32, so 33 is the smallest result that must
    // not throw.
    ShellRecorder shell(33);
    EXPECT_NO_THROW(shellExecuteOrThrow(L"open", L"C:\\a.txt", L"-x"));
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].verb, L"open");
    EXPECT_EQ(shell.requests[0].file, L"C:\\a.txt");
    EXPECT_EQ(shell.requests[0].parameters, L"-x");
    EXPECT_EQ(shell.requests[0].directory, L"");
    EXPECT_EQ(shell.requests[0].show, SW_SHOW);
}

TEST(ShellRun, ARefusalIsToldInTheProgramsWordsNamingTheFile) {
    const std::wstring file = L"C:\\dir\\a.zzq";
    // The expected text comes from the system itself, so the check does not depend on the display
    // language.
    SetLastError(ERROR_FILE_NOT_FOUND);
    const std::wstring notFound = lastErrorText();
    ASSERT_FALSE(notFound.empty());
    struct Case {
        INT_PTR result;
        DWORD error;
        std::wstring said;
    } cases[] = {
        // Wine answers a file with no program with this code and "Bad EXE format for %1."
        {SE_ERR_NOASSOC, ERROR_BAD_EXE_FORMAT, noProgramForText(file)},
        {SE_ERR_ASSOCINCOMPLETE, 0, noProgramForText(file)},
        {2, ERROR_NO_ASSOCIATION, noProgramForText(file)},
        {2, ERROR_FILE_NOT_FOUND, cannotOpenText(file, notFound)},
    };
    // The last two rows share result 2, so only the error code can tell a missing association from
    // a missing file.
    for (const Case& c : cases) {
        ShellRecorder shell(c.result, c.error);
        try {
            shellExecuteOrThrow(L"open", file, L"");
            ADD_FAILURE() << "no error for " << c.result;
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.said) << c.result;
            EXPECT_EQ(e.message().find(L"%1"), std::wstring::npos);
        }
    }
}

TEST(SystemError, TheMessageNamesItsSubjectAndEndsClean) {
    SetLastError(ERROR_ACCESS_DENIED);
    const std::wstring text = lastErrorText();
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), L'\n');
    // The system's text for this code has a %1 placeholder, which the second argument must fill.
    const std::wstring bad = systemMessage(ERROR_BAD_EXE_FORMAT, L"C:\\x.exe");
    EXPECT_EQ(bad.find(L"%1"), std::wstring::npos) << bad;
    EXPECT_NE(bad.find(L"C:\\x.exe"), std::wstring::npos) << bad;
}
