#include "setup/runs/UninstallRun.h"

#include "base/handles.h"
#include "base/path.h"
#include "base/text.h"
#include "resources/SetupTexts.h"
#include "setup/common/Folders.h"
#include "setup/common/ShellFolders.h"
#include "setup/runs/Placeholders.h"
#include "setup/runs/Registry.h"
#include "setup/runs/UninstallGate.h"

#include <utility>

namespace setup {

namespace {

// The extension with its dot, or empty (a dot in a folder name does not count).
std::wstring Extension(const std::wstring& path) {
    std::size_t dot = path.find_last_of(L'.');
    std::size_t separator = path.find_last_of(L"\\:");
    if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator)) {
        return {};
    }
    return path.substr(dot);
}

class Uninstaller {
public:
    Uninstaller(const UninstallJob& job, SetupHost& host) : job_(job), host_(host) {}

    UninstallResult Run() {
        std::wstring name = job_.inf->Value(L"AboutSoftware", L"Name");
        if (!IsInstalledHere(name)) {
            host_.Log(L"Installed", job_.sourceFolder, LogResult(false));
            host_.Warning(name + texts::kNotInstalledHere);
            return {UninstallOutcome::NotInstalled};
        }
        RemoveFiles();
        RemoveRegistryEntries();

        SelfRemoval commands = SelfRemovalCommands(job_.sourceFolder, job_.windows95Family);
        for (const auto& [value, command] :
             {std::pair{L"Uninstall_1", commands.deleteProgram}, std::pair{L"Uninstall_2", commands.removeFolder}}) {
            bool written = WriteRegistryString(HKEY_LOCAL_MACHINE, kRunOnceKey, value, command);
            host_.Log(L"RunOnce", value, LogResult(written));
            if (!written) {
                host_.Error(WithArgument(texts::kSettingFailed, value));
                result_.outcome = UninstallOutcome::RunOnceFailed;
                return result_;
            }
        }
        host_.Log(L"DeleteEntry", kUninstallKey + name,
                  LogResult(DeleteRegistryKey(HKEY_LOCAL_MACHINE, kUninstallKey + name)));

        std::wstring inf = job_.sourceFolder + L"\\SETUP.INF";
        // The profile calls may still hold the file; flush them before it goes.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, inf.c_str());
        bool deleted = DeleteFileW(inf.c_str()) != FALSE;
        host_.Log(L"Delete", inf, LogResult(deleted));
        if (!deleted) {
            Failed(job_.sourceFolder + texts::kInfCannotDelete);
        }
        // Fails while SETUP.EXE is still in it; the RunOnce commands remove it later.
        RemoveDirectoryW(job_.sourceFolder.c_str());
        return result_;
    }

private:
    // The uninstall entry that names this software places it in this folder. Started anywhere else (the
    // package's own folder, a copy), /r would delete whatever that folder's SETUP.INF names.
    bool IsInstalledHere(const std::wstring& name) const {
        if (name.empty()) {
            return false; // the path would be the whole uninstall list
        }
        std::optional<std::wstring> location =
            ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey + name, L"InstallLocation");
        return location && SameFile(*location, job_.sourceFolder);
    }

    void Failed(const std::wstring& text) {
        ++result_.failures;
        host_.Warning(text);
    }

    // The installation folder and the shell folders that the registry gives; a shell folder it does not
    // give is reported, and nothing of the record is deleted there.
    UninstallGate Gate() {
        std::vector<std::wstring> folders{job_.sourceFolder};
        for (auto which : {ShellFolder::Programs, ShellFolder::Startup, ShellFolder::Desktop, ShellFolder::SendTo}) {
            if (std::optional<std::wstring> folder = host_.ShellFolderPath(which)) {
                folders.push_back(*folder);
            } else if (!reportedFolder_) {
                reportedFolder_ = true;
                Failed(texts::kShellFolderMissing);
            }
        }
        return UninstallGate(std::move(folders));
    }

    void RemoveFiles() {
        const UninstallGate gate = Gate();
        const std::wstring kept = job_.sourceFolder + L"\\" + kKeptFolderName;
        for (const auto& key : job_.inf->Keys(kUninstallSection)) {
            std::wstring path = job_.inf->Value(kUninstallSection, key);
            std::wstring extension = Extension(path);
            if (ruvex::ToLower(extension) == L".hlp") {
                // The help index the system builds beside a help file.
                (void)gate.Delete(path.substr(0, path.size() - extension.size()) + L".gid");
            }
            std::wstring copy = job_.inf->Read(kReplacedSection, key, L"");
            if (!copy.empty() && IsInside(copy, kept)) {
                PutBack(gate, path, copy);
                continue;
            }
            Removal removal = gate.Delete(path);
            host_.Log(L"Delete", path,
                      removal == Removal::Outside ? L"Shared" : LogResult(removal == Removal::Deleted));
            if (removal == Removal::Gone || removal == Removal::Refused) {
                Failed(path + texts::kCannotDelete);
            }
            // One level only: an emptied program group goes with its last shortcut, while the
            // installation folder still holds SETUP.EXE (and is no folder below itself).
            gate.RemoveEmptyFolder(ruvex::FolderPart(path));
        }
        gate.RemoveEmptyFolder(kept);
    }

    // The user's file that the installation replaced gets its content back instead of being deleted. Without
    // the copy, the installed file stays: deleting it would leave the user with nothing.
    void PutBack(const UninstallGate& gate, const std::wstring& path, const std::wstring& copy) {
        bool restored = gate.Admits(copy) && GetFileAttributesW(copy.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (restored) {
            Removal removal = gate.Delete(path);
            restored = (removal == Removal::Deleted || removal == Removal::Gone) &&
                       MoveFileExW(copy.c_str(), path.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH);
        }
        host_.Log(L"Restore", path, LogResult(restored));
        if (!restored) {
            Failed(path + texts::kCannotDelete);
        }
    }

    void RemoveRegistryEntries() {
        auto expand = [&](const std::wstring& value) -> std::optional<std::wstring> {
            std::optional<std::wstring> programFiles = host_.ProgramFilesDir();
            if (!programFiles) {
                return std::nullopt;
            }
            return ExpandPlaceholders(value, *programFiles, job_.setupFolder);
        };
        for (const auto& section : job_.sectionNames) {
            if (!IsKind(section, kKindRegistryDeleteKey)) {
                continue;
            }
            std::optional<std::wstring> key = expand(job_.inf->Value(section, L"DeleteKey"));
            if (!key) {
                Failed(texts::kShellFolderMissing);
                continue;
            }
            HKEY root = RootKeyFromName(job_.inf->Value(section, L"RootKey"));
            // A definition may name any key: never a root or a key that the system and other software share.
            bool deleted = !IsSharedRegistryKey(root, *key) && DeleteRegistryKey(root, *key);
            host_.Log(L"DeleteKey", *key, LogResult(deleted));
            if (!deleted) {
                Failed(*key + texts::kCannotDeleteKey);
                result_.keyFailed = true;
            }
        }
        for (const auto& section : job_.sectionNames) {
            if (IsKind(section, kKindRegistryDeleteValue)) {
                std::optional<std::wstring> key = expand(job_.inf->Value(section, L"OpenKey"));
                std::optional<std::wstring> name = expand(job_.inf->Value(section, L"Name"));
                if (!key || !name) {
                    Failed(texts::kShellFolderMissing);
                    continue;
                }
                // Failures are no fault: the value may never have been written.
                host_.Log(
                    L"DeleteValue", *key + L"\\" + *name,
                    LogResult(DeleteRegistryValue(RootKeyFromName(job_.inf->Value(section, L"RootKey")), *key, *name)));
            }
        }
    }

    const UninstallJob& job_;
    SetupHost& host_;
    UninstallResult result_;
    bool reportedFolder_ = false;
};

// The 8.3 form, as the commands have always named the files; the long path where there is none.
std::wstring CommandPath(const std::wstring& path) {
    std::wstring shortPath(32768, L'\0');
    DWORD n = GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    shortPath.resize(n < shortPath.size() ? n : 0);
    return CmdQuoted(shortPath.empty() ? path : shortPath);
}

} // namespace

// An 8.3 name may hold & ^ ( ) too (C:\A&B is its own 8.3 form): unquoted, "Del C:\A&B\SETUP.EXE" runs
// "Del C:\A". Inside quotes cmd takes every character as it stands but one: it still expands %NAME%.
// Each % is followed by an empty pair of quotes, which closes and reopens the quoted text (cmd drops
// both) and starts a name that no variable has.
std::wstring CmdQuoted(const std::wstring& path) {
    std::wstring quoted = L"\"";
    for (wchar_t c : path) {
        quoted += c;
        if (c == L'%') {
            quoted += L"\"\"";
        }
    }
    return quoted + L"\"";
}

SelfRemoval SelfRemovalCommands(const std::wstring& sourceFolder, bool windows95Family) {
    std::wstring shell = windows95Family ? L"Command.com /C " : L"Cmd.exe /C ";
    std::wstring program = L"Del " + CommandPath(sourceFolder + L"\\SETUP.EXE");
    return {shell + program, shell + program + L" & Rd " + CommandPath(sourceFolder)};
}

bool IsWindows95Family() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    bool known = GetVersionExW(&info) != FALSE;
#pragma GCC diagnostic pop
    return known && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

UninstallResult RunUninstall(const UninstallJob& job, SetupHost& host) {
    return Uninstaller(job, host).Run();
}

} // namespace setup
