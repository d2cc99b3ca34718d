// What a record leaves out although the installation's walk found it added: the places where the system
// writes by itself while an installation is watched (the table beside the registry's churning keys), and the
// user's own rules from the rule file. Left out means counted and shown, never lost: the user can take any
// such entry into the record.
#pragma once

#include "base/safefile.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ruvex {

struct ExclusionRules {
    std::vector<std::wstring> folders;  // full paths: an entry equal to one or below it is left out
    std::vector<std::wstring> patterns; // "*" and "?": without a backslash against the name, else the path
    std::vector<std::wstring> keys;     // registry keys: a key or value line within one is left out
    // Never left out: what an installation puts directly in these folders (the Windows folder, the system
    // folders) and anything below these (Windows\Installer, the Start Menu, the Desktop, Send To).
    std::vector<std::wstring> keptIn;
    std::vector<std::wstring> keptBelow;
};

// A known folder's path ("" when the system has none), as the shell gives it.
using KnownFolderPath = std::function<std::wstring(const GUID&)>;
// The table of the system's own places resolved on this machine, with the watched drives' roots for the
// places every volume has (the recycle bin, System Volume Information, the page, swap and hibernation files).
[[nodiscard]] ExclusionRules SystemChurn(const KnownFolderPath& known, const std::vector<std::wstring>& roots);

// The rule file: one rule a line, ";" or "#" starts a comment, %VARIABLES% are expanded. A line starting with
// "HKEY_" (or "HKLM\", "HKCU\") is a registry key; one with "*" or "?" a file pattern; any other a full path of
// a folder (or file). A line that is none of these is counted as bad and ignored.
struct RuleFile {
    ExclusionRules rules;
    std::size_t badLines = 0;
    FileResult read; // a file that exists but cannot be read: no rules, and the user is told
};
[[nodiscard]] RuleFile ParseRules(const std::vector<std::wstring>& lines);
[[nodiscard]] RuleFile ReadRuleFile(const std::wstring& path);
[[nodiscard]] std::wstring RuleFilePath(const std::wstring& dataFolder);

// The table and the user's rules together.
void AddRules(ExclusionRules& into, const ExclusionRules& more);

// Whether an added file (or folder) is left out.
[[nodiscard]] bool IsLeftOut(const ExclusionRules& rules, const std::wstring& path);
// Whether a record line of the registry ("*K:", "*V:") is left out.
[[nodiscard]] bool IsRegistryLineLeftOut(const ExclusionRules& rules, const std::wstring& line);

// Wildcard match without regard to case: "*" any run of characters, "?" any one.
[[nodiscard]] bool WildcardMatch(std::wstring_view pattern, std::wstring_view text);

} // namespace ruvex
