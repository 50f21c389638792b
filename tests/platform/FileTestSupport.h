#pragma once
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/Ole.h"
#include "support/GuiTest.h"
#include "support/TempFolder.h"

// What the clipboard, shell-operation and drag-and-drop tests share: file lists in the
// forms other programs hand them over, and a temporary folder with an owner window.
namespace filetest {

using Paths = std::vector<std::wstring>;
// Formats with their bytes, as on the clipboard or in a data object.
using ClipboardContent = std::vector<std::pair<UINT, std::string>>;

std::string bytesOf(const void* data, std::size_t size);
std::string bytesOf(const std::wstring& text);  // with its terminating NUL

// CF_HDROP as other programs write it: wide, or ANSI as old ones still do.
std::string dropFilesBytes(const Paths& paths, bool wide = true);

// The names in the folder, sorted.
Paths namesIn(const std::wstring& folder);

class FileFixture : public testing::Test {
protected:
    FileFixture() : window(L"file transfer") {}
    HWND owner() const { return window.handle(); }

    OleApartment ole;
    TempFolder folder;
    guitest::TestWindow window;
};

}  // namespace filetest
