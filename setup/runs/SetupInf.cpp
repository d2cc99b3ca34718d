/*
 * Reads and writes SETUP.INF through the private-profile calls, growing the buffer until each
 * answer fits. The list reads (key names, section names) come back as one buffer of
 * null-terminated names and are split into vectors. RootKeyFromName turns a definition's root key
 * text into a handle.
 */
#include "setup/runs/SetupInf.h"

namespace setup {

namespace {

// The private-profile calls truncate silently; they return size - 1 (size - 2 for lists) when the
// buffer was too small, so grow until the answer fits.
template <typename Call> std::vector<wchar_t> ReadGrowing(Call call, DWORD slack) {
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        DWORD n = call(buffer.data(), static_cast<DWORD>(buffer.size()));
        // Slack 1 suits a string read and 2 a list: with 1024 wchars, a string that returns 1023
        // may be truncated, so the buffer grows to 4096. Past 16M wchars, whatever was read is
        // returned.
        if (n + slack < buffer.size() || buffer.size() >= (1u << 24)) {
            // The two zeros after n end the last name and the list, so SplitNullList stops even
            // when n is 0.
            buffer.resize(n + 2, L'\0');
            return buffer;
        }
        buffer.assign(buffer.size() * 4, L'\0');
    }
}

std::vector<std::wstring> SplitNullList(const std::vector<wchar_t>& buffer) {
    std::vector<std::wstring> names;
    const wchar_t* p = buffer.data();
    // An empty name marks the end of the list.
    while (*p) {
        std::wstring name(p);
        p += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace

std::wstring SetupInf::Value(const std::wstring& section, const std::wstring& key) const {
    return Read(section, key, section + L" - " + key + L" Error");
}

std::wstring SetupInf::Read(const std::wstring& section, const std::wstring& key, const std::wstring& fallback) const {
    auto buffer = ReadGrowing(
        [&](wchar_t* out, DWORD size) {
            return GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), out, size, path_.c_str());
        },
        1);
    // The string stops at the first zero, so the growth padding is dropped.
    return std::wstring(buffer.data());
}

bool SetupInf::Write(const std::wstring& section, const std::wstring& key, const std::wstring& value) const {
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path_.c_str()) != FALSE;
}

bool SetupInf::DeleteSection(const std::wstring& section) const {
    // The profile calls report success when the section or the file was never there.
    return WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, path_.c_str()) != FALSE;
}

std::vector<std::wstring> SetupInf::Keys(const std::wstring& section) const {
    return SplitNullList(ReadGrowing(
        [&](wchar_t* out, DWORD size) {
            return GetPrivateProfileStringW(section.c_str(), nullptr, L"", out, size, path_.c_str());
        },
        2));
}

std::vector<std::wstring> SetupInf::Sections() const {
    return SplitNullList(ReadGrowing(
        [&](wchar_t* out, DWORD size) { return GetPrivateProfileSectionNamesW(out, size, path_.c_str()); }, 2));
}

HKEY RootKeyFromName(const std::wstring& name) {
    static const struct {
        const wchar_t* name;
        HKEY key;
    } roots[] = {
        {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {L"HKEY_USERS", HKEY_USERS},
        {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
        {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
        {L"HKEY_DYN_DATA", HKEY_DYN_DATA},
    };
    for (const auto& root : roots) {
        if (name == root.name) {
            return root.key;
        }
    }
    // Any other text, including an empty or misspelt name, falls back here.
    return HKEY_CURRENT_USER;
}

} // namespace setup
