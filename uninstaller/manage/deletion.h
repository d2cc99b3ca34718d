// The one gate that every deletion of the uninstaller passes, whatever command asks: a file or folder goes
// only as the record names it, never through a link, and never when it cannot be looked at.
#pragma once

#include "uninstaller/monitor/filepath.h"

#include <windows.h>

#include <functional>
#include <string>
#include <unordered_set>

namespace ruvex {

enum class Deletion {
    Deleted,
    Gone,       // not there, on a drive that answers
    Folder,     // the line names a folder: not a file of the record, left alone
    Protected,  // the caller's protection rule holds it
    Unreadable, // no full file path, or the drive or file cannot be looked at now
    Refused,    // a link on the way, another file behind the name, or the deletion failed
};

class Quarantine;

class DeletionGate {
public:
    // A rule on paths (protection for files, kept folders for folders). Each is asked of the path as the
    // record spells it and of what the opened handle is, so that another spelling of one file cannot pass.
    using Rule = std::function<bool(const std::wstring&)>;
    // With a quarantine, a file that passes the gate is moved into it by the same handle instead of deleted.
    explicit DeletionGate(Rule isProtected = {}, Rule isKept = {}, Quarantine* quarantine = nullptr)
        : protect_(std::move(isProtected)), keep_(std::move(isKept)), quarantine_(quarantine) {}

    [[nodiscard]] Deletion Delete(const std::wstring& path);
    // Removes the folder when it is empty, is the folder the path names and is no kept folder; false otherwise.
    bool RemoveEmptyFolder(const std::wstring& folder);

private:
    [[nodiscard]] bool LinkFree(const std::wstring& folder);

    Rule protect_;
    Rule keep_;
    Quarantine* quarantine_ = nullptr;
    PathProbe probe_;
    std::unordered_set<std::wstring> linkFree_; // folders found free of links in this pass (upper case)
};

} // namespace ruvex
