/*
 * Removes the registry keys that the tests create and finds the SID of the user the tests run as.
 */
#include "support/TestKeys.h"

#include <sddl.h>

#include <vector>

namespace testsupport {

void DeleteTestKey(HKEY root, const std::wstring& key) {
    RegDeleteTreeW(root, key.c_str());
    // RegDeleteKeyW refuses a key that still has subkeys: another test's key keeps the parent.
    std::wstring parent = key;
    // For Software\P\T\A, once the tree is gone, Software\P\T and then Software\P are tried; the
    // loop stops at Software or at the first parent that cannot be deleted.
    for (std::size_t at = parent.rfind(L'\\'); at != std::wstring::npos; at = parent.rfind(L'\\')) {
        parent.resize(at);
        if (_wcsicmp(parent.c_str(), L"Software") == 0 || RegDeleteKeyW(root, parent.c_str()) != ERROR_SUCCESS) {
            break;
        }
    }
}

std::wstring CurrentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    // The first call only learns the buffer size; any failure along the way gives an empty SID.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    wchar_t* text = nullptr;
    std::wstring sid;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        sid = text;
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

} // namespace testsupport
