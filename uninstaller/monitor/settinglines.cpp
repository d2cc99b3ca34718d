/*
 * Builds and parses the typed setting lines ("*E:", "*T:") and the snapshot data lines ("*D:"),
 * and compares two snapshots' data lines to find what an installation changed. Escaped and
 * Unescaped pair up so that a value's name and text survive the trip through one text line, and
 * ReadStringValue supplies the text a data line holds. CompareSettings first maps the
 * before-snapshot's values by upper-cased key and name, and notes each key that has a marker. It
 * then walks the after-snapshot in order: for marked environment keys it emits one "*E:" line per
 * added list entry, and for changed file-type defaults one "*T:" line. Anything a line cannot hold
 * is counted as unrecordable rather than written.
 */
#include "uninstaller/monitor/settinglines.h"

#include "base/text.h"
#include "uninstaller/monitor/registry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace ruvex {

namespace {

constexpr std::wstring_view kEntryPrefix = L"*E:";
constexpr std::wstring_view kTypePrefix = L"*T:";
constexpr std::wstring_view kDataPrefix = L"*D:";
constexpr const wchar_t* kEnvironmentKeys[] = {
    L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
    L"HKEY_CURRENT_USER\\Environment",
};
constexpr const wchar_t* kClassesKeys[] = {
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes",
    L"HKEY_CURRENT_USER\\Software\\Classes",
};
// Matched without case through TextEquals, so "path" counts as "Path".
constexpr const wchar_t* kSystemListVariables[] = {L"Path", L"PATHEXT", L"PSModulePath"};

// A character becomes "&#N;", with N its decimal code, when it is "&", when it is a backslash and
// backslash is set, or when IsRecordableRegistryName rejects it as a one-character name. For
// example, "a&b" gives "a&#38;b". Names are escaped with backslash set, so a name never holds the
// single backslash that ends it in a data line.
std::wstring Escaped(std::wstring_view text, bool backslash) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'&' || (backslash && c == L'\\') || !IsRecordableRegistryName(std::wstring(1, c))) {
            out += L"&#" + std::to_wstring(static_cast<unsigned>(c)) + L";";
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses Escaped. Each "&" must be followed by "#", at least one decimal digit and ";",
// otherwise the whole text fails; for example "&#92;" gives a backslash, while "&x;" or "&#;" give
// nothing.
std::optional<std::wstring> Unescaped(std::wstring_view text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find(L';', i);
        if (end == std::wstring_view::npos || end < i + 3 || text[i + 1] != L'#') {
            return std::nullopt;
        }
        unsigned code = 0;
        for (wchar_t digit : text.substr(i + 2, end - i - 2)) {
            // Checked before each multiplication, so a long run of digits fails before the
            // unsigned value can overflow.
            if (digit < L'0' || digit > L'9' || code > 0xFFFF) {
                return std::nullopt;
            }
            code = code * 10 + static_cast<unsigned>(digit - L'0');
        }
        if (code > 0xFFFF) {
            return std::nullopt;
        }
        out += static_cast<wchar_t>(code);
        // Lands on the ";", and the loop's increment steps past it.
        i = end;
    }
    return out;
}

// Only spaces are trimmed, not tabs. A text of spaces alone gives an empty view.
std::wstring_view Trimmed(std::wstring_view text) {
    const std::size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// Splits at every ";" and keeps the empty pieces: "a;;b;" gives "a", "", "b", "". An empty value
// gives one empty piece.
std::vector<std::wstring_view> Pieces(std::wstring_view value) {
    std::vector<std::wstring_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = value.find(L';', start);
        pieces.push_back(value.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start));
        if (end == std::wstring_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

struct Data {
    std::wstring key;
    std::wstring name;
    std::wstring data;
};
// A data line's key, name and text; nothing for a marker or any other line.
std::optional<Data> ParseDataLine(const std::wstring& line) {
    std::wstring_view text(line);
    if (!text.starts_with(kDataPrefix)) {
        return std::nullopt;
    }
    text.remove_prefix(kDataPrefix.size());
    // The key ends at the first double backslash, which no key path holds. The name ends at the
    // next single backslash, which Escaped keeps out of names. A marker line has neither, so it
    // parses as nothing, and that is how CompareSettings tells it from a value.
    const std::size_t split = text.find(L"\\\\");
    const std::size_t end = split == std::wstring_view::npos ? split : text.find(L'\\', split + 2);
    if (end == std::wstring_view::npos) {
        return std::nullopt;
    }
    auto name = Unescaped(text.substr(split + 2, end - split - 2));
    auto data = Unescaped(text.substr(end + 1));
    if (!name || !data) {
        return std::nullopt;
    }
    return Data{std::wstring(text.substr(0, split)), *name, *data};
}

// Upper-cased, so the same value found under a differently cased key or name in the two snapshots
// still matches.
std::wstring DataKey(const std::wstring& key, const std::wstring& name) {
    return ToUpper(key) + L"\\\\" + ToUpper(name);
}

// An empty text is never recordable.
bool Recordable(std::wstring_view text) {
    return !text.empty() && IsRecordableRegistryName(std::wstring(text));
}

} // namespace

std::wstring ListEntryText(const ListEntryLine& line) {
    return std::wstring(kEntryPrefix) + line.key + L"\\\\" + line.name + L"=" + line.entry;
}

std::optional<ListEntryLine> ParseListEntryLine(const std::wstring& line) {
    std::wstring_view text(line);
    if (!text.starts_with(kEntryPrefix)) {
        return std::nullopt;
    }
    text.remove_prefix(kEntryPrefix.size());
    // The name ends at the first "=" after the separator, so the entry may itself hold "=". The
    // header's rule that a name holds no "=" is what makes this split unambiguous.
    const std::size_t split = text.find(L"\\\\");
    const std::size_t equals = split == std::wstring_view::npos ? split : text.find(L'=', split + 2);
    if (equals == std::wstring_view::npos) {
        return std::nullopt;
    }
    ListEntryLine entry{std::wstring(text.substr(0, split)), std::wstring(text.substr(split + 2, equals - split - 2)),
                        std::wstring(text.substr(equals + 1))};
    if (!IsEnvironmentKey(entry.key) || entry.name.empty() || Trimmed(entry.entry).empty() ||
        entry.entry.find(L';') != std::wstring::npos) {
        return std::nullopt;
    }
    return entry;
}

std::wstring FileTypeText(const FileTypeLine& line) {
    return std::wstring(kTypePrefix) + line.key + L"\\\\" + line.oldType + L"\\\\" + line.newType;
}

std::optional<FileTypeLine> ParseFileTypeLine(const std::wstring& line) {
    std::wstring_view text(line);
    if (!text.starts_with(kTypePrefix)) {
        return std::nullopt;
    }
    text.remove_prefix(kTypePrefix.size());
    const std::size_t split = text.find(L"\\\\");
    const std::size_t end = split == std::wstring_view::npos ? split : text.find(L'\\', split + 2);
    // The old type ends at the first single backslash after the key. That backslash must open a
    // second double-backslash separator, and the new type is the rest of the line, which may hold
    // backslashes.
    if (end == std::wstring_view::npos || text.substr(end, 2) != L"\\\\") {
        return std::nullopt;
    }
    FileTypeLine type{std::wstring(text.substr(0, split)), std::wstring(text.substr(split + 2, end - split - 2)),
                      std::wstring(text.substr(end + 2))};
    if (!IsFileTypeKey(type.key) || type.oldType.empty() || type.newType.empty()) {
        return std::nullopt;
    }
    return type;
}

bool IsSettingLine(const std::wstring& line) {
    std::wstring_view text(line);
    return text.starts_with(kEntryPrefix) || text.starts_with(kTypePrefix);
}

// Both are asked of every key a snapshot walks: the length and the last name are looked at first.
bool IsEnvironmentKey(std::wstring_view key) {
    return std::any_of(std::begin(kEnvironmentKeys), std::end(kEnvironmentKeys), [&](std::wstring_view environment) {
        return key.size() == environment.size() && TextEquals(key, environment);
    });
}

bool IsFileTypeKey(std::wstring_view key) {
    // The last part must start with ".". The key must also lie directly below one of the classes
    // keys: "...\Classes\.txt" passes, while "...\Classes\.txt\ShellNew" and "...\Classes\." fail.
    const std::size_t last = key.rfind(L'\\');
    if (last == std::wstring_view::npos || last + 2 > key.size() || key[last + 1] != L'.') {
        return false;
    }
    return std::any_of(std::begin(kClassesKeys), std::end(kClassesKeys), [&](std::wstring_view classes) {
        if (key.size() < classes.size() + 3 || !TextEquals(key.substr(0, classes.size()), classes) ||
            key[classes.size()] != L'\\') {
            return false;
        }
        std::wstring_view name = key.substr(classes.size() + 1);
        return name.front() == L'.' && name.find(L'\\') == std::wstring_view::npos;
    });
}

// Drops the last part of the path. It expects a key that IsFileTypeKey accepted; a key with no
// backslash comes back whole.
std::wstring ClassesOf(const std::wstring& fileTypeKey) {
    return fileTypeKey.substr(0, fileTypeKey.rfind(L'\\'));
}

bool IsSystemListVariable(std::wstring_view name) {
    return std::any_of(std::begin(kSystemListVariables), std::end(kSystemListVariables),
                       [&](const wchar_t* variable) { return TextEquals(name, variable); });
}

std::wstring DataMarkerLine(const std::wstring& key) {
    return std::wstring(kDataPrefix) + key;
}

std::wstring DataLine(const std::wstring& key, const std::wstring& name, const std::wstring& data) {
    // The key is written raw, the name is escaped with backslashes, and the data keeps its
    // backslashes: nothing follows the data, so they cannot end it early.
    return std::wstring(kDataPrefix) + key + L"\\\\" + Escaped(name, true) + L"\\" + Escaped(data, false);
}

bool IsDataLine(const std::wstring& line) {
    return std::wstring_view(line).starts_with(kDataPrefix);
}

std::optional<StringValue> ReadStringValue(HKEY key, const std::wstring& name) {
    StringValue value;
    DWORD size = 0;
    std::vector<BYTE> data;
    // The first query passes no buffer and only learns the size. A success that reports more bytes
    // than the buffer holds, or ERROR_MORE_DATA, retries with a buffer of the reported size. Four
    // attempts allow for a value that grows between calls.
    for (int attempt = 0; attempt < 4; ++attempt) {
        data.resize(size);
        LONG got =
            RegQueryValueExW(key, name.c_str(), nullptr, &value.type, data.empty() ? nullptr : data.data(), &size);
        if (got == ERROR_SUCCESS && size <= data.size()) {
            // A value of any other type gives nothing, the same as a missing value.
            if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) {
                return std::nullopt;
            }
            // An odd trailing byte is dropped. The text is then cut at its first NUL, which
            // removes the stored terminator and anything after it.
            value.text.assign(size / sizeof(wchar_t), L'\0');
            std::memcpy(value.text.data(), data.data(), value.text.size() * sizeof(wchar_t));
            value.text.resize(std::wcslen(value.text.c_str()));
            return value;
        }
        if (got != ERROR_SUCCESS && got != ERROR_MORE_DATA) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Example: before "C:\A;C:\B" and after "C:\a;C:\B;C:\C;C:\C" give ["C:\C"]. The changed case of
// C:\a still matches, and C:\C is taken once, spelled as after has it, trimmed. If after were
// "C:\C" alone, C:\A and C:\B would be lost, and the result is empty. An empty before loses
// nothing.
std::vector<std::wstring> AddedListEntries(std::wstring_view before, std::wstring_view after) {
    std::set<std::wstring> old;
    for (auto piece : Pieces(before)) {
        if (auto entry = Trimmed(piece); !entry.empty()) {
            old.insert(ToUpper(entry));
        }
    }
    std::set<std::wstring> now, seen;
    std::vector<std::wstring> added;
    for (auto piece : Pieces(after)) {
        auto entry = Trimmed(piece);
        if (entry.empty()) {
            continue;
        }
        std::wstring upper = ToUpper(entry);
        now.insert(upper);
        if (!old.count(upper) && seen.insert(upper).second) {
            added.emplace_back(entry);
        }
    }
    // An entry of before that is gone: the value was replaced or edited, not appended to.
    const bool kept = std::all_of(old.begin(), old.end(), [&](const std::wstring& entry) { return now.count(entry); });
    return kept ? added : std::vector<std::wstring>{};
}

// Matching uses the trimmed, upper-cased entry, while the pieces that stay are copied untrimmed.
// Example: "C:\A; C:\B;" without ["c:\b"] gives "C:\A;".
std::wstring WithoutListEntries(std::wstring_view value, const std::vector<std::wstring>& entries) {
    std::set<std::wstring> gone;
    for (const auto& entry : entries) {
        gone.insert(ToUpper(Trimmed(entry)));
    }
    std::wstring out;
    bool first = true;
    for (auto piece : Pieces(value)) {
        auto entry = Trimmed(piece);
        if (!entry.empty() && gone.count(ToUpper(entry))) {
            continue;
        }
        out += (first ? L"" : L";") + std::wstring(piece);
        first = false;
    }
    return out;
}

// Example: " ; ;" has no entries, and "a;" has one.
bool HasListEntries(std::wstring_view value) {
    auto pieces = Pieces(value);
    return std::any_of(pieces.begin(), pieces.end(), [](std::wstring_view piece) { return !Trimmed(piece).empty(); });
}

SettingChanges CompareSettings(const std::vector<std::wstring>& before, const std::vector<std::wstring>& after) {
    SettingChanges changes;
    std::set<std::wstring> kept; // the environment keys whose data the preparation kept
    std::map<std::wstring, std::wstring> old;
    for (const auto& line : before) {
        if (!IsDataLine(line)) {
            continue;
        }
        if (auto data = ParseDataLine(line)) {
            // On a duplicate key and name, the first value of before is kept.
            old.emplace(DataKey(data->key, data->name), data->data);
        } else {
            // A "*D:" line that does not parse as a value is taken as the marker of its key.
            kept.insert(ToUpper(std::wstring_view(line).substr(kDataPrefix.size())));
        }
    }
    for (const auto& line : after) {
        if (!IsDataLine(line)) {
            continue;
        }
        auto data = ParseDataLine(line);
        if (!data) {
            // A preparation that kept nothing of this key (made before it did) cannot tell what changed in it.
            if (std::wstring key = line.substr(kDataPrefix.size()); !kept.count(ToUpper(key))) {
                changes.unwatched.push_back(key);
            }
            continue;
        }
        // The file-type branch below needs the default value (empty name) in both snapshots,
        // non-empty both times and different without case.
        auto was = old.find(DataKey(data->key, data->name));
        // A value new in a marked environment key is compared only when it is one of the system
        // list variables: all its entries count as added, and its "*V:" line goes to dropped. Any
        // other new variable gives nothing here.
        if (IsEnvironmentKey(data->key)) {
            std::vector<std::wstring> added;
            if (!kept.count(ToUpper(data->key))) {
                continue;
            }
            if (was != old.end()) {
                added = AddedListEntries(was->second, data->data);
            } else if (IsSystemListVariable(data->name)) {
                added = AddedListEntries(L"", data->data);
                changes.dropped.push_back(L"*V:" + data->key + L"\\\\" + data->name);
            }
            for (const auto& entry : added) {
                // The name may hold no "=", because the first "=" ends the name when the "*E:"
                // line is parsed.
                if (Recordable(data->name) && data->name.find(L'=') == std::wstring::npos && Recordable(entry)) {
                    changes.lines.push_back(ListEntryText({data->key, data->name, entry}));
                } else {
                    ++changes.unrecordable;
                }
            }
        } else if (IsFileTypeKey(data->key) && data->name.empty() && was != old.end() && !was->second.empty() &&
                   !TextEquals(was->second, data->data) && !data->data.empty()) {
            // Only a type's key name can be put back as the old default.
            if (was->second.find(L'\\') == std::wstring::npos && Recordable(was->second) && Recordable(data->data)) {
                // An old type with no backslash keeps the line parseable, since the old type ends
                // at the first backslash after the key.
                changes.lines.push_back(FileTypeText({data->key, was->second, data->data}));
            } else {
                ++changes.unrecordable;
            }
        }
    }
    return changes;
}

} // namespace ruvex
