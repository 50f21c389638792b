/*
 * Cuts, joins, tests and rewrites Windows paths as plain text, keeping no state between calls. The
 * small helpers build on each other: the last-name and parent functions first drop a trailing
 * backslash, and the extension test first isolates the last component. typedPathToPath runs the
 * longest chain: trim, expand variables, even out separators, strip the long-path prefix, join a
 * relative path to the shown folder, resolve dot parts. The order matters, since later steps
 * expect the form that earlier ones leave.
 */
#include "core/Paths.h"

#include <algorithm>
#include <vector>

#include "core/AsciiCase.h"
#include "core/StringUtil.h"

// TIFF goes by two names.
const std::wstring_view imageFileExtensions =
    L".jpg,.jpeg,.gif,.psd,.tif,.tiff,.bmp,.png,.cur,.dcx,.ico,.pcx,.wmf,.emf,.pxm,.ppm,.pbm,.pgm,.wbmp,.raw";

namespace {
// Where the last component starts: after the last backslash or drive colon.
std::size_t lastPartStart(std::wstring_view path) {
    const auto pos = path.find_last_of(L"\\:");
    return pos == std::wstring_view::npos ? 0 : pos + 1;
}
}  // namespace

std::wstring withTrailingBackslash(std::wstring_view path) {
    std::wstring out(path);
    if (!out.empty() && out.back() != L'\\') out += L'\\';
    return out;
}

std::wstring withoutTrailingBackslash(std::wstring_view path) {
    if (!path.empty() && path.back() == L'\\') path.remove_suffix(1);
    return std::wstring(path);
}

std::wstring lastFolderName(std::wstring_view path) {
    const std::wstring trimmed = withoutTrailingBackslash(path);
    return trimmed.substr(lastPartStart(trimmed));
}

std::wstring getLastPathPart(std::wstring_view path) {
    std::wstring part = lastFolderName(path);
    return part.empty() ? std::wstring(path) : part;
}

bool isWellFormedAbsolutePath(std::wstring_view path) {
    // Setting bit 0x20 folds A-Z onto a-z, so one range test covers both cases; the 0 of an empty
    // path fails it.
    const wchar_t letter = path.empty() ? 0 : wchar_t(path[0] | 0x20);
    const bool drive = path.size() >= 3 && letter >= L'a' && letter <= L'z' && path[1] == L':' && path[2] == L'\\';
    const bool share = path.size() >= 5 && path.starts_with(L"\\\\") && path[2] != L'\\' && path[2] != L'?';
    if (!drive && !share) return false;
    // A drive path is checked from its first backslash, because its own colon is among the
    // forbidden characters.
    const std::wstring_view rest = path.substr(drive ? 2 : 0);
    return std::none_of(rest.begin(), rest.end(), [](wchar_t c) {
        return c < 0x20 || std::wstring_view(L"<>:\"|?*").find(c) != std::wstring_view::npos;
    });
}

std::wstring getParentFolder(std::wstring_view path) {
    if (path.size() == 3) return std::wstring(path);
    const bool network = path.substr(0, 2) == L"\\\\";
    auto parts = splitDelimited(withoutTrailingBackslash(path), L"\\");
    // The two backslashes before a server name split into empty parts; they go here and the prefix
    // is put back below. "\\srv\pics\a" gives "\\srv\pics\".
    std::erase_if(parts, [](const std::wstring& p) { return p.empty(); });
    if (parts.size() < 2) return {};
    std::wstring parent = network ? L"\\\\" : L"";
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) parent += parts[i] + L'\\';
    return parent;
}

bool isExcludedFolder(std::wstring_view path) {
    static constexpr std::wstring_view excluded[] = {L":\\RECYCLER", L":\\$Recycle.Bin",
                                                     L":\\System Volume Information"};
    if (!path.empty() && path.back() == L'.') return true;
    if (path.size() < 2) return false;
    // Without the drive letter one list serves every drive. Only the beginning is compared, so
    // folders below these match too.
    const std::wstring_view afterDrive = path.substr(1);
    return std::any_of(std::begin(excluded), std::end(excluded), [&](std::wstring_view name) {
        return afterDrive.size() >= name.size() && equalsIgnoreCaseAscii(afterDrive.substr(0, name.size()), name);
    });
}

std::wstring pathToCacheName(std::wstring_view path) {
    // "C:\Music" becomes "c%%music", but "C:\Music\" becomes "c%%music%", so a folder needs the
    // same form each time to get the same name.
    std::wstring out = lowerAscii(path);
    std::replace_if(out.begin(), out.end(), [](wchar_t c) { return c == L':' || c == L'\\'; }, L'%');
    return out;
}

std::wstring extendedLengthPath(std::wstring_view path) {
    constexpr std::size_t longest = 247;  // CreateDirectory leaves room for an 8.3 name below 260
    if (path.size() <= longest || path.starts_with(L"\\\\?\\")) return std::wstring(path);
    // The already extended form has to be ruled out first, as it also starts with two backslashes.
    if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + std::wstring(path.substr(2));
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + std::wstring(path);
    return std::wstring(path);
}

std::wstring lowerCaseExtension(std::wstring_view fileName) {
    // A dot in a folder name must not count: "C:\a.b\file" has no extension.
    const std::wstring_view last = fileName.substr(lastPartStart(fileName));
    const auto dot = last.rfind(L'.');
    return dot == std::wstring_view::npos ? std::wstring() : lowerAscii(last.substr(dot));
}

bool isImageFile(std::wstring_view fileName) {
    const std::wstring ext = lowerCaseExtension(fileName);
    if (ext.empty()) return false;
    for (const auto& known : splitDelimited(imageFileExtensions, L","))
        if (known == ext) return true;
    return false;
}

namespace {
std::wstring_view trimBlanks(std::wstring_view text) {
    const auto first = text.find_first_not_of(L" \t");
    // Text of blanks alone has to leave here, since substr throws when it starts at npos.
    if (first == std::wstring_view::npos) return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// As the system expands them: an unknown name stays with its percent signs, and its closing
// sign may open the next name.
std::wstring expandVariables(std::wstring_view text,
                             const std::function<std::optional<std::wstring>(std::wstring_view)>& environment) {
    std::wstring out;
    while (!text.empty()) {
        const auto open = text.find(L'%');
        const auto close = open == std::wstring_view::npos ? open : text.find(L'%', open + 1);
        if (close == std::wstring_view::npos) break;
        out += text.substr(0, open);
        const std::wstring_view name = text.substr(open + 1, close - open - 1);
        // A found value goes out as it is and is not searched for further names. An empty name, as
        // in "%%", is never looked up.
        if (auto value = name.empty() ? std::nullopt : environment(name)) {
            out += *value;
            text.remove_prefix(close + 1);
        } else {
            // Only the opening sign is passed on. With "a" unknown, "%a%TEMP%" puts out "%", and
            // the next round finds "%TEMP%" after the "a".
            out += L'%';
            text.remove_prefix(open + 1);
        }
    }
    return out += text;
}

bool startsWithDotPart(std::wstring_view path) {
    return path == L"." || path == L".." || path.starts_with(L".\\") || path.starts_with(L"..\\");
}

// Where the parts below the drive or share start; 0 for a path that has neither.
std::size_t rootLength(std::wstring_view path) {
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return 3;
    if (!path.starts_with(L"\\\\")) return 0;
    const auto server = path.find(L'\\', 2);
    const auto share = server == std::wstring_view::npos ? server : path.find(L'\\', server + 1);
    // "\\srv\pics\a" gives 11, the index of "a". A share with no backslash after it gives 0.
    return share == std::wstring_view::npos ? 0 : share + 1;
}

std::wstring withoutDotParts(std::wstring_view path) {
    const std::size_t root = rootLength(path);
    if (root == 0) return std::wstring(path);
    std::vector<std::wstring> kept;
    for (std::wstring& part : splitDelimited(path.substr(root), L"\\")) {
        if (part == L"..") {
            // At the root there is nothing to remove: "C:\..\a" becomes "C:\a", while
            // "C:\a\b\..\c" becomes "C:\a\c".
            if (!kept.empty()) kept.pop_back();
        } else if (part != L".") {
            kept.push_back(std::move(part));
        }
    }
    return std::wstring(path.substr(0, root)) + joinDelimited(kept, L"\\");
}
}  // namespace

std::wstring typedPathToPath(std::wstring_view typed, std::wstring_view shownFolder,
                             const std::function<std::optional<std::wstring>(std::wstring_view)>& environment) {
    // No Windows name holds a quote, so every quote is the user's.
    std::wstring unquoted;
    for (const wchar_t c : trimBlanks(typed))
        if (c != L'"') unquoted += c;
    // Trimmed again, since blanks may have stood inside the quotes. Expanding comes before the
    // separator pass so that slashes in a variable's value are evened out too.
    const std::wstring expanded = expandVariables(trimBlanks(unquoted), environment);
    std::wstring path;
    for (const wchar_t c : expanded) {
        const wchar_t separator = c == L'/' ? L'\\' : c;
        // The size test lets a second backslash through only at the very start, where it marks a
        // network path.
        if (separator == L'\\' && path.size() > 1 && path.back() == L'\\') continue;
        path += separator;
    }
    // The long-path form names the same place as the plain one, which is what the program shows.
    if (path.starts_with(L"\\\\?\\UNC\\"))
        path = L"\\\\" + path.substr(8);
    else if (path.starts_with(L"\\\\?\\"))
        path = path.substr(4);
    if (path.size() == 2 && path[1] == L':') return path + L'\\';
    if (startsWithDotPart(path) && !shownFolder.empty()) path = withTrailingBackslash(shownFolder) + path;
    path = withoutDotParts(path);
    // "C:" without its backslash would mean the current folder on that drive, so a root keeps it.
    const bool driveRoot = path.size() == 3 && path[1] == L':';
    return driveRoot ? path : withoutTrailingBackslash(path);
}
