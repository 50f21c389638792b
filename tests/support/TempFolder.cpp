/*
 * Gives a test its own directory on disk: the constructor creates it, the other methods append a
 * relative name to its stored path, and the destructor deletes the tree. The path ends in a
 * backslash, so plain concatenation is enough.
 */
#include "support/TempFolder.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/win/Win.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    // The process id keeps test programs running side by side apart; the counter separates folders
    // made within one tick.
    path_ = std::wstring(temp) + L"tidewren-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(counter++) + L"\\";
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Read-only files and folders set by a test must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    // The iteration yields only what lies inside the folder, so the folder itself needs its own
    // reset.
    SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(path_, ignored);
}

std::wstring TempFolder::makeFolder(const std::wstring& relative) const {
    fs::create_directories(path_ + relative);
    return path_ + relative;
}

std::wstring TempFolder::writeFile(const std::wstring& relative, const std::string& bytes) const {
    const fs::path file = path_ + relative;
    // For a bare file name the parent is the temporary folder itself, which already exists.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open also leaves the stream in a failed state, so it throws here too.
    if (!out) throw std::runtime_error("cannot write test file");
    return file.wstring();
}

std::string TempFolder::readFile(const std::wstring& relative) const {
    std::ifstream in(fs::path(path_ + relative), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read test file");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempFolder::exists(const std::wstring& relative) const {
    // True for folders as well as files.
    return GetFileAttributesW((path_ + relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}
