#include "core/TabHistory.h"

#include <gtest/gtest.h>

#include "platform/win/TextFile.h"
#include "support/TempFolder.h"

namespace {
const std::string utf8Mark = "\xEF\xBB\xBF";
}

// The history file goes through the program's text-file encoding; no name may come back
// changed, whichever of GBK and UTF-8 the file ends up in.
TEST(TabHistoryFile, PathsSurviveTheFile) {
    struct Case { std::vector<std::wstring> paths; bool utf8; };
    const Case cases[] = {
        {{L"C:\\", L"D:\\音乐\\周杰伦", L"E:\\a b\\"}, false},
        {{L"C:\\", L"D:\\음악\\"}, true},
        {{L"D:\\音乐", L"E:\\照片\\😀 2024"}, true},
        {{L"D:\\音乐", L"", L"E:\\照片"}, false},
    };
    TempFolder folder;
    const std::wstring file = folder / L"history.dat";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.paths));
        const std::wstring text = historyFileText(c.paths);
        const std::string bytes = encodeTextFile(text);
        EXPECT_EQ(bytes.starts_with(utf8Mark), c.utf8);
        EXPECT_EQ(historyFileLines(decodeTextFile(bytes)), c.paths);

        writeTextFile(file, text);
        const auto read = readTextFile(file);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(historyFileLines(*read), c.paths);
    }
}
