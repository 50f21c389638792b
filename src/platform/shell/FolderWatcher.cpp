/*
 * Keeps one overlapped ReadDirectoryChangesW call pending on a folder and turns its results into a
 * list of changes. watch opens the folder and starts the first read. poll collects each finished
 * read without waiting and starts the next one into the same buffer. stop cancels the pending read
 * and waits for it before the handles go, and failures in watch and poll end there too.
 */
#include "platform/shell/FolderWatcher.h"

#include "core/Paths.h"

namespace {
constexpr DWORD watchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                 FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE |
                                 FILE_NOTIFY_CHANGE_ATTRIBUTES;
// A network share refuses a larger buffer for this call.
constexpr std::size_t bufferBytes = 64 * 1024;

// A rename arrives as two records, old name then new name, so it gives two changes. An action not
// listed here counts as a modification.
FolderWatcher::Change::Kind kindOf(DWORD action) {
    using Kind = FolderWatcher::Change::Kind;
    switch (action) {
    case FILE_ACTION_ADDED: return Kind::Added;
    case FILE_ACTION_REMOVED: return Kind::Removed;
    case FILE_ACTION_RENAMED_OLD_NAME: return Kind::RenamedFrom;
    case FILE_ACTION_RENAMED_NEW_NAME: return Kind::RenamedTo;
    default: return Kind::Modified;
    }
}
}  // namespace

FolderWatcher::~FolderWatcher() { stop(); }

bool FolderWatcher::watch(const std::wstring& folder) {
    stop();
    // Backup semantics are what let CreateFileW open a folder at all, the overlapped flag lets
    // poll look without blocking, and sharing deletion lets other programs still rename or remove
    // the folder.
    directory_.reset(CreateFileW(extendedLengthPath(folder).c_str(), FILE_LIST_DIRECTORY,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
    if (!directory_) return false;
    event_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // 65536 / 4 = 16384 elements. The system writes here while a read is pending, so the buffer
    // may only be resized after stop.
    buffer_.assign(bufferBytes / sizeof(DWORD), 0);
    if (!event_ || !startRead()) {
        stop();
        return false;
    }
    return true;
}

void FolderWatcher::stop() {
    if (directory_) {
        // CancelIo reaches only reads issued by the calling thread, so stop must run on the thread
        // that called watch and poll.
        CancelIo(directory_.get());
        DWORD ignored;
        GetOverlappedResult(directory_.get(), &overlapped_, &ignored, TRUE);  // the buffer must outlive the read
    }
    directory_.reset();
    event_.reset();
}

// Needs no read pending, as it resets the shared OVERLAPPED and the event. The first FALSE leaves
// subfolders out.
bool FolderWatcher::startRead() {
    overlapped_ = OVERLAPPED{};
    overlapped_.hEvent = event_.get();
    ResetEvent(event_.get());
    return ReadDirectoryChangesW(directory_.get(), buffer_.data(), DWORD(buffer_.size() * sizeof(DWORD)), FALSE,
                                 watchedChanges, nullptr, &overlapped_, nullptr) != FALSE;
}

std::vector<FolderWatcher::Change> FolderWatcher::poll(bool& overflowed) {
    overflowed = false;
    std::vector<Change> changes;
    // Every read that is complete now: a burst of changes fills several in a row.
    while (directory_) {
        DWORD bytes = 0;
        if (!GetOverlappedResult(directory_.get(), &overlapped_, &bytes, FALSE)) {
            // An incomplete read is the normal idle case; another error ends the watching, and
            // watching() then returns false.
            if (GetLastError() != ERROR_IO_INCOMPLETE) stop();  // the folder went away
            break;
        }
        // Success with no bytes means that the changes did not fit the buffer and were dropped.
        if (bytes == 0) {
            overflowed = true;
        } else {
            const auto* base = reinterpret_cast<const BYTE*>(buffer_.data());
            for (DWORD offset = 0;;) {
                const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(base + offset);
                // FileNameLength counts bytes and the name has no closing NUL: 10 bytes make 5
                // characters.
                changes.push_back({kindOf(record->Action),
                                   std::wstring(record->FileName, record->FileNameLength / sizeof(wchar_t))});
                if (record->NextEntryOffset == 0) break;
                // The offset counts from this record, not from the start of the buffer, so it is
                // added up.
                offset += record->NextEntryOffset;
            }
        }
        // Only after the records are copied out, since the new read overwrites them.
        if (!startRead()) stop();
    }
    return changes;
}
