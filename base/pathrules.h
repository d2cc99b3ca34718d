// The rules for a path that a program of ours may delete, shared by Ruvex's deletion gate and the setup
// program's uninstall: a plain full path, no link on the way, and a deletion through a handle whose final
// path is the recorded one.
#pragma once

#include "base/handles.h"

#include <string>
#include <string_view>

namespace ruvex {

// "X:\folder\name" or "\\server\share\folder\name", every part a plain name. Not: relative paths, a bare
// drive or root, wildcards, "." and ".." parts (or any part that Windows would trim: a trailing dot or
// blank), device names (NUL, CON, COM1, ... with or without an extension), stream names, "\\?\" and "\\.\"
// paths, and paths that end with a backslash.
[[nodiscard]] bool IsFullFilePath(std::wstring_view path) noexcept;

// Whether a folder of the path, from the drive root down, is a reparse point (a junction, a symbolic link,
// a mount point); with includeLast the path's own last part is tested too. A part that cannot be looked at
// counts as one (the caller then leaves the path alone); the test ends at a part that is not there.
[[nodiscard]] bool PassesThroughLink(const std::wstring& path, bool includeLast);

// Opens the path itself (not a link's target where the system allows it) with the right to delete it.
[[nodiscard]] FileHandle OpenForDeletion(const std::wstring& path, bool folder);
// Whether the handle holds a file (or, with folder, a folder), no reparse point, whose final path is path.
[[nodiscard]] bool IsHandleOf(HANDLE handle, const std::wstring& path, bool folder);
// Deletes what the handle holds when it is a file (or, with folder, a folder), no reparse point, and its
// final path is the recorded path; false otherwise or when the deletion fails (a folder that is not empty).
[[nodiscard]] bool DeleteByHandle(HANDLE handle, const std::wstring& path, bool folder);

// What a path is, not how it is spelled: the final path of an open handle in its long form, with a drive's
// administrative share ("\\host\C$\x") as that drive ("C:\x"). Empty when the system cannot say.
[[nodiscard]] std::wstring IdentityPath(HANDLE handle);
// A path through a drive's administrative share as that drive's path; any other path as it is.
[[nodiscard]] std::wstring AsLocalDrive(std::wstring path);
// The text with each %VARIABLE% of the environment expanded; the text itself when that fails.
[[nodiscard]] std::wstring ExpandedVariables(const std::wstring& text);
// The long form of a path that exists ("C:\PROGRA~1" is "C:\Program Files"); the path itself otherwise.
[[nodiscard]] std::wstring LongForm(const std::wstring& path);

} // namespace ruvex
