#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/TextFile.h"

// A file the program keeps for itself (settings, tab history, visit logs), read whole. One over
// its size limit is no file of the program's making: it is set aside as name.bad (replacing an
// older one) and said so in the log, and reads as missing, so that a fresh one starts.

// The bytes; nothing when the file is missing or set aside. AppError naming the file when it
// exists but cannot be read.
std::optional<std::string> readKeptFile(const std::wstring& path, std::uint64_t sizeLimit);

// The same, held between uses: the file is read again only when it may have changed since it
// was last read or written, by this program or another, so a run of reads costs one.
class KeptFile {
public:
    KeptFile(std::wstring path, std::uint64_t sizeLimit);

    const std::wstring& path() const { return path_; }
    // True when the bytes held changed. AppError as readKeptFile.
    bool refresh();
    const std::optional<std::string>& bytes() const { return bytes_; }
    // Replaces the file the safe way (writeFileBytes, AppError as it) and holds the bytes.
    void write(std::string bytes);

private:
    std::wstring path_;
    std::uint64_t sizeLimit_;
    std::optional<std::string> bytes_;
    // Of the file when its bytes were last read or written, and that moment as a FILETIME.
    std::optional<FileStamp> stamp_;
    std::uint64_t heldSince_ = 0;
};
