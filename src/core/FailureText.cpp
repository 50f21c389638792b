/*
 * Builds the Chinese sentences that tell the user of a failure. Each function sets the path or the
 * detail into a fixed text, and the functions that get the system's words pass them through
 * withSystemText.
 */
#include "core/FailureText.h"

namespace {
std::wstring quoted(std::wstring_view path) { return L"“" + std::wstring(path) + L"”"; }

std::wstring withSystemText(std::wstring text, std::wstring_view systemText) {
    // Without system text the brackets are left out too. For a.txt and the detail X,
    // cannotOpenText gives 无法打开“a.txt”。（X）.
    if (!systemText.empty()) text += L"（" + std::wstring(systemText) + L"）";
    return text;
}
}  // namespace

std::wstring cannotReadText(std::wstring_view path, std::wstring_view systemText) {
    return withSystemText(L"无法读取" + quoted(path) + L"。请确认它存在，并且没有被其他程序占用。", systemText);
}

std::wstring cannotWriteText(std::wstring_view path, std::wstring_view systemText) {
    return withSystemText(L"无法写入" + quoted(path) + L"。请确认磁盘没有满，并且这个文件夹允许写入。", systemText);
}

std::wstring cannotReadPictureText(std::wstring_view path) {
    return L"无法读取图片" + quoted(path) + L"：文件已损坏，或者不是能识别的图片格式。";
}

std::wstring cannotWritePictureText(std::wstring_view path) {
    return L"无法保存图片" + quoted(path) + L"。请确认磁盘没有满，并且这个文件夹允许写入。";
}

std::wstring cannotOpenText(std::wstring_view path, std::wstring_view systemText) {
    return withSystemText(L"无法打开" + quoted(path) + L"。", systemText);
}

std::wstring noProgramForText(std::wstring_view path) {
    return L"无法打开" + quoted(path) + L"：没有与这种文件关联的程序。请在系统中为它选择一个打开方式。";
}

std::wstring outOfResourcesText(std::wstring_view what) {
    return withSystemText(L"系统资源不足，无法完成这一步。请关闭一些窗口或程序后再试。", what);
}

std::wstring cannotStoreText(std::wstring_view folder, std::wstring_view systemText) {
    // Here the first sentence comes without its full stop, so that the brackets stand inside it;
    // the stop opens the text added after them.
    return withSystemText(L"无法在文件夹" + quoted(folder) + L"中保存设置、历史记录、日志或缓存", systemText) +
           L"。\r\n程序照常运行，但这些内容这次可能不会保存。请确认磁盘没有满，并且这个文件夹允许写入。";
}

std::wstring internalErrorText(std::wstring_view what) {
    return withSystemText(L"程序内部出错，这一步没有完成。请再试一次；如果一再出现，请重新启动程序。", what);
}
