/*
 * Finds the running program's folder, resolves full paths, and tells whether two spellings reach
 * one file by comparing volume serial numbers and file indexes. It also creates a folder chain
 * recursively, starting from the topmost missing parent.
 */
#include "setup/common/Folders.h"

#include "base/handles.h"
#include "base/safefile.h"
#include "setup/common/Paths.h"

#include <windows.h>

namespace setup {

std::wstring ProgramFolder() {
    std::wstring module(32768, L'\0');
    module.resize(GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size())));
    return RemoveTrailingBackslash(module.substr(0, module.rfind(L'\\') + 1));
}

std::wstring FullPath(const std::wstring& path) {
    // With no buffer, the call returns the size needed including the terminator. The second call
    // returns the length without it, so resize drops the terminator.
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) {
        return {};
    }
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    full.resize(n);
    return full;
}

bool SameFile(const std::wstring& a, const std::wstring& b) {
    BY_HANDLE_FILE_INFORMATION info[2]{};
    const std::wstring* paths[] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        // FILE_FLAG_BACKUP_SEMANTICS lets folders open as well as files, and full sharing lets
        // files in use be compared.
        ruvex::FileHandle file(CreateFileW(paths[i]->c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!file || !GetFileInformationByHandle(file.get(), &info[i])) {
            return false;
        }
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

bool CreateFolderWithParents(const std::wstring& folder, std::vector<std::wstring>* created) {
    std::wstring path = RemoveTrailingBackslash(folder);
    if (path.empty() || ruvex::FolderExists(path)) {
        // An empty path fails; an existing folder succeeds without being added to created.
        return !path.empty();
    }
    std::size_t at = path.find_last_of(L'\\');
    // Stop at the drive ("C:") or a share root; the rest is created from the top down.
    if (at != std::wstring::npos && at > 0 && path[at - 1] != L':' && path[at - 1] != L'\\') {
        (void)CreateFolderWithParents(path.substr(0, at), created);
    }
    if (CreateDirectoryW(path.c_str(), nullptr)) {
        if (created) {
            created->push_back(path);
        }
        return true;
    }
    // Creation may fail because the folder appeared meanwhile; existing still counts as success.
    return ruvex::FolderExists(path);
}

} // namespace setup
