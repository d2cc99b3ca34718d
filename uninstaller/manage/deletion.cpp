#include "uninstaller/manage/deletion.h"

#include "base/handles.h"
#include "base/path.h"
#include "base/text.h"
#include "uninstaller/manage/quarantine.h"

#include <windows.h>

namespace ruvex {

bool DeletionGate::LinkFree(const std::wstring& folder) {
    // Every file of a folder shares its way from the root: looked at once per pass. The handle's own path
    // check still guards each deletion should a link appear meanwhile.
    std::wstring key = ToUpper(folder);
    if (linkFree_.count(key) != 0) {
        return true;
    }
    if (PassesThroughLink(folder, true)) {
        return false;
    }
    linkFree_.insert(std::move(key));
    return true;
}

Deletion DeletionGate::Delete(const std::wstring& path) {
    if (!IsFullFilePath(path)) {
        return Deletion::Unreadable;
    }
    // Links first: a file that seems gone behind a link was never looked for where the record put it.
    if (!LinkFree(FolderPart(path))) {
        return Deletion::Refused;
    }
    switch (probe_.Probe(path)) {
    case PathState::Gone:
        return Deletion::Gone;
    case PathState::Folder:
        return Deletion::Folder;
    case PathState::Unknown:
        return Deletion::Unreadable;
    case PathState::File:
        break;
    }
    if (protect_ && protect_(path)) {
        return Deletion::Protected;
    }
    FileHandle file = OpenForDeletion(path, false);
    if (!file) {
        return Deletion::Refused;
    }
    // The spelling passed; what the handle is must pass too (P:\ for C:\, an administrative share, 8.3).
    if (protect_) {
        const std::wstring identity = IdentityPath(file.get());
        if (identity.empty() || protect_(identity)) {
            return identity.empty() ? Deletion::Unreadable : Deletion::Protected;
        }
    }
    if (quarantine_) {
        // Deleting is the last resort: the checked handle moves the file into the quarantine instead.
        return IsHandleOf(file.get(), path, false) && quarantine_->MoveIn(file.get(), path) ? Deletion::Deleted
                                                                                            : Deletion::Refused;
    }
    return DeleteByHandle(file.get(), path, false) ? Deletion::Deleted : Deletion::Refused;
}

bool DeletionGate::RemoveEmptyFolder(const std::wstring& folder) {
    // A bare drive ("C:") would name the current folder of that drive, a root is no software's.
    if (!IsFullFilePath(folder) || (keep_ && keep_(folder)) || !LinkFree(folder)) {
        return false;
    }
    FileHandle handle = OpenForDeletion(folder, true);
    if (!handle) {
        return false;
    }
    if (keep_) {
        const std::wstring identity = IdentityPath(handle.get());
        if (identity.empty() || keep_(identity)) {
            return false;
        }
    }
    // The system refuses the deletion of a folder that is not empty.
    return DeleteByHandle(handle.get(), folder, true);
}

} // namespace ruvex
