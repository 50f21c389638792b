#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/IniText.h"
#include "services/KeptFile.h"

// A Windows INI file of the program's own, held between uses (KeptFile): a run of reads costs
// one reading of the file, and a write by this program or another is seen by the next read.
// A write goes to the file at once, the safe way, and changes the key's own line alone: the
// others keep their bytes, and the file its encoding unless that cannot hold the new line.
class IniFile {
public:
    IniFile(std::wstring path, std::uint64_t sizeLimit);

    const std::wstring& path() const { return file_.path(); }
    // "" (or 0) for a missing or unreadable file, section or key.
    std::wstring readString(std::wstring_view section, std::wstring_view key);
    int readInteger(std::wstring_view section, std::wstring_view key);
    // Creates the file, section and key as needed but not the folder. A write that fails raises
    // AppError naming the file, and the file stays as it was; so does a file that cannot be read.
    void writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    void writeInteger(std::wstring_view section, std::wstring_view key, int value);

private:
    // The file as it is now. AppError when it cannot be read.
    const IniText& current();

    KeptFile file_;
    // The file as last read or written (an empty GBK file before), and its byte-order mark.
    std::string_view mark_;
    IniText ini_;
};
