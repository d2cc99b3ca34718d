#include "setup/main/SilentRun.h"

#include "base/codec.h"
#include "base/handles.h"
#include "base/safefile.h"
#include "setup/common/Folders.h"
#include "setup/common/Paths.h"
#include "setup/runs/InstallRun.h"
#include "setup/runs/Placeholders.h"
#include "setup/runs/SetupHost.h"
#include "setup/runs/UninstallRun.h"

namespace setup {

namespace {

std::wstring TempLog() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    return std::wstring(temp) + L"SETUP.LOG";
}

// The host of a run that nobody watches: what a box would say goes to the log.
class SilentHost : public SetupHost {
public:
    explicit SilentHost(std::wstring definition) : definition_(std::move(definition)) {}
    // The log never replaces the definition it reports on (/log=SETUP.INF), however the path spells it.
    bool Open(const std::wstring& path) {
        if (SameFile(path, definition_)) {
            return false;
        }
        log_.reset(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        return log_.valid();
    }
    std::optional<std::wstring> ProgramFilesDir() override { return Logged(GetProgramFilesDir(), L"ProgramFilesDir"); }
    std::optional<std::wstring> ShellFolderPath(ShellFolder which) override {
        static const wchar_t* const names[] = {L"Programs", L"Startup", L"Desktop", L"SendTo"};
        return Logged(GetShellFolder(which), names[static_cast<int>(which)]);
    }
    void Warning(const std::wstring& text) override { Fault(L"Warning", text); }
    void Error(const std::wstring& text) override { Fault(L"Error", text); }
    void Log(const std::wstring& step, const std::wstring& object, const std::wstring& result) override {
        std::string line = ruvex::WideToAnsi(step + L"\t" + object + L"\t" + result) + "\r\n";
        DWORD written = 0;
        WriteFile(log_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    int End(int code) {
        Log(L"Exit", L"", std::to_wstring(code));
        return code;
    }

private:
    void Fault(const wchar_t* kind, std::wstring text) {
        for (std::size_t at; (at = text.find(L"\r\n")) != std::wstring::npos;) {
            text.replace(at, 2, L" ");
        }
        Log(kind, L"", text);
    }
    std::optional<std::wstring> Logged(std::optional<std::wstring> folder, const wchar_t* name) {
        if (!folder) {
            Log(L"Folder", name, LogResult(false));
        }
        return folder;
    }

    std::wstring definition_;
    ruvex::FileHandle log_;
};

int UninstallExitCode(const UninstallResult& result) {
    switch (result.outcome) {
    case UninstallOutcome::RunOnceFailed:
        return kExitRunOnceFailed;
    case UninstallOutcome::NotInstalled:
        return kExitNotInstalled;
    case UninstallOutcome::Completed:
        break;
    }
    return result.failures > 0 ? kExitLeftBehind : 0;
}

} // namespace

int RunSilent(const CommandLine& line) {
    std::wstring source = ProgramFolder();
    SetupInf inf(source + L"\\SETUP.INF");
    SilentHost host(inf.path());
    // The definition is read before the log is opened, and the log is never the definition itself.
    const bool defined = ruvex::FileExists(inf.path());
    const std::vector<std::wstring> sections = inf.Sections();
    const std::wstring setupFolder = inf.Value(L"SetupFolder", L"Folder");
    // Beside the definition by default, where the installation's administrator looks; a read-only medium
    // takes no file, and an uninstall's would keep the installation folder from going: the temporary
    // folder then.
    if (!line.log.empty() ? !host.Open(FullPath(line.log))
                          : (line.uninstall || !host.Open(source + L"\\SETUP.LOG")) && !host.Open(TempLog())) {
        return kExitNoLog;
    }
    host.Log(line.uninstall ? L"Uninstall" : L"Install", inf.path(), L"");
    if (!defined) {
        host.Log(L"Definition", inf.path(), LogResult(false));
        return host.End(kExitNoDefinition);
    }
    std::optional<std::wstring> programFiles = host.ProgramFilesDir();
    if (!programFiles) {
        return host.End(kExitNoFolder);
    }
    // As at the wizard's start-up, "<Setup Folder>" inside the proposed folder is empty text.
    std::wstring proposed = ExpandPlaceholders(setupFolder, *programFiles, L"");
    if (line.uninstall) {
        UninstallJob job{&inf, source, proposed, sections, IsWindows95Family()};
        return host.End(UninstallExitCode(RunUninstall(job, host)));
    }
    // Every shortcut kind that the definition offers, as the wizard's page 4 ticks them.
    InstallJob job{&inf,     source, line.folder.empty() ? proposed : RemoveTrailingBackslash(FullPath(line.folder)),
                   sections, true,   true,
                   true,     true};
    return host.End(static_cast<int>(RunInstall(job, host)));
}

} // namespace setup
