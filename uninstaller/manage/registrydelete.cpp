/*
 * Builds the registry side of an uninstall: a Registry Editor file of what a record names, a
 * readable line for the registry tab, the record's services and the programs they run, and then
 * the deletion itself. RemoveRegistryEntries stops and deletes the given services through the
 * service control manager, which takes their keys. It then deletes recorded values, and finally
 * recorded keys from the deepest up, each only when it has become empty. Keys under
 * kSystemsOwnKeys and under services that could not be removed are never touched.
 * RegistryBackupText reads the registry as it stands, so it must run before RemoveRegistryEntries
 * to capture anything; RecordedServices supplies the service list both take.
 */
#include "uninstaller/manage/registrydelete.h"

#include "base/path.h"
#include "base/text.h"
#include "resources/RuvexTexts.h"
#include "base/pathrules.h"
#include "uninstaller/manage/deletion.h"
#include "uninstaller/manage/settingsundo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace ruvex {

namespace {

// A service's key lies directly below this one; ServiceName compares record keys against it.
constexpr const wchar_t* kServices = L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services";

// Shared by every program: never removed as keys, whatever a record says (their values may go).
constexpr const wchar_t* kSharedKeys[] = {
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Classes",
    L"HKEY_CURRENT_USER\\Software\\Microsoft",
    L"HKEY_CURRENT_USER\\Software\\Classes",
    L"HKEY_CURRENT_USER\\Software\\WOW6432Node",
};

// The system's own keys: no installer adds to them, and what a record names there (a hand-edited or
// restored record, another program busy while an installation was watched) is never deleted. The shell's
// start-up (Winlogon's Shell and Userinit), the policies, the shell folders, and the shell's registrations
// of programs, links and scripts, which every program runs through.
constexpr const wchar_t* kSystemsOwnKeys[] = {
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Policies",
    L"HKEY_CURRENT_USER\\Software\\Policies",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Policies",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\exefile",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.exe",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\comfile",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.com",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\batfile",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.bat",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\cmdfile",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.cmd",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\lnkfile",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.lnk",
};

// The service a key stands for: its name when the key lies right below the services key.
std::wstring ServiceName(const std::wstring& key) {
    // Example: "...\\Services\\Foo" gives "Foo", while "...\\Services\\Foo\\Parameters" gives an
    // empty name because a backslash remains. The key must be at least one character longer than
    // the services key plus its separator.
    const std::wstring services = kServices;
    if (key.size() <= services.size() + 1 || !IsKeyWithin(key, services)) {
        return {};
    }
    std::wstring name = key.substr(services.size() + 1);
    return name.find(L'\\') == std::wstring::npos ? name : std::wstring();
}

// NotAService means the manager does not know the name, so the key is left to the ordinary value
// and key deletion.
enum class ServiceRemoval { NotAService, Removed, Failed };

// Stopped (waiting up to 15 s for it) and deleted by the service control manager, which takes its key.
ServiceRemoval RemoveService(const std::wstring& name) {
    // Connect access is enough to open a service by name; each later failure closes the handles it
    // opened before returning.
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) {
        return ServiceRemoval::Failed;
    }
    SC_HANDLE service = OpenServiceW(manager, name.c_str(), SERVICE_STOP | SERVICE_QUERY_STATUS | DELETE);
    if (!service) {
        DWORD error = GetLastError();
        CloseServiceHandle(manager);
        // Only a service the manager does not know is NotAService; any other open failure, such as
        // denied access, makes the service Failed and keeps its key.
        return error == ERROR_SERVICE_DOES_NOT_EXIST ? ServiceRemoval::NotAService : ServiceRemoval::Failed;
    }
    SERVICE_STATUS status{};
    bool stopped = QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_STOPPED;
    // A stop request is polled every 100 ms for at most 150 rounds, which is 15 s; a failed status
    // query ends the wait early, and the last state read decides.
    if (!stopped && ControlService(service, SERVICE_CONTROL_STOP, &status)) {
        for (int i = 0; i < 150 && status.dwCurrentState != SERVICE_STOPPED; ++i) {
            Sleep(100);
            if (!QueryServiceStatus(service, &status)) {
                break;
            }
        }
        stopped = status.dwCurrentState == SERVICE_STOPPED;
    } else if (!stopped) {
        // A refused stop still counts as stopped when the service was not running.
        stopped = GetLastError() == ERROR_SERVICE_NOT_ACTIVE;
    }
    // A service is deleted only once stopped. DeleteService marks it for deletion, so the caller
    // checks separately whether the key is really gone.
    bool deleted = stopped && DeleteService(service);
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return deleted ? ServiceRemoval::Removed : ServiceRemoval::Failed;
}

// Deletes the very key a handle stands for (opened as itself, never through a link).
bool DeleteOpenedKey(HKEY key) {
    using NtDeleteKeyFunction = LONG(WINAPI*)(HANDLE);
    // Looked up once per process. A missing export leaves the pointer null, and every call then
    // reports failure.
    static const auto ntDeleteKey = reinterpret_cast<NtDeleteKeyFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    // NtDeleteKey deletes the object the handle refers to; a status of 0 is success.
    return ntDeleteKey && ntDeleteKey(key) == 0;
}

// Escapes names and strings as a .reg file quotes them: a"b\\c becomes a\\"b\\\\c.
std::wstring Escaped(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\\' || c == L'"') {
            out += L'\\';
        }
        out += c;
    }
    return out;
}

// A REG_SZ that a quoted string gives back exactly: one terminating zero, none inside, no line breaks.
std::optional<std::wstring> PlainString(const std::vector<BYTE>& data) {
    // The data must hold whole UTF-16 units and at least the terminator. Example: "ab" with its
    // zero is 6 bytes, or 3 units; the last is zero and is dropped, giving "ab". Data with an
    // inner zero returns nothing, and RegFileValue writes it as hex instead.
    if (data.size() < 2 || data.size() % 2 != 0) {
        return std::nullopt;
    }
    std::wstring text(data.size() / 2, L'\0');
    std::memcpy(text.data(), data.data(), data.size());
    if (text.back() != L'\0') {
        return std::nullopt;
    }
    text.pop_back();
    if (text.find_first_of(std::wstring_view(L"\0\r\n", 3)) != std::wstring::npos) {
        return std::nullopt;
    }
    return text;
}

// Example: bytes 0A FF with "," give "0a,ff". The buffer of 4 fits two digits and the terminator,
// and "..." is added only when data was cut at limit.
std::wstring HexBytes(const std::vector<BYTE>& data, const wchar_t* separator, std::size_t limit) {
    std::wstring out;
    wchar_t digits[4];
    for (std::size_t i = 0; i < data.size() && i < limit; ++i) {
        std::swprintf(digits, 4, L"%02x", data[i]);
        out += (i ? separator : L"") + std::wstring(digits);
    }
    return data.size() > limit ? out + L"..." : out;
}

std::wstring RegFileValue(const std::wstring& name, const RegistryValue& value) {
    // An empty name is the key's default value, which a .reg file writes as @.
    std::wstring line = name.empty() ? L"@=" : L"\"" + Escaped(name) + L"\"=";
    if (value.type == REG_SZ) {
        if (auto text = PlainString(value.data)) {
            return line + L"\"" + Escaped(*text) + L"\"";
        }
    }
    // A DWORD whose data is not exactly 4 bytes is not written as dword: and falls through to
    // hex(4).
    if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD number = 0;
        std::memcpy(&number, value.data.data(), 4);
        wchar_t digits[16];
        std::swprintf(digits, 16, L"dword:%08lx", static_cast<unsigned long>(number));
        return line + digits;
    }
    wchar_t kind[16];
    // REG_BINARY is written as "hex:". Any other type carries its number, such as hex(2): for
    // REG_EXPAND_SZ or hex(7): for REG_MULTI_SZ, and so does a REG_SZ that PlainString refused.
    // The limit equals the size, so backup data is never cut.
    std::swprintf(kind, 16, value.type == REG_BINARY ? L"hex:" : L"hex(%lx):", static_cast<unsigned long>(value.type));
    return line + kind + HexBytes(value.data, L",", value.data.size());
}

// A label for the registry tab only; types not listed show as REG_UNKNOWN.
const wchar_t* TypeName(DWORD type) {
    switch (type) {
    case REG_SZ:
        return L"REG_SZ";
    case REG_EXPAND_SZ:
        return L"REG_EXPAND_SZ";
    case REG_MULTI_SZ:
        return L"REG_MULTI_SZ";
    case REG_DWORD:
        return L"REG_DWORD";
    case REG_QWORD:
        return L"REG_QWORD";
    case REG_BINARY:
        return L"REG_BINARY";
    case REG_NONE:
        return L"REG_NONE";
    default:
        return L"REG_UNKNOWN";
    }
}

// For display only. Example: a REG_MULTI_SZ holding "a", zero, "b", zero, zero loses its trailing
// zeros and shows "a b". String data of odd length falls through to hex.
std::wstring DataText(const RegistryValue& value) {
    if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ) &&
        value.data.size() % 2 == 0) {
        std::wstring text(value.data.size() / 2, L'\0');
        std::memcpy(text.data(), value.data.data(), value.data.size());
        while (!text.empty() && text.back() == L'\0') {
            text.pop_back();
        }
        std::replace(text.begin(), text.end(), L'\0', L' ');
        return text;
    }
    if ((value.type == REG_DWORD && value.data.size() == 4) || (value.type == REG_QWORD && value.data.size() == 8)) {
        unsigned long long number = 0;
        std::memcpy(&number, value.data.data(), value.data.size());
        wchar_t digits[48];
        // The width is twice the byte count, so 42 as a DWORD shows "0x0000002a (42)" and a QWORD
        // shows 16 digits.
        std::swprintf(digits, 48, L"0x%0*llx (%llu)", static_cast<int>(value.data.size() * 2), number, number);
        return digits;
    }
    // Any other data shows at most its first 64 bytes, space-separated, with "..." after.
    return HexBytes(value.data, L" ", 64);
}

// A value of an open key, its data read whole (asked again while it grows meanwhile).
std::optional<RegistryValue> QueryValue(HKEY key, const std::wstring& name) {
    // The first call passes no buffer and learns the size. Example: size 12 comes back and is more
    // than the empty buffer, so the second round reads 12 bytes and returns them. If the value
    // grows in between, ERROR_MORE_DATA gives the new size and the loop tries again; after 4
    // rounds it gives up. An empty value returns at once with no data.
    RegistryValue value;
    DWORD size = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        value.data.resize(size);
        LONG got = RegQueryValueExW(key, name.c_str(), nullptr, &value.type,
                                    value.data.empty() ? nullptr : value.data.data(), &size);
        if (got == ERROR_SUCCESS && size <= value.data.size()) {
            value.data.resize(size);
            return value;
        }
        if (got != ERROR_SUCCESS && got != ERROR_MORE_DATA) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// One key's share of the record: values holds each recorded name once, compared with TextEquals.
struct KeyGroup {
    std::wstring key;
    bool recorded = false; // the key itself is a record line
    std::vector<std::wstring> values;
};

// A key with all its values and, depth first, all its subkeys, as Registry Editor writes them; a link below
// is neither written nor entered.
void ExportTree(HKEY key, const std::wstring& path, std::wstring& text) {
    // The buffer fits the longest value name of 16383 characters and its terminator. length is
    // reset before each call because the call overwrites it.
    text += L"[" + path + L"]\r\n";
    std::vector<wchar_t> name(16384);
    for (DWORD i = 0;; ++i) {
        DWORD length = static_cast<DWORD>(name.size());
        // Enumeration stops at the first non-success, whether ERROR_NO_MORE_ITEMS or a real error.
        // A value that cannot be queried is left out of the file.
        if (RegEnumValueW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        const std::wstring value(name.data(), length);
        if (auto data = QueryValue(key, value)) {
            text += RegFileValue(value, *data) + L"\r\n";
        }
    }
    text += L"\r\n";
    // Subkey names are gathered first and opened afterwards, so recursion does not interleave with
    // this key's enumeration.
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD length = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        subkeys.emplace_back(name.data(), length);
    }
    for (const auto& subkey : subkeys) {
        HKEY opened = nullptr;
        // REG_OPTION_OPEN_LINK opens a symbolic link as itself, so IsLinkKey can spot it and the
        // tree never follows it elsewhere. KEY_WOW64_64KEY reads the 64-bit view.
        if (RegOpenKeyExW(key, subkey.c_str(), REG_OPTION_OPEN_LINK, KEY_READ | KEY_WOW64_64KEY, &opened) !=
            ERROR_SUCCESS) {
            continue;
        }
        OpenedKey child(opened);
        if (!IsLinkKey(child.get())) {
            ExportTree(child.get(), path + L"\\" + subkey, text);
        }
    }
}

// Empty for a missing value, a type other than REG_SZ or REG_EXPAND_SZ, or odd-sized data. The
// text is cut at its first zero.
std::wstring StringData(const std::optional<RegistryValue>& value) {
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ) || value->data.size() % 2 != 0) {
        return {};
    }
    std::wstring text(value->data.size() / 2, L'\0');
    std::memcpy(text.data(), value->data.data(), value->data.size());
    text.resize(std::wcslen(text.c_str()));
    return text;
}

// Only the last path part is checked, so a dot in a folder name does not count.
bool HasExtension(const std::wstring& path) {
    return FileNamePart(path).find(L'.') != std::wstring::npos;
}

} // namespace

// Nothing when the recorded key cannot be opened now or the value is not in it.
std::optional<RegistryValue> ReadRegistryValue(const RegistryEntry& entry) {
    KeyOpening opening = OpenRecordedKey(entry.key, KEY_QUERY_VALUE);
    return opening.key ? QueryValue(opening.key.get(), entry.value) : std::nullopt;
}
// Tried in order: a user line, a settings line, then a registry line; anything else is shown as it
// is.
std::wstring DescribeRegistryLine(const std::wstring& line) {
    if (auto sid = ParseUserLine(line)) {
        return texts::RegistryUserLine + *sid;
    }
    if (auto setting = DescribeSettingLine(line)) {
        return *setting;
    }
    auto entry = ParseRegistryLine(line);
    if (!entry) {
        return line;
    }
    if (!entry->isValue) {
        // The gone note follows any failure to open the key, not only a missing key.
        return entry->key +
               (OpenRecordedKey(entry->key, KEY_QUERY_VALUE).key ? L"" : L"  " + std::wstring(texts::RegistryGone));
    }
    std::wstring text = entry->key + L"  " + (entry->value.empty() ? texts::RegistryDefaultValue : entry->value);
    auto value = ReadRegistryValue(*entry);
    if (!value) {
        return text + L"  " + texts::RegistryGone;
    }
    return text + L"  " + TypeName(value->type) + L"  " + DataText(*value);
}

std::string RegistryBackupText(const std::vector<RegistryEntry>& entries,
                               const std::vector<RecordedService>& services) {
    // Keys inside a recorded service are covered by the service's full tree written at the end.
    auto inService = [&](const std::wstring& key) {
        return std::any_of(services.begin(), services.end(),
                           [&](const RecordedService& service) { return IsKeyWithin(key, service.key); });
    };
    // Keys that differ only in case fall into one group. Since "A\\B" sorts before "A\\B\\C", each
    // parent block comes before its subkeys' blocks.
    std::map<std::wstring, KeyGroup> groups; // by the key without case: parents come before their keys
    for (const auto& entry : entries) {
        if (inService(entry.key) || IsSystemsOwnKey(entry.key)) {
            continue; // written whole below; or never deleted
        }
        KeyGroup& group = groups[ToUpper(entry.key)];
        group.key = entry.key;
        if (entry.isValue) {
            if (std::any_of(group.values.begin(), group.values.end(),
                            [&](const std::wstring& name) { return TextEquals(name, entry.value); })) {
                // The same value named twice, by the same or another case, is written once.
                continue; // a changed value that is also a recorded one
            }
            group.values.push_back(entry.value);
        } else {
            group.recorded = true;
        }
    }
    std::wstring text;
    for (const auto& [upper, group] : groups) {
        // A key that cannot be opened now adds no block.
        KeyOpening opening = OpenRecordedKey(group.key, KEY_QUERY_VALUE);
        if (!opening.key) {
            continue;
        }
        std::wstring block = L"[" + group.key + L"]\r\n";
        // A block is kept when the key itself is recorded or at least one of its values could
        // still be read; a group holding only vanished values writes nothing.
        bool any = group.recorded;
        for (const auto& name : group.values) {
            if (auto value = QueryValue(opening.key.get(), name)) {
                block += RegFileValue(name, *value) + L"\r\n";
                any = true;
            }
        }
        if (any) {
            text += block + L"\r\n";
        }
    }
    for (const auto& service : services) {
        if (KeyOpening opening = OpenRecordedKey(service.key, KEY_READ); opening.key) {
            ExportTree(opening.key.get(), service.key, text);
        }
    }
    if (text.empty()) {
        return {};
    }
    // The byte-order mark and header open the file. The wide characters are copied as raw bytes, 2
    // per character on Windows, giving UTF-16LE.
    text = L"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n" + text;
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Example: a name "A:B" becomes "A_B YYYYMMDD-HHMMSS.reg" from local time. Two backups of one name
// in the same second get the same path.
std::wstring RegistryBackupPath(const std::wstring& dataFolder, const std::wstring& name) {
    std::wstring safe = name;
    for (auto& c : safe) {
        // Control characters below a space and the characters a Windows file name cannot hold
        // become "_".
        if (c < L' ' || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) {
            c = L'_';
        }
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L" %04u%02u%02u-%02u%02u%02u.reg", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                  now.wSecond);
    return dataFolder + L"\\" + safe + stamp;
}

// Only key lines directly below the services key that open now; value lines and deeper keys are
// skipped.
std::vector<RecordedService> RecordedServices(const std::vector<RegistryEntry>& entries) {
    std::vector<RecordedService> services;
    for (const auto& entry : entries) {
        const std::wstring name = entry.isValue ? std::wstring() : ServiceName(entry.key);
        KeyOpening opening;
        if (name.empty() || !(opening = OpenRecordedKey(entry.key, KEY_QUERY_VALUE)).key) {
            continue;
        }
        RecordedService service;
        service.name = name;
        service.key = entry.key;
        service.displayName = StringData(QueryValue(opening.key.get(), L"DisplayName"));
        if (service.displayName.empty()) {
            service.displayName = name;
        }
        service.imagePath = StringData(QueryValue(opening.key.get(), L"ImagePath"));
        // Type is taken only when it is exactly 4 bytes; otherwise it stays 0, so the driver
        // fallback below never applies.
        if (auto type = QueryValue(opening.key.get(), L"Type"); type && type->data.size() == 4) {
            std::memcpy(&service.type, type->data.data(), 4);
        }
        services.push_back(std::move(service));
    }
    return services;
}

std::vector<std::wstring> ImagePathCandidates(const std::wstring& imagePath, const std::wstring& windowsFolder) {
    std::wstring text = imagePath;
    // Leading and trailing blanks go. An all-blank text becomes empty because npos is clamped to
    // the size in each erase.
    text.erase(0, std::min(text.find_first_not_of(L' '), text.size()));
    text.erase(std::min(text.find_last_not_of(L' ') + 1, text.size()));
    std::vector<std::wstring> raw;
    if (FirstChar(text) == L'"') {
        // A quoted path ends at the next quote. With no closing quote, the count wraps and the
        // rest of the text is taken.
        raw.push_back(text.substr(1, text.find(L'"', 1) - 1));
    } else {
        // Example: "C:\\Program Files\\A\\s.exe -k x" gives "C:\\Program", "C:\\Program
        // Files\\A\\s.exe", "...s.exe -k", then the whole text, in that order.
        for (std::size_t blank = text.find(L' '); blank != std::wstring::npos; blank = text.find(L' ', blank + 1)) {
            raw.push_back(text.substr(0, blank));
        }
        raw.push_back(text);
    }
    std::vector<std::wstring> candidates;
    for (auto& path : raw) {
        path = ExpandedVariables(path);
        if (path.starts_with(L"\\??\\") || path.starts_with(L"\\\\?\\")) {
            path.erase(0, 4);
        } else if (TextBeginsWith(path, L"\\SystemRoot\\")) {
            // 12 is the length of "\\SystemRoot\\", so "\\SystemRoot\\System32\\x.sys" becomes the
            // Windows folder joined with "System32\\x.sys".
            path = JoinPath(windowsFolder, std::wstring_view(path).substr(12));
        } else if (FirstChar(path) == L'\\' && !path.starts_with(L"\\\\")) {
            // A rooted path without a drive, but not a UNC path, takes the drive root of the
            // Windows folder.
            path = JoinPath(DriveRoot(windowsFolder), std::wstring_view(path).substr(1));
        } else if (DriveRoot(path).empty()) {
            path = JoinPath(windowsFolder, path);
        }
        // Anything that still is not a full file path after mapping is dropped.
        if (!path.empty() && IsFullFilePath(path)) {
            candidates.push_back(path);
        }
    }
    return candidates;
}

std::wstring RecordedServiceProgram(const RecordedService& service, const std::wstring& windowsFolder,
                                    const std::function<bool(const std::wstring&)>& isRecorded) {
    std::vector<std::wstring> candidates = ImagePathCandidates(service.imagePath, windowsFolder);
    // Only a kernel or file-system driver with no ImagePath gets the default drivers location.
    if (service.imagePath.empty() && (service.type & (SERVICE_KERNEL_DRIVER | SERVICE_FILE_SYSTEM_DRIVER)) != 0) {
        candidates.push_back(windowsFolder + L"\\System32\\drivers\\" + service.name + L".sys");
    }
    for (const auto& candidate : candidates) {
        // As the system runs it: a name without an extension is tried as it is, then as an .exe.
        for (const std::wstring& file : {candidate, HasExtension(candidate) ? std::wstring() : candidate + L".exe"}) {
            if (file.empty()) {
                continue;
            }
            // A recorded file is matched both as written and in its LongForm.
            if (isRecorded(file) || isRecorded(LongForm(file))) {
                return file;
            }
            if (FileExists(file)) {
                // The first existing candidate is the one the system would start, so a later
                // recorded candidate no longer counts.
                return {}; // the system runs this file, which is not the record's
            }
        }
    }
    return {};
}

// True for a listed key and anything IsKeyWithin places within it.
bool IsSystemsOwnKey(const std::wstring& key) {
    return std::any_of(std::begin(kSystemsOwnKeys), std::end(kSystemsOwnKeys),
                       [&](const wchar_t* own) { return IsKeyWithin(key, own); });
}

// The size check excludes a watched key itself.
bool IsDeletableKey(const std::wstring& key) {
    bool below = std::any_of(WatchedKeys().begin(), WatchedKeys().end(), [&](const WatchedKey& watched) {
        const std::wstring top = WatchedPath(watched);
        return key.size() > top.size() && IsKeyWithin(key, top);
    });
    // Shared keys are matched exactly: HKLM\\SOFTWARE\\Microsoft itself cannot go, but a key below
    // it may.
    return below && std::none_of(std::begin(kSharedKeys), std::end(kSharedKeys),
                                 [&](const wchar_t* shared) { return TextEquals(key, shared); });
}

RegistryRemoval RemoveRegistryEntries(const std::vector<RegistryEntry>& entries,
                                      const std::vector<RecordedService>& services,
                                      const std::vector<std::wstring>& kept) {
    RegistryRemoval removal;
    // A service the manager could not remove keeps its key and everything of it in the record untouched:
    // nothing is deleted under a service that may run.
    std::vector<std::wstring> keptServices = kept;
    // Services go first, before any of their values or keys are touched.
    for (const auto& service : services) {
        switch (RemoveService(service.name)) {
        case ServiceRemoval::NotAService:
            break;
        case ServiceRemoval::Removed:
            // Removed counts only once the key has really disappeared; a service still marked for
            // deletion keeps its key and is not counted.
            if (!OpenRecordedKey(service.key, KEY_QUERY_VALUE).key) {
                ++removal.removed;
            }
            break;
        case ServiceRemoval::Failed:
            keptServices.push_back(service.key);
            break;
        }
    }
    auto underKeptService = [&](const std::wstring& key) {
        return std::any_of(keptServices.begin(), keptServices.end(),
                           [&](const std::wstring& service) { return IsKeyWithin(key, service); });
    };
    std::vector<std::wstring> keys;
    for (const auto& entry : entries) {
        if (IsSystemsOwnKey(entry.key) || IsSystemsOwnVariable(entry)) {
            ++removal.leftBehind; // the system's: never deleted, whatever the record says
            continue;
        }
        if (!entry.isValue) {
            keys.push_back(entry.key);
            continue;
        }
        KeyOpening opening = OpenRecordedKey(entry.key, KEY_SET_VALUE);
        // A key that no longer exists has nothing to delete, and its values count neither way.
        if (opening.error == ERROR_FILE_NOT_FOUND) {
            continue;
        }
        if (!opening.key || underKeptService(entry.key)) {
            ++removal.leftBehind;
            continue;
        }
        LONG deleted = RegDeleteValueW(opening.key.get(), entry.value.c_str());
        if (deleted == ERROR_SUCCESS) {
            ++removal.removed;
        } else if (deleted != ERROR_FILE_NOT_FOUND) {
            ++removal.leftBehind;
        }
    }
    // More backslashes sort first, so "A\\B\\C" is tried before "A\\B", and the parent's subkey
    // count can reach zero by its turn. The stable sort keeps record order among keys of equal
    // depth.
    std::stable_sort(keys.begin(), keys.end(), [](const std::wstring& a, const std::wstring& b) {
        return CountBackslashes(a) > CountBackslashes(b);
    });
    for (const auto& key : keys) {
        KeyOpening opening = OpenRecordedKey(key, DELETE);
        if (opening.error == ERROR_FILE_NOT_FOUND) {
            continue;
        }
        // Opened with DELETE access, which DeleteOpenedKey needs.
        if (!opening.key || !IsDeletableKey(key) || underKeptService(key)) {
            ++removal.leftBehind;
            continue;
        }
        DWORD subkeys = 0, values = 0;
        if (RegQueryInfoKeyW(opening.key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            ++removal.leftBehind;
        } else if (subkeys == 0 && values == 0) {
            // Only an empty key goes: what another program put into it since keeps it.
            if (DeleteOpenedKey(opening.key.get())) {
                ++removal.removed;
            } else {
                ++removal.leftBehind;
            }
        }
    }
    return removal;
}

} // namespace ruvex
