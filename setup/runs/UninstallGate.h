// What the setup program's uninstall may delete: only what its installation recorded, inside the
// installation folder or one of the four shell folders, named by a plain full path, never through a link,
// and deleted by a handle whose final path is the recorded one (the rules of base/pathrules.h, which Ruvex's
// deletion gate follows too).
#pragma once

#include <string>
#include <vector>

namespace setup {

// The folder of the installation folder where the user's files that the package replaced are kept.
inline constexpr const wchar_t* kKeptFolderName = L"SETUP.OLD";

// Whether path lies below folder (not the folder itself; "C:\App2\a.txt" is not inside "C:\App"), as text
// without regard to case.
[[nodiscard]] bool IsInside(const std::wstring& path, const std::wstring& folder);

enum class Removal {
    Deleted,
    Gone,    // not there
    Outside, // outside every folder the uninstall may touch (a shared file elsewhere): left alone
    Refused, // no plain full path, a link on the way, another file behind the name, or the deletion failed
};

class UninstallGate {
public:
    // The folders below which files may go (those that could not be read are left out).
    explicit UninstallGate(std::vector<std::wstring> folders) : folders_(std::move(folders)) {}

    [[nodiscard]] Removal Delete(const std::wstring& path) const;
    // Removes the folder when it is empty and lies below one of the folders, and is none of them nor holds one;
    // false otherwise.
    bool RemoveEmptyFolder(const std::wstring& folder) const;
    // Whether the path passes the rules short of deletion: plain, inside, no link on the way.
    [[nodiscard]] bool Admits(const std::wstring& path) const;

private:
    [[nodiscard]] bool InsideAFolder(const std::wstring& path) const;
    std::vector<std::wstring> folders_;
};

} // namespace setup
