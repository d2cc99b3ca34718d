// The uninstall run of page 7: removes what the Uninstall section of the installed SETUP.INF names (through
// the gate of UninstallGate.h, putting the user's replaced files back), the registry keys and values the
// definition lists and the uninstall entry, deletes SETUP.INF, and leaves the removal of SETUP.EXE and its
// folder to the next start (RunOnce). It runs only in the folder where the uninstall list places the software.
#pragma once

#include "setup/runs/SetupHost.h"
#include "setup/runs/SetupInf.h"

#include <string>
#include <vector>

namespace setup {

struct UninstallJob {
    const SetupInf* inf = nullptr;          // SourceFolder\SETUP.INF, the installed copy
    std::wstring sourceFolder;              // the installation folder the program runs from
    std::wstring setupFolder;               // the expanded SetupFolder value, for "<Setup Folder>"
    std::vector<std::wstring> sectionNames; // as read at start-up
    bool windows95Family = false;           // Command.com instead of Cmd.exe
};

enum class UninstallOutcome {
    Completed,     // the run went to its end (failures counts what it reported as left behind)
    RunOnceFailed, // the self-removal could not be left for the next start: the run stopped there
    NotInstalled,  // this folder is not where the uninstall list places the software: nothing was removed
};

struct UninstallResult {
    UninstallOutcome outcome = UninstallOutcome::Completed;
    int failures = 0;       // files, keys and SETUP.INF reported as not removed
    bool keyFailed = false; // a registry key could not be deleted: the wizard slides its window out
};

[[nodiscard]] UninstallResult RunUninstall(const UninstallJob& job, SetupHost& host);

struct SelfRemoval {
    std::wstring deleteProgram; // Uninstall_1
    std::wstring removeFolder;  // Uninstall_2
};
// The two commands that remove SETUP.EXE and then its folder. Uninstall_2 deletes the program too,
// so the folder goes whichever value the system runs first (Wine runs RunOnce last value first).
[[nodiscard]] SelfRemoval SelfRemovalCommands(const std::wstring& sourceFolder, bool windows95Family);

// The path in quotes as cmd reads it back unchanged (also its % signs).
[[nodiscard]] std::wstring CmdQuoted(const std::wstring& path);

// True on the Windows 95 family (platform id VER_PLATFORM_WIN32_WINDOWS).
[[nodiscard]] bool IsWindows95Family();

} // namespace setup
