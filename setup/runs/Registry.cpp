#include "setup/runs/Registry.h"

#include "base/handles.h"
#include "base/text.h"

#include <algorithm>
#include <initializer_list>

namespace setup {

namespace {

// Definition files may write keys from the root ("\Software\..."); the registry calls want them relative.
std::wstring Relative(const std::wstring& key) {
    std::size_t start = key.find_first_not_of(L'\\');
    return start == std::wstring::npos ? std::wstring() : key.substr(start);
}

bool WriteValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const BYTE* data,
                DWORD size) {
    ruvex::RegKey opened;
    if (RegCreateKeyExW(root, Relative(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, opened.put(), nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    return RegSetValueExW(opened.get(), name.c_str(), 0, type, data, size) == ERROR_SUCCESS;
}

} // namespace

bool WriteRegistryString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    return WriteValue(root, key, name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                      static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

bool WriteRegistryDword(HKEY root, const std::wstring& key, const std::wstring& name, DWORD value) {
    return WriteValue(root, key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

SavedValue SaveRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    SavedValue saved;
    ruvex::RegKey opened;
    DWORD size = 0;
    if (RegOpenKeyExW(root, Relative(key).c_str(), 0, KEY_QUERY_VALUE, opened.put()) != ERROR_SUCCESS ||
        RegQueryValueExW(opened.get(), name.c_str(), nullptr, &saved.type, nullptr, &size) != ERROR_SUCCESS) {
        return saved;
    }
    saved.data.resize(size);
    saved.existed =
        RegQueryValueExW(opened.get(), name.c_str(), nullptr, &saved.type, saved.data.data(), &size) == ERROR_SUCCESS;
    saved.data.resize(size);
    return saved;
}

bool RestoreRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name, const SavedValue& saved) {
    if (saved.existed) {
        return WriteValue(root, key, name, saved.type, saved.data.data(), static_cast<DWORD>(saved.data.size()));
    }
    ruvex::RegKey opened;
    LONG status = RegOpenKeyExW(root, Relative(key).c_str(), 0, KEY_SET_VALUE, opened.put());
    if (status == ERROR_SUCCESS) {
        status = RegDeleteValueW(opened.get(), name.c_str());
    }
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

std::vector<std::wstring> MissingRegistryKeys(HKEY root, const std::wstring& key) {
    std::vector<std::wstring> missing;
    std::wstring path = Relative(key);
    while (!path.empty()) {
        ruvex::RegKey opened;
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, opened.put()) == ERROR_SUCCESS) {
            break;
        }
        missing.insert(missing.begin(), path);
        std::size_t at = path.find_last_of(L'\\');
        path = at == std::wstring::npos ? std::wstring() : path.substr(0, at);
    }
    return missing;
}

bool DeleteLeafRegistryKey(HKEY root, const std::wstring& key) {
    std::wstring relative = Relative(key);
    return !relative.empty() && RegDeleteKeyW(root, relative.c_str()) == ERROR_SUCCESS;
}

bool DeleteRegistryKey(HKEY root, const std::wstring& key) {
    std::wstring relative = Relative(key);
    // An empty path would name the root itself: never clear a whole root key.
    return !relative.empty() && RegDeleteTreeW(root, relative.c_str()) == ERROR_SUCCESS;
}

bool DeleteRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    ruvex::RegKey opened;
    if (RegOpenKeyExW(root, Relative(key).c_str(), 0, KEY_SET_VALUE, opened.put()) != ERROR_SUCCESS) {
        return false;
    }
    return RegDeleteValueW(opened.get(), name.c_str()) == ERROR_SUCCESS;
}

namespace {

bool IsOneOf(const std::wstring& part, std::initializer_list<const wchar_t*> names) {
    return std::any_of(names.begin(), names.end(), [&](const wchar_t* name) { return ruvex::TextEquals(part, name); });
}

} // namespace

// Keys of a program live below Software\<maker> (or are its classes). Everything else is the system's or
// shared: a root, a user's hive, Software itself, the makers' keys that hold the system's settings down to
// the lists in them (Software\Microsoft\Windows\CurrentVersion\Uninstall, ...\Run, ...\App Paths), and the
// class keys that every program's classes live under.
bool IsSharedRegistryKey(HKEY root, const std::wstring& key) {
    std::vector<std::wstring> parts;
    std::wstring path = Relative(key);
    if (!path.empty() && path.back() == L'\\') {
        path.pop_back();
    }
    for (std::size_t from = 0; !path.empty();) {
        std::size_t at = path.find(L'\\', from);
        parts.push_back(path.substr(from, at == std::wstring::npos ? std::wstring::npos : at - from));
        if (at == std::wstring::npos) {
            break;
        }
        from = at + 1;
    }
    if (std::any_of(parts.begin(), parts.end(), [](const std::wstring& part) { return part.empty(); })) {
        return true; // "a\\b" is no key path the definition means
    }
    if (root == HKEY_USERS && !parts.empty()) {
        parts.erase(parts.begin()); // a user's hive is laid out as HKEY_CURRENT_USER
    }
    if (root == HKEY_CLASSES_ROOT) {
        parts.insert(parts.begin(), {L"Software", L"Classes"});
    }
    if (parts.empty() || !ruvex::TextEquals(parts[0], L"Software")) {
        return true;
    }
    std::size_t maker = parts.size() > 1 && ruvex::TextEquals(parts[1], L"WOW6432Node") ? 2 : 1;
    std::size_t below = parts.size() - maker; // the maker's key and what lies below it
    if (below == 0) {
        return true;
    }
    if (ruvex::TextEquals(parts[maker], L"Classes")) {
        return below == 1 ||
               (below == 2 && IsOneOf(parts[maker + 1], {L"CLSID", L"Interface", L"TypeLib", L"AppID", L"*",
                                                         L"Directory", L"Folder", L"Drive", L"AllFilesystemObjects",
                                                         L"Applications", L"SystemFileAssociations", L"MIME"}));
    }
    if (IsOneOf(parts[maker], {L"Microsoft", L"Policies", L"Clients", L"RegisteredApplications"})) {
        // Software\Microsoft\Windows\CurrentVersion\App Paths is shared, its Viewer.exe a program's own.
        return below < 5;
    }
    return false;
}

} // namespace setup
