/*
 * Records watched registry branches as flat lines and finds what an installation added.
 * SnapshotRegistry walks each watched key with Walker. Each key gives a "*K:" line and each value
 * a "*V:" line, with the value name after a double backslash. A name a record cannot hold gives an
 * escaped "*X:" line, and walking HKEY_CURRENT_USER first adds a "*U:" line with the user's SID.
 * CompareRegistry matches two snapshots' lines without regard to case and returns the new ones
 * together with changed shared settings. OpenRecordedKey reopens a recorded key name by name and
 * refuses to pass through a link.
 */
#include "uninstaller/monitor/registry.h"

#include "base/codec.h"
#include "base/handles.h"
#include "base/text.h"
#include "uninstaller/monitor/settinglines.h"

#include <sddl.h>

#include <algorithm>
#include <utility>

namespace ruvex {

namespace {

constexpr std::wstring_view kKeyPrefix = L"*K:";
constexpr std::wstring_view kValuePrefix = L"*V:";
constexpr std::wstring_view kUnrecordablePrefix = L"*X:";
constexpr std::wstring_view kUserPrefix = L"*U:";
constexpr std::wstring_view kCurrentUser = L"HKEY_CURRENT_USER";
// Every open takes the 64-bit registry view, so the walk and later openings see the same keys
// whatever the process's bitness.
constexpr REGSAM kView = KEY_WOW64_64KEY;

// The keys that change by themselves: what the system, the shell and Wine write while nothing is installed.
// Each entry is a key path; "*" stands for any one name. A key here is left out with all below it.
constexpr const wchar_t* kChurningKeys[] = {
    // Random seeds.
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography\\RNG",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Cryptography\\RNG",
    // Explorer's most-recently-used lists, counters and shell bags; the shell folder cache it fills lazily.
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\TypedPaths",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\UserAssist",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FeatureUsage",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MountPoints2",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\SessionInfo",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\Shell\\Bags",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\Shell\\BagMRU",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\ShellNoRoam",
    L"HKEY_CURRENT_USER\\Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell",
    L"HKEY_CURRENT_USER\\Software\\Classes\\Local Settings\\MuiCache",
    // Time-zone and session state.
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Group Policy",
    // The program's own settings.
    L"HKEY_CURRENT_USER\\Software\\Ruvex",
    // Wine's own configuration and state, rewritten as its programs start.
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Wine",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Wine",
    L"HKEY_CURRENT_USER\\Software\\Wine",
};

// Splits at every backslash and keeps empty parts. "A\\B" gives "A", "" and "B", a trailing
// backslash gives a trailing empty part, and an empty path gives one empty part.
std::vector<std::wstring_view> Components(std::wstring_view path) {
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(L'\\', start);
        if (end == std::wstring_view::npos) {
            end = path.size();
        }
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

// Matches component by component without regard to case, with "*" standing for any one name.
// "HKEY_CURRENT_USER\Software\WineX" is not within "HKEY_CURRENT_USER\Software\Wine", though a
// plain text prefix would be. A path equal to the pattern is within it.
bool IsKeyWithin(std::wstring_view path, std::wstring_view pattern) {
    auto names = Components(path);
    auto wanted = Components(pattern);
    if (wanted.size() > names.size()) {
        return false;
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] != L"*" && !TextEquals(wanted[i], names[i])) {
            return false;
        }
    }
    return true;
}

namespace {

// "*X:" + the path, each character a record cannot hold (and "&") as "&#N;": one line for one name.
std::wstring Unrecordable(const std::wstring& path) {
    // Each character is tested on its own, and "&" is escaped too, so a literal "&#" cannot be
    // mistaken for an escape. A tab becomes "&#9;" and "&" becomes "&#38;".
    std::wstring line(kUnrecordablePrefix);
    for (wchar_t c : path) {
        if (c == L'&' || !IsRecordableRegistryName(std::wstring(1, c))) {
            line += L"&#" + std::to_wstring(static_cast<unsigned>(c)) + L";";
        } else {
            line += c;
        }
    }
    return line;
}

// Walks depth first into the snapshot's lines. It reuses one name buffer and counts the keys it
// has entered, so that it asks the host whether to stop only every 64th key.
class Walker {
public:
    Walker(RunHost* host, RegistrySnapshot& out) : host_(host), out_(out) {}

    // The key's values, then each subkey: its line, then (unless it is a link) all below it.
    void Walk(HKEY key, const std::wstring& path) {
        // The data of the shared settings that installers change: the comparison tells an edit from them.
        const bool environment = IsEnvironmentKey(path);
        // A key is never both: the environment test wins.
        const bool fileType = !environment && IsFileTypeKey(path);
        if (environment) {
            out_.lines.push_back(DataMarkerLine(path));
        }
        // Ends at the first result other than success, whether that is the end of the list or an
        // error. The length is reset each time because the call overwrites it with the name's
        // length.
        for (DWORD i = 0;; ++i) {
            DWORD length = kLongestName;
            if (RegEnumValueW(key, i, name_.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                break;
            }
            std::wstring value(name_.data(), length);
            if (IsRecordableRegistryName(value)) {
                out_.lines.push_back(std::wstring(kValuePrefix) + path + L"\\\\" + value);
            } else {
                out_.lines.push_back(Unrecordable(path + L"\\\\" + value));
            }
            // For environment keys every value's data is kept; for file-type keys only the unnamed
            // default value's.
            if (environment || (fileType && value.empty())) {
                if (auto data = ReadStringValue(key, value)) {
                    out_.lines.push_back(DataLine(path, value, data->text));
                }
            }
        }
        // All subkey names are gathered before any is entered, because the recursive Walk reuses
        // name_ and would overwrite the name being enumerated.
        std::vector<std::wstring> names;
        for (DWORD i = 0;; ++i) {
            DWORD length = kLongestName;
            if (RegEnumKeyExW(key, i, name_.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                break;
            }
            names.emplace_back(name_.data(), length);
        }
        for (const auto& name : names) {
            // A stop leaves the remaining subkeys unrecorded; SnapshotRegistry marks the snapshot
            // as stopped.
            if (stopped_) {
                return;
            }
            std::wstring child = path + L"\\" + name;
            if (!IsRecordableRegistryName(name)) {
                out_.lines.push_back(Unrecordable(child)); // counted if added, never entered
                continue;
            }
            // A churning key gets no line and is not entered, so nothing below it appears either.
            if (IsChurningKey(child)) {
                continue;
            }
            out_.lines.push_back(std::wstring(kKeyPrefix) + child);
            HKEY opened = nullptr;
            // REG_OPTION_OPEN_LINK opens a link key itself rather than its target, which lets
            // IsLinkKey see it and keep the walk from following it.
            if (RegOpenKeyExW(key, name.c_str(), REG_OPTION_OPEN_LINK, KEY_READ | kView, &opened) != ERROR_SUCCESS) {
                continue; // the system's own: listed, as it is there, but not entered
            }
            OpenedKey sub(opened);
            if (!IsLinkKey(sub.get())) {
                Walk(sub.get(), child);
            }
            // Counts only keys that could be opened.
            if (host_ && ++keys_ % 64 == 0 && host_->StopPoint()) {
                stopped_ = true;
            }
        }
    }
    [[nodiscard]] bool Stopped() const noexcept { return stopped_; }

private:
    RunHost* host_;
    RegistrySnapshot& out_;
    // A value's name is at most 16,383 characters, a key's 255.
    static constexpr DWORD kLongestName = 16384;
    // Holds the longest value name plus its terminating null.
    std::vector<wchar_t> name_ = std::vector<wchar_t>(kLongestName);
    std::size_t keys_ = 0;
    bool stopped_ = false;
};

} // namespace

// Writes the form ParseRegistryLine reads back.
std::wstring RegistryLine(const RegistryEntry& entry) {
    return entry.isValue ? std::wstring(kValuePrefix) + entry.key + L"\\\\" + entry.value
                         : std::wstring(kKeyPrefix) + entry.key;
}

// "*V:HKEY_CURRENT_USER\Software\A\\Name" gives key "HKEY_CURRENT_USER\Software\A" and value
// "Name", split at the first double backslash. "*V:X\\" gives the unnamed default value. A "*K:"
// line holding a double backslash is rejected.
std::optional<RegistryEntry> ParseRegistryLine(const std::wstring& line) {
    std::wstring_view text(line);
    RegistryEntry entry;
    if (text.starts_with(kKeyPrefix)) {
        entry.key = text.substr(kKeyPrefix.size());
        if (entry.key.find(L"\\\\") != std::wstring::npos) {
            return std::nullopt;
        }
    } else if (text.starts_with(kValuePrefix)) {
        text.remove_prefix(kValuePrefix.size());
        std::size_t split = text.find(L"\\\\");
        if (split == std::wstring_view::npos) {
            return std::nullopt;
        }
        entry.key = text.substr(0, split);
        entry.value = text.substr(split + 2);
        entry.isValue = true;
    } else {
        return std::nullopt;
    }
    // A key that is empty or begins or ends with a backslash would give empty components when
    // opened, so the line is refused.
    if (entry.key.empty() || entry.key.back() == L'\\' || entry.key.front() == L'\\') {
        return std::nullopt;
    }
    return entry;
}

// Built once, on first call. OpenRecordedKey searches it in this order for the key that contains a
// path.
const std::vector<WatchedKey>& WatchedKeys() {
    static const std::vector<WatchedKey> keys{
        {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE", L"SOFTWARE"},
        {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER", L"Software"},
        {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE", L"SYSTEM\\CurrentControlSet\\Services"},
        {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE",
         L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"},
        {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER", L"Environment"},
    };
    return keys;
}

std::wstring WatchedPath(const WatchedKey& watched) {
    return std::wstring(watched.rootName) + L"\\" + watched.path;
}

bool IsChurningKey(const std::wstring& key) {
    return std::any_of(std::begin(kChurningKeys), std::end(kChurningKeys),
                       [&](const wchar_t* churning) { return IsKeyWithin(key, churning); });
}

// Refuses control characters below space and DEL, and any name IsAnsiRepresentable refuses.
bool IsRecordableRegistryName(const std::wstring& name) {
    return std::none_of(name.begin(), name.end(), [](wchar_t c) { return c < L' ' || c == 0x7F; }) &&
           IsAnsiRepresentable(name);
}

// The "*U:" line comes first, and only when some watched key lies under HKEY_CURRENT_USER. A
// watched key that cannot be opened adds no lines. Progress advances by one per watched key.
RegistrySnapshot SnapshotRegistry(const std::vector<WatchedKey>& watched, RunHost* host) {
    RegistrySnapshot snapshot;
    if (std::any_of(watched.begin(), watched.end(),
                    [](const WatchedKey& key) { return key.root == HKEY_CURRENT_USER; })) {
        snapshot.lines.push_back(UserLine(CurrentUserSid()));
    }
    Walker walker(host, snapshot);
    if (host) {
        host->SetProgressMax(static_cast<double>(watched.size()));
    }
    // Either source of a stop, the walker's or the host's, ends the loop before the next watched
    // key.
    for (std::size_t i = 0; i < watched.size() && !walker.Stopped() && !snapshot.stopped; ++i) {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(watched[i].root, watched[i].path, 0, KEY_READ | kView, &opened) == ERROR_SUCCESS) {
            OpenedKey key(opened);
            walker.Walk(key.get(), WatchedPath(watched[i]));
        }
        if (host) {
            host->SetProgressPos(ProgressBar::Wait, static_cast<double>(i + 1));
            snapshot.stopped = snapshot.stopped || host->StopPoint();
        }
    }
    // Both kinds of stop end up in the one flag.
    snapshot.stopped = snapshot.stopped || walker.Stopped();
    return snapshot;
}

namespace {

// The user the first "*U:" line of lines names; nothing when there is none.
std::optional<std::wstring> HiveUser(const std::vector<std::wstring>& lines) {
    // Only the first "*U:" line counts.
    for (const auto& line : lines) {
        if (auto sid = ParseUserLine(line)) {
            return sid;
        }
    }
    return std::nullopt;
}

} // namespace

RegistryChanges CompareRegistry(const std::vector<std::wstring>& before, const std::vector<std::wstring>& after) {
    RegistryChanges added;
    // Another user's hive under the same name is no change of this installation's: left out, and said.
    const std::optional<std::wstring> beforeUser = HiveUser(before), afterUser = HiveUser(after);
    added.otherUser = beforeUser && afterUser && !TextEquals(*beforeUser, *afterUser);
    // The hive a line lies in: "*V:", "*K:" and "*X:" all put the key path right after their prefix.
    // The shared settings changed rather than added: typed lines of their own, compared on the kept data.
    // An environment key the preparation kept no data of was not watched then: nothing in it is compared.
    SettingChanges settings = CompareSettings(before, after);
    // Upper-cased and sorted so that each after-line can be looked up by binary search. An
    // after-line that CompareSettings puts among the dropped is never listed as added.
    std::vector<std::wstring> dropped;
    for (const auto& line : settings.dropped) {
        dropped.push_back(ToUpper(line));
    }
    std::sort(dropped.begin(), dropped.end());
    // Leaves out user lines and data lines (settings.lines carries those), every HKEY_CURRENT_USER
    // line when the hives belong to different users, and lines under a setting key that was not
    // watched before.
    auto leftOut = [&](const std::wstring& line) {
        const std::wstring_view key = std::wstring_view(line).substr(3);
        return ParseUserLine(line) || IsDataLine(line) || (added.otherUser && IsCurrentUserKey(key)) ||
               std::any_of(settings.unwatched.begin(), settings.unwatched.end(),
                           [&](const std::wstring& unwatched) { return IsKeyWithin(key, unwatched); });
    };
    // Upper-casing makes the match blind to case: "*K:HKEY_CURRENT_USER\Software\A" before and
    // "*K:HKEY_CURRENT_USER\SOFTWARE\A" after compare equal, so the key is not added.
    std::vector<std::wstring> known;
    known.reserve(before.size());
    for (const auto& line : before) {
        known.push_back(ToUpper(line));
    }
    std::sort(known.begin(), known.end());
    bool currentUser = false;
    for (const auto& line : after) {
        if (leftOut(line) || std::binary_search(known.begin(), known.end(), ToUpper(line)) ||
            std::binary_search(dropped.begin(), dropped.end(), ToUpper(line))) {
            continue;
        }
        // "*X:" lines cannot be held by a record, so they are only counted.
        if (std::wstring_view(line).starts_with(kUnrecordablePrefix)) {
            ++added.unrecordable;
        } else {
            currentUser = currentUser || IsCurrentUserKey(std::wstring_view(line).substr(3));
            added.lines.push_back(line);
        }
    }
    for (const auto& line : settings.lines) {
        if (!leftOut(line)) {
            currentUser = currentUser || IsCurrentUserKey(std::wstring_view(line).substr(3));
            added.lines.push_back(line);
        }
    }
    added.unrecordable += settings.unrecordable;
    // The "*U:" line goes first and names the after-snapshot's user. It is added only when some
    // added line lies under HKEY_CURRENT_USER; IsCurrentUsersHive reads it later.
    if (currentUser && afterUser) {
        added.lines.insert(added.lines.begin(), UserLine(*afterUser));
    }
    return added;
}

// Computed once, on first call; an empty string when the token or its user cannot be read. The
// first GetTokenInformation call only learns the buffer size.
const std::wstring& CurrentUserSid() {
    static const std::wstring sid = [] {
        HANDLE opened = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) {
            return std::wstring();
        }
        FileHandle token(opened);
        DWORD size = 0;
        GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
        std::vector<BYTE> buffer(size);
        wchar_t* text = nullptr;
        if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size) ||
            !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
            return std::wstring();
        }
        std::wstring out(text);
        // ConvertSidToStringSidW allocates the text with LocalAlloc, so it is freed here once
        // copied.
        LocalFree(text);
        return out;
    }();
    return sid;
}

std::wstring UserLine(const std::wstring& sid) {
    return std::wstring(kUserPrefix) + sid;
}

std::optional<std::wstring> ParseUserLine(const std::wstring& line) {
    if (!std::wstring_view(line).starts_with(kUserPrefix)) {
        return std::nullopt;
    }
    return line.substr(kUserPrefix.size());
}

bool IsCurrentUserKey(std::wstring_view key) {
    return IsKeyWithin(key, kCurrentUser);
}

// A list with no "*U:" line counts as the current user's.
bool IsCurrentUsersHive(const std::vector<std::wstring>& lines) {
    const std::optional<std::wstring> user = HiveUser(lines);
    return !user || TextEquals(*user, CurrentUserSid());
}

// Closes the key it holds before taking the other's. The self-check keeps a key from being closed
// and then kept.
OpenedKey& OpenedKey::operator=(OpenedKey&& other) noexcept {
    if (this != &other) {
        if (key_) {
            RegCloseKey(key_);
        }
        key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
}

OpenedKey::~OpenedKey() {
    if (key_) {
        RegCloseKey(key_);
    }
}

// A link key keeps its target in "SymbolicLinkValue" of type REG_LINK. This is seen only on a key
// opened with REG_OPTION_OPEN_LINK.
bool IsLinkKey(HKEY key) {
    DWORD type = REG_NONE;
    return RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

// Take top "HKEY_CURRENT_USER\Software" (first = 2) and path "...\Software\A\B" (4 names). The top
// and "A" are opened with KEY_QUERY_VALUE only, and "B" also gets access. For a path equal to the
// top, rights(1) already carries access and the loop does not run.
KeyOpening OpenRecordedKey(const std::wstring& path, REGSAM access) {
    KeyOpening opening;
    for (const auto& watched : WatchedKeys()) {
        const std::wstring top = WatchedPath(watched);
        if (!IsKeyWithin(path, top)) {
            continue;
        }
        // The keys on the way are only passed through; the access asked for is the last key's alone.
        auto names = Components(path);
        const std::size_t first = Components(top).size();
        auto rights = [&](std::size_t i) { return KEY_QUERY_VALUE | (i + 1 == names.size() ? access : 0) | kView; };
        HKEY opened = nullptr;
        opening.error = RegOpenKeyExW(watched.root, watched.path, 0, rights(first - 1), &opened);
        OpenedKey key(opened);
        if (opening.error != ERROR_SUCCESS) {
            return opening;
        }
        // Name by name below the watched key, each opened as itself: a link on the way ends the walk.
        for (std::size_t i = first; i < names.size(); ++i) {
            std::wstring name(names[i]);
            opening.error = RegOpenKeyExW(key.get(), name.c_str(), REG_OPTION_OPEN_LINK, rights(i), &opened);
            if (opening.error != ERROR_SUCCESS) {
                return opening;
            }
            // The parent key is closed here, once the child is held.
            key = OpenedKey(opened);
            // A link anywhere on the way, the last key included, refuses the path.
            if (IsLinkKey(key.get())) {
                opening.error = ERROR_CANT_ACCESS_FILE;
                return opening;
            }
        }
        opening.key = std::move(key);
        return opening;
    }
    // A path under no watched key is refused and no key is opened.
    opening.error = ERROR_ACCESS_DENIED;
    return opening;
}

} // namespace ruvex
