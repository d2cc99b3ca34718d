// The uninstall's take-back of the shared settings a record's typed lines name (monitor/settinglines.h): the
// entries it added to a list-valued variable leave the variable as it stands now, and a file type gets its old
// default back while the installation's is still there. Exactly that, and no further.
#pragma once

#include "uninstaller/monitor/registry.h"
#include "uninstaller/monitor/settinglines.h"

#include <optional>
#include <string>
#include <vector>

namespace ruvex {

struct SettingsTakeBack {
    std::size_t taken = 0;      // entries taken out of variables, defaults put back
    std::size_t leftBehind = 0; // could not be written, or another user's hive
    bool environment = false;   // a variable changed: the running programs are told
    bool fileTypes = false;     // a file type changed: the shell is told
};
// ownHive false: the HKEY_CURRENT_USER lines name another user's hive: left behind, counted. An entry no
// longer in its variable, and a file type another program took over since (or whose old type's key is gone),
// are left alone. A variable left without an entry is deleted.
[[nodiscard]] SettingsTakeBack TakeBackSettings(const std::vector<std::wstring>& lines, bool ownHive);

// The values the typed lines change, each once: the backup holds them as they stand before the take-back.
[[nodiscard]] std::vector<RegistryEntry> ChangedSettingValues(const std::vector<std::wstring>& lines);

// How the registry tab shows a typed line; nothing for any other line.
[[nodiscard]] std::optional<std::wstring> DescribeSettingLine(const std::wstring& line);

// The system's own variables (PATH, ComSpec, TEMP, ...): never deleted as values, whatever a record says.
[[nodiscard]] bool IsSystemsOwnVariable(const RegistryEntry& entry);

} // namespace ruvex
