/*
 * Hashes a file block by block through CNG and returns the digest as hexadecimal text. The two
 * traits types tell UniqueHandle how to close the CNG handles, so an early return or a throw in
 * md5HexOfFile releases what was opened. check turns a failing CNG status into an AppError;
 * failures of the file itself go through cannotReadError.
 */
#include "platform/win/Md5.h"

#include "core/AppError.h"
#include "core/FailureText.h"
#include "platform/win/Handles.h"
#include "platform/win/SystemError.h"

#include <bcrypt.h>

#include <vector>

namespace {
struct AlgorithmTraits {
    using Handle = BCRYPT_ALG_HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { BCryptCloseAlgorithmProvider(h, 0); }
};
struct HashTraits {
    using Handle = BCRYPT_HASH_HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { BCryptDestroyHash(h); }
};
using AlgorithmHandle = UniqueHandle<AlgorithmTraits>;
using HashHandle = UniqueHandle<HashTraits>;

void check(NTSTATUS status) {
    if (status < 0) throw AppError(outOfResourcesText(L"MD5 " + systemMessage(DWORD(status))));
}
}  // namespace

std::optional<std::wstring> md5HexOfFile(const std::wstring& path, const StopToken& stop) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
        throw cannotReadError(path, code);
    }
    BCRYPT_ALG_HANDLE rawAlgorithm = nullptr;
    check(BCryptOpenAlgorithmProvider(&rawAlgorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0));
    AlgorithmHandle algorithm(rawAlgorithm);
    BCRYPT_HASH_HANDLE rawHash = nullptr;
    check(BCryptCreateHash(algorithm.get(), &rawHash, nullptr, 0, nullptr, 0, 0));
    // Declared after the algorithm, so it is destroyed first, while the provider that made the
    // hash is still open.
    HashHandle hash(rawHash);

    std::vector<unsigned char> buffer(1 << 16);
    DWORD got = 0;
    for (;;) {
        // Asked before each block of up to 65536 bytes, so a stop request waits for one block at
        // most.
        if (stop.stopRequested()) return std::nullopt;
        if (!ReadFile(file.get(), buffer.data(), DWORD(buffer.size()), &got, nullptr))
            throw cannotReadError(path, GetLastError());
        // A successful read of zero bytes is the end; an empty file gets here at once and still
        // has a digest.
        if (got == 0) break;
        check(BCryptHashData(hash.get(), buffer.data(), got, 0));
    }
    unsigned char digest[16];
    check(BCryptFinishHash(hash.get(), digest, sizeof digest, 0));
    static constexpr wchar_t hex[] = L"0123456789abcdef";
    std::wstring text;
    for (unsigned char b : digest) {
        // The high half goes first: 0x3f gives "3", then "f".
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text;
}
