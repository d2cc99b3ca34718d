// The registry part of an uninstall: a backup of what is about to go, then the recorded values and keys
// deleted the way files and folders are (only what the record names, never through a link, a key only when
// empty), and the recorded services removed through the service control manager.
#pragma once

#include "base/safefile.h"
#include "uninstaller/monitor/registry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ruvex {

// A value as it stands now.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};
[[nodiscard]] std::optional<RegistryValue> ReadRegistryValue(const RegistryEntry& entry);
// How the registry tab shows a line: the key, or the key, the value's name, its type and data; "(なし)"
// stands for what is no longer there.
[[nodiscard]] std::wstring DescribeRegistryLine(const std::wstring& line);

// A service the record holds: its key is a record line right below the services key.
struct RecordedService {
    std::wstring name;        // the key's name, which is the service's
    std::wstring key;         // the record's key path
    std::wstring displayName; // DisplayName as it stands now, or the name
    std::wstring imagePath;   // ImagePath as it stands now (empty when there is none)
    DWORD type = 0;           // Type as it stands now
    std::wstring program;     // the file the service runs, once it is found to be a file of the record
};
// The recorded service keys that exist now, with what they say of themselves.
[[nodiscard]] std::vector<RecordedService> RecordedServices(const std::vector<RegistryEntry>& entries);
// The files an ImagePath may name, in the order in which the system tries them: a quoted program, or each
// blank-separated start of an unquoted one ("C:\Program Files\A\s.exe -k x"); %VARIABLES% expanded,
// "\SystemRoot\" and a relative path (a driver's "System32\drivers\x.sys") taken from the Windows folder,
// "\??\" dropped.
[[nodiscard]] std::vector<std::wstring> ImagePathCandidates(const std::wstring& imagePath,
                                                            const std::wstring& windowsFolder);
// The program a service runs when it is a file the record names (isRecorded says which): the first
// candidate that is recorded, unless a candidate before it exists (the system would run that one). A driver
// without an ImagePath runs System32\drivers\NAME.sys. Empty when the service is not the record's.
[[nodiscard]] std::wstring RecordedServiceProgram(const RecordedService& service, const std::wstring& windowsFolder,
                                                  const std::function<bool(const std::wstring&)>& isRecorded);

// The system's own keys: whatever a record names in or below them (their values, their subkeys) is never
// deleted; it is left behind.
[[nodiscard]] bool IsSystemsOwnKey(const std::wstring& key);

// The record's keys and values that still exist, as a Registry Editor 5 file (UTF-16 with its byte-order
// mark): empty when nothing of them is left. A service that goes through the service control manager takes
// its whole key with it: its whole tree is written (values and subkeys), so that the file gives it back.
[[nodiscard]] std::string RegistryBackupText(const std::vector<RegistryEntry>& entries,
                                             const std::vector<RecordedService>& services = {});
// "name YYYYMMDD-HHMMSS.reg" in the data folder; characters a file name cannot hold become "_".
[[nodiscard]] std::wstring RegistryBackupPath(const std::wstring& dataFolder, const std::wstring& name);

// Whether a key may go at all: strictly below a watched key and not one of the system's shared keys.
[[nodiscard]] bool IsDeletableKey(const std::wstring& key);

struct RegistryRemoval {
    std::size_t removed = 0;    // values and keys deleted (a service's key counts as one)
    std::size_t leftBehind = 0; // present, but could not or may not be deleted
};
// Values first, then keys deepest first, each key only when it is empty by then. The services given (the
// record's own, confirmed by the user) are stopped and deleted through the service control manager first;
// nothing is deleted in the key of one that could not be removed, nor in the keys of kept.
[[nodiscard]] RegistryRemoval RemoveRegistryEntries(const std::vector<RegistryEntry>& entries,
                                                    const std::vector<RecordedService>& services = {},
                                                    const std::vector<std::wstring>& kept = {});

} // namespace ruvex
