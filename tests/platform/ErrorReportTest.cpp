#include "platform/win/ErrorReport.h"

#include <functional>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "support/ErrorRecorder.h"
#include "support/GuiTest.h"

using namespace std::chrono_literals;

// Whatever a step throws, the user reads the program's words.
TEST(ErrorReport, AFailedStepIsToldInTheProgramsWords) {
    struct Case {
        std::function<void()> step;
        std::wstring said;
    } cases[] = {
        {[] { throw AppError(L"无法读取“C:\\a”。"); }, L"无法读取“C:\\a”。"},
        {[] { throw std::bad_alloc(); }, outOfResourcesText(L"std::bad_alloc")},
        {[] { throw std::invalid_argument("map::at"); }, internalErrorText(L"map::at")},
    };
    for (const Case& c : cases) {
        const ErrorRecorder errors;
        runGuarded(c.step);
        EXPECT_EQ(errors.messages, std::vector<std::wstring>{c.said});
    }
}

// Store failures: one told per run, from the message loop, naming the folder and the reason;
// none once closing has begun.
TEST(ErrorReport, StoreFailuresAreToldOnceAndNotWhileClosing) {
    const auto failure = [](const std::wstring& path) { return FileError(L"", path, L"Access denied."); };
    {
        const ErrorRecorder errors;
        reportStoreFailure(failure(L"C:\\prog\\config\\system.ini"));
        storeKept([&] { throw failure(L"C:\\prog\\app.log"); });
        EXPECT_TRUE(errors.messages.empty()) << "not inside the action that failed";
        EXPECT_TRUE(guitest::pumpUntil([&] { return !errors.messages.empty(); }));
        EXPECT_EQ(errors.messages, std::vector<std::wstring>{cannotStoreText(L"C:\\prog\\config\\", L"Access denied.")});
        reportStoreFailure(failure(L"C:\\prog\\cache\\x.dat"));
        guitest::pumpFor(50ms);  // a second box would be up by now: the report waits for a zero timer
        EXPECT_EQ(errors.messages.size(), 1u);
    }
    {
        const ErrorRecorder errors;
        reportStoreFailure(failure(L"C:\\prog\\app.log"));
        beginClosing();
        guitest::pumpFor(50ms);  // a box would be up by now: the report waits for a zero timer
        EXPECT_TRUE(errors.messages.empty()) << "one still waiting when the close begins is dropped";
        reportStoreFailure(failure(L"C:\\prog\\config\\history.dat"));
        guitest::pumpFor(50ms);  // as above
        EXPECT_TRUE(errors.messages.empty());
    }
}
