// The shared settings an installation changes rather than adds: the environment variables of the system and
// of the user, and the file types' defaults. A record names what it changed in typed lines:
//   "*E:" + variable's key + "\\" + name + "=" + entry   an entry it added to a list-valued variable (PATH, ...)
//   "*T:" + ".ext" key + "\\" + old type + "\\" + new type   a file type's default it changed
// Like every registry line they start with "*": every record command carries them, no file command sees them.
// The key path holds no "\\", a variable's name no "=", a type's name (a key's) no "\": each field ends
// where the next begins. A line that does not parse, or names another key, is never acted on.
//
// The snapshots keep the data the comparison needs in lines of their own (never in a record):
//   "*D:" + key                             the values of this environment key are kept with their data
//   "*D:" + key + "\\" + name + "\" + data  a value's text ("&", "\" in the name, and what the code page
//                                           lacks as "&#N;")
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruvex {

struct ListEntryLine {
    std::wstring key;   // one of the two environment keys
    std::wstring name;  // the variable
    std::wstring entry; // one entry: no ";"
};
[[nodiscard]] std::wstring ListEntryText(const ListEntryLine& line);
[[nodiscard]] std::optional<ListEntryLine> ParseListEntryLine(const std::wstring& line);

struct FileTypeLine {
    std::wstring key;     // "HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.txt" (or HKEY_CURRENT_USER's)
    std::wstring oldType; // the default before the installation: a type's key name
    std::wstring newType; // what the installation wrote
};
[[nodiscard]] std::wstring FileTypeText(const FileTypeLine& line);
[[nodiscard]] std::optional<FileTypeLine> ParseFileTypeLine(const std::wstring& line);

[[nodiscard]] bool IsSettingLine(const std::wstring& line);
[[nodiscard]] bool IsEnvironmentKey(std::wstring_view key);
// "...\Classes\.ext" right below the classes of HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
[[nodiscard]] bool IsFileTypeKey(std::wstring_view key);
// The classes key a file type's key lies in.
[[nodiscard]] std::wstring ClassesOf(const std::wstring& fileTypeKey);
// The system's list-valued variables: added as a whole, they are still recorded entry by entry, so that what
// other software appends later stays; never deleted as a value.
[[nodiscard]] bool IsSystemListVariable(std::wstring_view name);

// The snapshot's data lines.
[[nodiscard]] std::wstring DataMarkerLine(const std::wstring& key);
[[nodiscard]] std::wstring DataLine(const std::wstring& key, const std::wstring& name, const std::wstring& data);
[[nodiscard]] bool IsDataLine(const std::wstring& line);
// A string value's text (REG_SZ or REG_EXPAND_SZ, as stored: never expanded) and its type.
struct StringValue {
    DWORD type = REG_SZ;
    std::wstring text;
};
[[nodiscard]] std::optional<StringValue> ReadStringValue(HKEY key, const std::wstring& name);

// A list-valued variable's edits, entries compared without case and never expanded ("%VAR%" stays as it is).
// The entries after holds beyond those of before, each once; nothing when after lost an entry of before (a
// value replaced, not a list appended to).
[[nodiscard]] std::vector<std::wstring> AddedListEntries(std::wstring_view before, std::wstring_view after);
// The value without every occurrence of the entries; the other entries, empty ones and a trailing ";" stay.
[[nodiscard]] std::wstring WithoutListEntries(std::wstring_view value, const std::vector<std::wstring>& entries);
// Whether the value holds an entry that is not empty.
[[nodiscard]] bool HasListEntries(std::wstring_view value);

struct SettingChanges {
    std::vector<std::wstring> lines;     // typed lines, in the order of the after-snapshot
    std::vector<std::wstring> dropped;   // "*V:" lines of added list variables: recorded entry by entry instead
    std::size_t unrecordable = 0;        // an entry or type a record cannot hold
    std::vector<std::wstring> unwatched; // environment keys the preparation kept no data of: not compared
};
[[nodiscard]] SettingChanges CompareSettings(const std::vector<std::wstring>& before,
                                             const std::vector<std::wstring>& after);

} // namespace ruvex
