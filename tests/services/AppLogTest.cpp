/*
 * Checks the log's file in the fixture's folder: a leftover app.log is gone after restart(), a log
 * that is switched off creates no file, and one that is switched on appends a timed line per call.
 */
#include "services/AppLog.h"

#include <regex>

#include <gtest/gtest.h>

#include "platform/win/TextFile.h"
#include "services/Services.h"
#include "support/ServicesFixture.h"

using AppLogTest = ServicesFixture;

TEST_F(AppLogTest, OldLogIsRemovedAtStart) {
    folder.writeFile(L"app.log", "old\r\n");
    restart();
    EXPECT_FALSE(folder.exists(L"app.log"));
    EXPECT_EQ(appLog().path(), folder / L"app.log");
}

TEST_F(AppLogTest, WritesNothingWhileSwitchedOff) {
    EXPECT_FALSE(appLog().enabled());
    appLog().write(L"hello");
    EXPECT_FALSE(folder.exists(L"app.log"));
}

TEST_F(AppLogTest, WhenSwitchedOnEachCallAppendsATimedLine) {
    appLog().setEnabled(true);
    appLog().write(L"first");
    appLog().write(L"第二");
    const std::string text = folder.readFile(L"app.log");
    const std::regex line(R"(\d{1,2}\D\d{1,2}\D\d{4} \d{2}\D\d{2}\D\d{2}\D\d{3} )");
    const auto firstEnd = text.find("\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    const std::string first = text.substr(0, firstEnd), second = text.substr(firstEnd + 2);
    EXPECT_TRUE(std::regex_search(first, line)) << first;
    EXPECT_EQ(first.substr(first.size() - 6), " first");
    EXPECT_TRUE(std::regex_search(second, line)) << second;
    // Seven bytes, since the file is in GBK: one for the space, two for each of the two
    // characters, and two for the CR LF that substr left on the second line.
    EXPECT_EQ(second.substr(second.size() - 7), toGbk(L" 第二\r\n"));
}
