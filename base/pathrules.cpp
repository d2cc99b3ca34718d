#include "base/pathrules.h"

#include "base/path.h"

#include <algorithm>
#include <array>

namespace ruvex {

namespace {

bool IsAsciiLetter(wchar_t c) noexcept {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

wchar_t AsciiUpper(wchar_t c) noexcept {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool EqualsAscii(std::wstring_view text, std::wstring_view upper) noexcept {
    if (text.size() != upper.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (AsciiUpper(text[i]) != upper[i]) {
            return false;
        }
    }
    return true;
}

// Windows opens the device, not a file, for these names in any folder and with any extension.
bool IsDeviceName(std::wstring_view part) noexcept {
    std::wstring_view base = part.substr(0, part.find(L'.'));
    while (!base.empty() && base.back() == L' ') {
        base.remove_suffix(1);
    }
    static constexpr std::array<std::wstring_view, 6> kNames{L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (auto name : kNames) {
        if (EqualsAscii(base, name)) {
            return true;
        }
    }
    if (base.size() == 4 && (EqualsAscii(base.substr(0, 3), L"COM") || EqualsAscii(base.substr(0, 3), L"LPT"))) {
        wchar_t n = base[3];
        return (n >= L'0' && n <= L'9') || n == L'\u00B9' || n == L'\u00B2' || n == L'\u00B3';
    }
    return false;
}

bool IsPlainName(std::wstring_view part) noexcept {
    if (part.empty() || part.back() == L'.' || part.back() == L' ') {
        return false;
    }
    for (wchar_t c : part) {
        if (c < 32 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'/' || c == L'|' || c == L'?' ||
            c == L'*') {
            return false;
        }
    }
    return !IsDeviceName(part);
}

bool SameText(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

std::wstring FinalPath(HANDLE handle, DWORD flags) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), flags);
    if (n >= path.size()) {
        path.resize(n);
        n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), flags);
    }
    path.resize(n < path.size() ? n : 0);
    return path;
}

// The handle's final path in plain DOS form ("C:\\x", "\\\\server\\share\\x").
std::wstring DosFinalPath(HANDLE handle) {
    std::wstring final = FinalPath(handle, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (final.starts_with(L"\\\\?\\UNC\\")) {
        final = L"\\" + final.substr(7);
    } else if (final.starts_with(L"\\\\?\\")) {
        final.erase(0, 4);
    }
    return final;
}

// Whether the open handle is the recorded path itself. The system resolves every link of the path it
// opened (under Wine even with FILE_FLAG_OPEN_REPARSE_POINT, which there opens a link's target), so a
// link on the way shows as another path. A drive letter that stands for a share or another folder (a
// mapped drive, SUBST) gives another volume name: then the path below the volume must match, as the
// folders above the file were found free of links.
bool IsRecordedPath(HANDLE handle, const std::wstring& path) {
    const std::wstring final = DosFinalPath(handle);
    if (!final.empty() && SameText(final, path)) {
        return true;
    }
    const std::wstring root = DriveRoot(path);
    const std::wstring below = FinalPath(handle, FILE_NAME_NORMALIZED | VOLUME_NAME_NONE);
    return !below.empty() && !root.empty() && SameText(below, std::wstring_view(path).substr(root.size() - 1));
}

} // namespace

bool IsFullFilePath(std::wstring_view path) noexcept {
    std::size_t minimumParts = 1;
    if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == L':' && path[2] == L'\\') {
        path.remove_prefix(3);
    } else if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        path.remove_prefix(2);
        minimumParts = 3; // server, share, name
    } else {
        return false;
    }
    std::size_t parts = 0;
    for (;;) {
        auto slash = path.find(L'\\');
        if (!IsPlainName(path.substr(0, slash))) {
            return false;
        }
        ++parts;
        if (slash == std::wstring_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return parts >= minimumParts;
}

bool PassesThroughLink(const std::wstring& path, bool includeLast) {
    const std::wstring root = DriveRoot(path);
    if (root.empty()) {
        return true;
    }
    const std::size_t end = includeLast ? path.size() : path.rfind(L'\\');
    for (std::size_t slash = root.size() - 1; slash != std::wstring::npos && slash < end;) {
        const std::size_t next = path.find(L'\\', slash + 1);
        const std::wstring folder = path.substr(0, std::min(next, end));
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            // Nothing below a folder that is not there can be reached through a link; a folder that cannot
            // be looked at might be one.
            const DWORD error = GetLastError();
            return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        }
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return true;
        }
        slash = next;
    }
    return false;
}

// FILE_FLAG_OPEN_REPARSE_POINT: a link is opened as itself, and then refused for what it is.
FileHandle OpenForDeletion(const std::wstring& path, bool folder) {
    return FileHandle(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | (folder ? FILE_FLAG_BACKUP_SEMANTICS : 0), nullptr));
}

// Deletes what the handle holds when it is what was asked for (a file or a folder, no reparse point) and
// the recorded path. The check and the deletion act on one open handle: a link put in its place between
// the two cannot redirect the deletion.
bool IsHandleOf(HANDLE handle, const std::wstring& path, bool folder) {
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
        return false;
    }
    const bool isFolder = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return isFolder == folder && (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
           IsRecordedPath(handle, path);
}

bool DeleteByHandle(HANDLE handle, const std::wstring& path, bool folder) {
    if (!IsHandleOf(handle, path, folder)) {
        return false;
    }
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
        return false;
    }
    // A read-only file cannot be deleted, so its attributes go first; zero times stay as they are.
    if (!folder && (basic.FileAttributes & ~FILE_ATTRIBUTE_ARCHIVE) != 0) {
        FILE_BASIC_INFO normal{};
        normal.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        if (!SetFileInformationByHandle(handle, FileBasicInfo, &normal, sizeof normal)) {
            return false;
        }
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

std::wstring ExpandedVariables(const std::wstring& text) {
    const DWORD n = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    std::wstring out(n, L'\0');
    if (n == 0 || ExpandEnvironmentStringsW(text.c_str(), out.data(), n) != n) {
        return text;
    }
    out.resize(n - 1);
    return out;
}

std::wstring LongForm(const std::wstring& path) {
    std::wstring out(MAX_PATH, L'\0');
    DWORD n = GetLongPathNameW(path.c_str(), out.data(), static_cast<DWORD>(out.size()));
    if (n >= out.size()) {
        out.resize(n);
        n = GetLongPathNameW(path.c_str(), out.data(), static_cast<DWORD>(out.size()));
    }
    if (n == 0 || n >= out.size()) {
        return path;
    }
    out.resize(n);
    return out;
}

std::wstring AsLocalDrive(std::wstring path) {
    // "\\host\C$\rest": the drive's administrative share, whatever host names this machine; a mapped drive that
    // stands for one resolves to it too. Taken as the drive: a protection rule then errs on the safe side even
    // for another machine's share.
    if (!path.starts_with(L"\\\\")) {
        return path;
    }
    const std::size_t share = path.find(L'\\', 2);
    if (share != std::wstring::npos && share > 2 && share + 3 <= path.size() && path[share + 2] == L'$' &&
        iswalpha(path[share + 1]) && (share + 3 == path.size() || path[share + 3] == L'\\')) {
        return std::wstring(1, path[share + 1]) + L":" +
               (share + 3 == path.size() ? std::wstring(L"\\") : path.substr(share + 3));
    }
    return path;
}

std::wstring IdentityPath(HANDLE handle) {
    return AsLocalDrive(DosFinalPath(handle));
}

} // namespace ruvex
