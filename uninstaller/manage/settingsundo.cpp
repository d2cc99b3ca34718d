/*
 * Takes back what a record's typed setting lines changed in the registry: entries added to
 * list-valued variables come out of each value as it stands now, and a file type's default goes
 * back to its old type. TakeBackSettings handles file-type lines as it meets them. It gathers
 * list-entry lines by variable, so each value is read and written once after the scan, and it
 * counts lines into taken or leftBehind. ChangedSettingValues names those same values once each,
 * and DescribeSettingLine renders one line and marks an entry no longer present.
 */
#include "uninstaller/manage/settingsundo.h"

#include "base/text.h"
#include "resources/RuvexTexts.h"
#include "uninstaller/manage/registrydelete.h"

#include <algorithm>
#include <map>
#include <set>

namespace ruvex {

namespace {

// What every program started from the shell relies on: a record never deletes them as a whole.
constexpr const wchar_t* kSystemsOwnVariables[] = {
    L"Path",
    L"PATHEXT",
    L"PSModulePath",
    L"ComSpec",
    L"windir",
    L"SystemRoot",
    L"TEMP",
    L"TMP",
    L"OS",
    L"NUMBER_OF_PROCESSORS",
    L"PROCESSOR_ARCHITECTURE",
    L"USERPROFILE",
};

// Where a user's file type can still find an old type that only the machine-wide classes hold.
constexpr const wchar_t* kMachineClasses = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes";

bool WriteString(HKEY key, const std::wstring& name, DWORD type, const std::wstring& text) {
    // The byte count includes the terminating null: "ab" gives (2 + 1) * 2 = 6 bytes.
    return RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool KeyExists(const std::wstring& key) {
    return static_cast<bool>(OpenRecordedKey(key, KEY_QUERY_VALUE).key);
}

// The old type is still there to be the default: in the classes of its hive or, for the user's, the machine's
// (which the user's classes stand over).
bool TypeExists(const FileTypeLine& type) {
    // The user's classes stand over the machine's, so for a user key an old type found only in the
    // machine classes still counts as there.
    return KeyExists(ClassesOf(type.key) + L"\\" + type.oldType) ||
           (IsCurrentUserKey(type.key) && KeyExists(std::wstring(kMachineClasses) + L"\\" + type.oldType));
}

// One variable's entries out of its value as it stands now.
void TakeBackEntries(const std::wstring& key, const std::wstring& name, const std::vector<std::wstring>& entries,
                     SettingsTakeBack& result) {
    KeyOpening opening = OpenRecordedKey(key, KEY_QUERY_VALUE | KEY_SET_VALUE);
    // The key is gone, so there is nothing to take back and nothing is counted.
    if (opening.error == ERROR_FILE_NOT_FOUND) {
        return;
    }
    // Any other failure to open leaves every entry of this variable counted as left behind.
    if (!opening.key) {
        result.leftBehind += entries.size();
        return;
    }
    auto value = ReadStringValue(opening.key.get(), name);
    if (!value) {
        return; // gone, or no longer text: nothing of the installation's is in it
    }
    const std::wstring edited = WithoutListEntries(value->text, entries);
    // No named entry is in the value any more, so nothing is written or counted.
    if (edited == value->text) {
        return;
    }
    // A value with no entries left is deleted rather than written empty; otherwise its old type is
    // kept, such as REG_EXPAND_SZ.
    const bool written = HasListEntries(edited) ? WriteString(opening.key.get(), name, value->type, edited)
                                                : RegDeleteValueW(opening.key.get(), name.c_str()) == ERROR_SUCCESS;
    // Each entry is tested alone against the old value, so only entries that were present are
    // counted: with three named and two present, a good write adds 2 to taken.
    for (const auto& entry : entries) {
        if (WithoutListEntries(value->text, {entry}) != value->text) {
            ++(written ? result.taken : result.leftBehind);
        }
    }
    result.environment = result.environment || written;
}

void TakeBackType(const FileTypeLine& type, SettingsTakeBack& result) {
    // System-owned keys are never written, only counted.
    if (IsSystemsOwnKey(type.key)) {
        ++result.leftBehind;
        return;
    }
    KeyOpening opening = OpenRecordedKey(type.key, KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (opening.error == ERROR_FILE_NOT_FOUND) {
        return;
    }
    if (!opening.key) {
        ++result.leftBehind;
        return;
    }
    // Another program's default since, or an old type that is gone: the file type stays as it is now.
    auto value = ReadStringValue(opening.key.get(), L"");
    // Put back only while the default still equals the installation's type (compared with
    // TextEquals) and the old type can still be found.
    if (!value || !TextEquals(value->text, type.newType) || !TypeExists(type)) {
        return;
    }
    if (WriteString(opening.key.get(), L"", REG_SZ, type.oldType)) {
        ++result.taken;
        result.fileTypes = true;
    } else {
        ++result.leftBehind;
    }
}

} // namespace

SettingsTakeBack TakeBackSettings(const std::vector<std::wstring>& lines, bool ownHive) {
    SettingsTakeBack result;
    // Each variable is rewritten once, whatever number of its entries the record names.
    std::map<std::pair<std::wstring, std::wstring>, std::pair<ListEntryLine, std::vector<std::wstring>>> variables;
    for (const auto& line : lines) {
        if (!IsSettingLine(line)) {
            continue;
        }
        // The key is tested past the line's first three characters.
        if (!ownHive && IsCurrentUserKey(std::wstring_view(line).substr(3))) {
            ++result.leftBehind;
        } else if (auto entry = ParseListEntryLine(line)) {
            // Keyed by upper-cased key and name, so lines differing only in case share one
            // rewrite; the last such line supplies the key and name used.
            auto& variable = variables[{ToUpper(entry->key), ToUpper(entry->name)}];
            variable.first = *entry;
            variable.second.push_back(entry->entry);
        } else if (auto type = ParseFileTypeLine(line)) {
            TakeBackType(*type, result);
        } else {
            ++result.leftBehind; // not of the form: never acted on
        }
    }
    // Variables are rewritten only after every line is read, in map order.
    for (const auto& [id, variable] : variables) {
        TakeBackEntries(variable.first.key, variable.first.name, variable.second, result);
    }
    return result;
}

std::vector<RegistryEntry> ChangedSettingValues(const std::vector<std::wstring>& lines) {
    std::vector<RegistryEntry> values;
    std::set<std::wstring> seen;
    auto add = [&](const std::wstring& key, const std::wstring& name) {
        // Case-insensitive duplicates are dropped; a file type's value is its default, named by
        // the empty string.
        if (seen.insert(ToUpper(key) + L"\\\\" + ToUpper(name)).second) {
            values.push_back({key, name, true});
        }
    };
    for (const auto& line : lines) {
        if (auto entry = ParseListEntryLine(line)) {
            add(entry->key, entry->name);
        } else if (auto type = ParseFileTypeLine(line); type && !IsSystemsOwnKey(type->key)) {
            add(type->key, L"");
        }
    }
    return values;
}

std::optional<std::wstring> DescribeSettingLine(const std::wstring& line) {
    if (auto entry = ParseListEntryLine(line)) {
        std::wstring text = entry->key + L"  " + entry->name + L"  " + texts::RegistryAddedEntry + entry->entry;
        KeyOpening opening = OpenRecordedKey(entry->key, KEY_QUERY_VALUE);
        auto value = opening.key ? ReadStringValue(opening.key.get(), entry->name) : std::nullopt;
        // Marked gone when the key cannot be opened, the value is not text, or the entry is no
        // longer in it.
        if (!value || WithoutListEntries(value->text, {entry->entry}) == value->text) {
            text += L"  " + std::wstring(texts::RegistryGone);
        }
        return text;
    }
    if (auto type = ParseFileTypeLine(line)) {
        return type->key + L"  " + texts::RegistryDefaultValue + L"  " + texts::RegistryTypeBefore + type->oldType +
               L"  " + texts::RegistryTypeAfter + type->newType;
    }
    return std::nullopt;
}

bool IsSystemsOwnVariable(const RegistryEntry& entry) {
    // Only values (not keys) in an environment key match, by TextEquals against the fixed list.
    return entry.isValue && IsEnvironmentKey(entry.key) &&
           std::any_of(std::begin(kSystemsOwnVariables), std::end(kSystemsOwnVariables),
                       [&](const wchar_t* name) { return TextEquals(entry.value, name); });
}

} // namespace ruvex
