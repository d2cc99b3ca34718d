#include "setup/runs/UninstallGate.h"

#include "base/path.h"
#include "base/pathrules.h"

#include <windows.h>

#include <algorithm>

namespace setup {

bool IsInside(const std::wstring& path, const std::wstring& folder) {
    std::wstring base = ruvex::RemoveTrailingBackslash(folder);
    // The separator after the folder's name: without it a sibling "C:\App2" would count as inside "C:\App".
    return !base.empty() && path.size() > base.size() + 1 && path[base.size()] == L'\\' &&
           CompareStringOrdinal(path.c_str(), static_cast<int>(base.size()), base.c_str(),
                                static_cast<int>(base.size()), TRUE) == CSTR_EQUAL;
}

bool UninstallGate::InsideAFolder(const std::wstring& path) const {
    return std::any_of(folders_.begin(), folders_.end(),
                       [&](const std::wstring& folder) { return IsInside(path, folder); });
}

bool UninstallGate::Admits(const std::wstring& path) const {
    return ruvex::IsFullFilePath(path) && InsideAFolder(path) && !ruvex::PassesThroughLink(path, false);
}

Removal UninstallGate::Delete(const std::wstring& path) const {
    if (!ruvex::IsFullFilePath(path)) {
        return Removal::Refused;
    }
    if (!InsideAFolder(path)) {
        return Removal::Outside;
    }
    if (ruvex::PassesThroughLink(path, false)) {
        return Removal::Refused;
    }
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Removal::Gone : Removal::Refused;
    }
    ruvex::FileHandle file = ruvex::OpenForDeletion(path, false);
    return file && ruvex::DeleteByHandle(file.get(), path, false) ? Removal::Deleted : Removal::Refused;
}

bool UninstallGate::RemoveEmptyFolder(const std::wstring& folder) const {
    // A shell folder may lie inside another (Startup inside Programs): neither goes, nor a folder above one.
    auto holds = [&](const std::wstring& kept) {
        return IsInside(kept, folder) || CompareStringOrdinal(kept.c_str(), -1, folder.c_str(), -1, TRUE) == CSTR_EQUAL;
    };
    if (!Admits(folder) || std::any_of(folders_.begin(), folders_.end(), holds) ||
        ruvex::PassesThroughLink(folder, true)) {
        return false;
    }
    ruvex::FileHandle handle = ruvex::OpenForDeletion(folder, true);
    // The system refuses the deletion of a folder that is not empty.
    return handle && ruvex::DeleteByHandle(handle.get(), folder, true);
}

} // namespace setup
