#include "uninstaller/manage/uninstall.h"

#include "base/codec.h"
#include "base/safefile.h"
#include "base/text.h"
#include "resources/RuvexTexts.h"
#include "base/path.h"
#include "uninstaller/monitor/database.h"
#include "uninstaller/manage/deletion.h"
#include "uninstaller/manage/quarantine.h"
#include "uninstaller/manage/registrydelete.h"
#include "uninstaller/manage/settingsundo.h"
#include "uninstaller/manage/undo.h"
#include "uninstaller/monitor/failure.h"
#include "uninstaller/monitor/fingerprint.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace ruvex {

namespace {

void ReportFailure(RunHost& host, const FileResult& failure) {
    host.Message(FileFailureText(failure), texts::BoxTitle, MessageKind::Critical);
}

std::wstring FolderKey(std::wstring folder) {
    while (folder.size() > 3 && folder.back() == L'\\') {
        folder.pop_back();
    }
    return ToUpper(folder);
}

// The rule of the folders of the system's own and the user's, which an installer only put a file into: never
// removed, whatever spelling reaches them. Each is known by its spelling and by its long form (the temporary
// folder often comes as an 8.3 form); the gate asks the rule of the folder's final path too.
DeletionGate::Rule KeptFolderRule(const std::vector<std::wstring>& keptFolders) {
    auto kept = std::make_shared<std::unordered_set<std::wstring>>();
    for (const auto& folder : keptFolders) {
        kept->insert(FolderKey(folder));
        kept->insert(FolderKey(LongForm(folder)));
    }
    return [kept](const std::wstring& folder) { return kept->count(FolderKey(folder)) != 0; };
}

// The option "安全性を高める", asked of the recorded spelling and of what the file is: the folders are taken
// as given and in their long form.
DeletionGate::Rule ProtectionRule(const UninstallRequest& request) {
    if (!request.protect) {
        return {};
    }
    std::vector<std::wstring> system = request.systemFolders;
    for (const auto& folder : request.systemFolders) {
        system.push_back(LongForm(folder));
    }
    const std::wstring windows = request.windowsFolder;
    const std::wstring longWindows = LongForm(windows);
    return [system, windows, longWindows](const std::wstring& path) {
        return IsProtected(path, windows, system) || IsProtected(path, longWindows, system);
    };
}

// Each section through win.tmp in the data folder; win.ini is replaced only by a complete copy, through the
// safe replacement, and only when a section was found. A missing win.ini is not created. False when win.ini
// could not be read or written: the record then keeps its section lines.
bool RemoveWinIniSections(const UninstallRequest& request, RunHost& host) {
    const std::wstring winIni = request.windowsFolder + L"\\win.ini";
    const std::wstring scratch = request.dataFolder + L"\\win.tmp";
    for (const auto& section : request.sections) {
        if (FirstChar(section) != L'[') {
            continue;
        }
        if (!FileExists(winIni)) {
            return true;
        }
        // Byte pairs that the code page does not define would not come back as they were.
        FileLines current = ReadAnsiLines(winIni);
        if (!current.result) {
            ReportFailure(host, current.result);
            return false;
        }
        std::vector<std::wstring> edited = WithoutWinIniSection(current.lines, section);
        std::string bytes = JoinLines(edited);
        if (FileResult written = ReplaceFileContents(scratch, bytes); !written) {
            ReportFailure(host, written);
            return false;
        }
        if (edited.size() == current.lines.size()) {
            continue;
        }
        if (FileResult replaced = ReplaceFileContents(winIni, bytes); !replaced) {
            ReportFailure(host, replaced);
            return false;
        }
    }
    return true;
}

// The registry entries the record names, read as it stands; a line not of the form is never acted on. The
// HKEY_CURRENT_USER lines of a record made by another user name that user's hive, not this one's: left behind.
std::vector<RegistryEntry> RegistryEntries(const std::vector<std::wstring>& lines, std::size_t& heldBack) {
    const bool ownHive = IsCurrentUsersHive(lines);
    std::vector<RegistryEntry> entries;
    for (const auto& line : lines) {
        if (ParseUserLine(line) || IsSettingLine(line)) {
            continue; // the shared settings are taken back on their own
        }
        auto entry = ParseRegistryLine(line);
        if (entry && (ownHive || !IsCurrentUserKey(entry->key))) {
            entries.push_back(std::move(*entry));
        } else {
            ++heldBack;
        }
    }
    return entries;
}

// The run that keeps what the uninstall removes: the record, the win.ini sections and the registry backup as
// they stand, and the manifest lines of every file, all before the first file moves.
std::unique_ptr<Quarantine> BeginKeptRun(const UninstallRequest& request, const std::vector<std::wstring>& files,
                                         std::string_view registryBackup, RunHost& host) {
    FileResult result;
    std::unique_ptr<Quarantine> run = Quarantine::Begin(request.dataFolder, request.name, result);
    if (run) {
        std::vector<std::wstring> record;
        FileLines table = ReadAllLines(request.dataFolder);
        const std::wstring header = HeaderFor(request.name);
        auto first = std::find_if(table.lines.begin(), table.lines.end(),
                                  [&](const auto& line) { return TextEquals(line, header); });
        if (first != table.lines.end()) {
            auto end = std::find_if(first + 1, table.lines.end(), [](const auto& line) { return IsHeaderLine(line); });
            record.assign(first, end);
        }
        const std::wstring winIni = request.windowsFolder + L"\\win.ini";
        std::vector<std::wstring> sections = WinIniSectionLines(ReadAnsiLines(winIni).lines, request.sections);
        if (!(result = run->Keep(L"record.dat", JoinLines(record))) ||
            (!sections.empty() && !(result = run->Keep(L"winini.dat", JoinLines(sections)))) ||
            (!registryBackup.empty() && !(result = run->Keep(L"registry.reg", registryBackup))) ||
            !(result = run->Announce(files))) {
            (void)DestroyKeptRun(ReadKeptRun(run->Folder()));
            run.reset();
        }
    }
    if (!run) {
        host.Message(FileFailureText(result) + L"\r\n" + texts::QuarantineFailed, texts::BoxTitle,
                     MessageKind::Critical);
    }
    return run;
}

void RemoveRecord(const UninstallRequest& request, RunHost& host) {
    FileLines table = ReadAllLines(request.dataFolder, &host);
    host.PMax();
    if (!table.result) {
        ReportFailure(host, table.result);
        return;
    }
    if (!table.lines.empty()) {
        host.SetProgressMax(static_cast<double>(table.lines.size()));
    }
    std::vector<std::wstring> lines = WithoutFirstRecord(std::move(table.lines), request.name);
    host.PMax();
    if (FileResult written = WriteAllLines(request.dataFolder, lines); !written) {
        ReportFailure(host, written);
    }
}

} // namespace

bool IsProtected(const std::wstring& path, const std::wstring& windowsFolder,
                 const std::vector<std::wstring>& systemFolders) {
    // A plain prefix, as the system folders have always been matched: System32 is covered by System too.
    for (const auto& systemFolder : systemFolders) {
        if (!systemFolder.empty() && TextBeginsWith(path, systemFolder)) {
            return true;
        }
    }
    const std::wstring folder = FolderPart(path);
    const std::wstring name = FileNamePart(path);
    const auto dot = name.rfind(L'.');
    return !folder.empty() && dot != std::wstring::npos &&
           TextEquals(std::wstring_view(name).substr(dot + 1), L"EXE") && TextEquals(folder, windowsFolder);
}

void FolderTable::Add(const std::wstring& folder) {
    // A key set instead of a search of the table: a record may name tens of thousands of folders.
    if (keys_.insert(ToUpper(folder)).second) {
        folders_.push_back(folder);
    }
}

std::vector<std::wstring> FolderTable::DeepestFirst() const {
    std::vector<std::wstring> sorted = folders_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::wstring& a, const std::wstring& b) {
        return CountBackslashes(a) > CountBackslashes(b);
    });
    return sorted;
}

std::vector<std::wstring> WithoutWinIniSection(const std::vector<std::wstring>& lines, const std::wstring& header) {
    std::vector<std::wstring> kept;
    kept.reserve(lines.size());
    bool dropping = false;
    for (const auto& line : lines) {
        if (dropping && (line.empty() || FirstChar(line) == L'[')) {
            dropping = false;
        }
        if (!dropping && TextEquals(line, header)) {
            dropping = true;
        }
        if (!dropping) {
            kept.push_back(line);
        }
    }
    return kept;
}

std::vector<std::wstring> WithoutFirstRecord(std::vector<std::wstring> lines, const std::wstring& name) {
    const std::wstring header = HeaderFor(name);
    auto first = std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return TextEquals(line, header); });
    if (first == lines.end()) {
        return lines;
    }
    // The whole record goes, body too: its file lines name only files that are gone now, and blanking the
    // header alone would hand any line that stays (a file on a drive that is away) to the record above.
    auto end = std::find_if(first + 1, lines.end(), [](const auto& line) { return IsHeaderLine(line); });
    lines.erase(first, end);
    return lines;
}

std::wstring RegistryMessage(std::size_t removed, std::size_t left, const std::wstring& backup) {
    std::wstring text = L"\n\r\n\r" + std::wstring(texts::RegistryRemovedPrefix) + std::to_wstring(removed) +
                        texts::RegistryRemovedSuffix;
    if (left > 0) {
        text += L"\n\r" + std::wstring(texts::RegistryLeftPrefix) + std::to_wstring(left) + texts::RegistryLeftSuffix;
    }
    if (!backup.empty()) {
        text += L"\n\r" + std::wstring(texts::RegistryBackupPrefix) + backup;
    }
    return text;
}

std::wstring UninstallMessage(const std::wstring& name, bool leftBehind, std::size_t changedKept) {
    if (!leftBehind) {
        return name + texts::UninstalledSuffix;
    }
    std::wstring text = name + texts::PartlyUninstalledSuffix + L"\n\r\n\r" + texts::LeftBehindReason;
    if (changedKept > 0) {
        text +=
            L"\n\r" + std::wstring(texts::ChangedKeptPrefix) + std::to_wstring(changedKept) + texts::ChangedKeptSuffix;
    }
    return text;
}

namespace {

// The services among the record's entries whose program is a file of the record (one the protection lets go).
std::vector<RecordedService> OwnServices(const UninstallRequest& request, const std::vector<RegistryEntry>& entries) {
    std::unordered_set<std::wstring> files;
    for (const auto& file : request.files) {
        files.insert(ToUpper(file));
    }
    const DeletionGate::Rule protect = ProtectionRule(request);
    auto isRecorded = [&](const std::wstring& path) {
        return files.count(ToUpper(path)) != 0 && !(protect && protect(path));
    };
    std::vector<RecordedService> services;
    for (auto& service : RecordedServices(entries)) {
        service.program = RecordedServiceProgram(service, request.windowsFolder, isRecorded);
        if (!service.program.empty()) {
            services.push_back(std::move(service));
        }
    }
    return services;
}

} // namespace

std::vector<RecordedService> ServicesToRemove(const UninstallRequest& request) {
    std::size_t ignored = 0;
    return OwnServices(request, RegistryEntries(request.registry, ignored));
}

UninstallOutcome UninstallSoftware(const UninstallRequest& request, RunHost& host) {
    // Nothing is deleted unless the record can be brought in step with the disk afterwards.
    if (FileResult database = CheckDatabaseRewritable(request.dataFolder); !database) {
        ReportFailure(host, database);
        return UninstallOutcome::NotStarted;
    }
    // A file changed since it was recorded holds the user's work: it goes only when the user says so.
    std::unordered_set<std::wstring> kept;
    if (std::vector<std::wstring> changed = ChangedSinceRecorded(request.files, request.fingerprints);
        !changed.empty()) {
        host.ShowWaitWindow(false);
        switch (host.AskChangedFiles(changed)) {
        case ChangedFilesAnswer::Cancel:
            return UninstallOutcome::Cancelled;
        case ChangedFilesAnswer::KeepThem:
            for (const auto& file : changed) {
                kept.insert(ToUpper(file));
            }
            break;
        case ChangedFilesAnswer::DeleteThem:
            break;
        }
    }
    // What is about to go from the registry is saved first: without the backup nothing is deleted.
    std::size_t heldBack = 0;
    const std::vector<RegistryEntry> entries = RegistryEntries(request.registry, heldBack);
    bool leftBehind = !kept.empty();
    // The record's own services as they stand now, of those the user accepted; one that became the record's
    // since it was shown is not stopped, and nothing of it is deleted.
    std::vector<RecordedService> services;
    std::vector<std::wstring> keptServices;
    for (auto& service : OwnServices(request, entries)) {
        const bool accepted = std::any_of(request.services.begin(), request.services.end(), [&](const auto& shown) {
            return TextEquals(shown.key, service.key) && TextEquals(shown.program, service.program);
        });
        if (accepted) {
            services.push_back(std::move(service));
        } else {
            keptServices.push_back(service.key);
        }
    }
    std::wstring backup;
    std::vector<RegistryEntry> saved = entries;
    for (auto& changed : ChangedSettingValues(request.registry)) {
        saved.push_back(std::move(changed));
    }
    const std::string text = RegistryBackupText(saved, services);
    if (!text.empty()) {
        backup = RegistryBackupPath(request.dataFolder, request.name);
        if (FileResult written = ReplaceFileContents(backup, text); !written) {
            host.Message(FileFailureText(written, backup) + L"\r\n" + texts::RegistryBackupFailed, texts::BoxTitle,
                         MessageKind::Critical);
            return UninstallOutcome::NotStarted;
        }
    }
    std::unique_ptr<Quarantine> quarantine;
    if (request.keep) {
        std::vector<std::wstring> going;
        for (const auto& file : request.files) {
            if (kept.count(ToUpper(file)) == 0) {
                going.push_back(file);
            }
        }
        if (quarantine = BeginKeptRun(request, going, text, host); !quarantine) {
            return UninstallOutcome::NotStarted;
        }
    }
    host.ShowWaitWindow(true);
    host.SetBusy(true);
    // The registry before the files: a recorded service is stopped before its program file is deleted.
    RegistryRemoval registry;
    if (!entries.empty()) {
        host.SetWaitLabel(texts::DeletingRegistry);
        registry = RemoveRegistryEntries(entries, services, keptServices);
    }
    // What the installation changed in the shared settings, taken back after its own values went; the running
    // programs are told of every variable and file type that changed, taken back or removed.
    const SettingsTakeBack settings = TakeBackSettings(request.registry, IsCurrentUsersHive(request.registry));
    registry.leftBehind += heldBack + settings.leftBehind;
    const bool environment =
        settings.environment || std::any_of(entries.begin(), entries.end(), [](const RegistryEntry& entry) {
            return entry.isValue && IsEnvironmentKey(entry.key);
        });
    const bool fileTypes = settings.fileTypes || std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
                               return IsFileTypeKey(entry.key);
                           });
    if (environment || fileTypes) {
        host.SharedSettingsChanged(environment, fileTypes);
    }
    leftBehind = leftBehind || registry.leftBehind > 0;
    host.SetWaitLabel(std::wstring(texts::DeletingFiles) + texts::PleaseWait);
    const std::size_t count = request.files.size();
    if (count > 1) {
        host.SetProgressMax(static_cast<double>(count - 1));
    }
    FolderTable folders;
    DeletionGate gate(ProtectionRule(request), KeptFolderRule(request.keptFolders), quarantine.get());
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 20 == 0) {
            host.SetProgressPos(ProgressBar::Wait, static_cast<double>(i));
        }
        const std::wstring& path = request.files[i];
        if (!kept.empty() && kept.count(ToUpper(path)) != 0) {
            continue;
        }
        switch (gate.Delete(path)) {
        case Deletion::Gone:
        case Deletion::Folder:
            break;
        case Deletion::Protected:
        case Deletion::Unreadable:
            leftBehind = true;
            break;
        case Deletion::Refused:
            leftBehind = true;
            folders.Add(FolderPart(path));
            break;
        case Deletion::Deleted:
            folders.Add(FolderPart(path));
            break;
        }
    }
    // Only empty folders go, deepest first, and only through the gate: never a link, never a drive.
    for (const auto& folder : folders.DeepestFirst()) {
        gate.RemoveEmptyFolder(folder);
    }
    if (!RemoveWinIniSections(request, host)) {
        leftBehind = true;
    }
    if (!leftBehind) {
        RemoveRecord(request, host);
    }
    host.PMax();
    host.ShowWaitWindow(false);
    host.SetBusy(false);
    std::wstring message = UninstallMessage(request.name, leftBehind, kept.size());
    if (!request.registry.empty()) {
        message += RegistryMessage(registry.removed, registry.leftBehind, backup);
    }
    if (settings.taken > 0) {
        message += L"\n\r" + std::wstring(texts::SettingsTakenBackPrefix) + std::to_wstring(settings.taken) +
                   texts::SettingsTakenBackSuffix;
    }
    host.Message(message, texts::BoxTitle, MessageKind::Information);
    return leftBehind ? UninstallOutcome::LeftBehind : UninstallOutcome::Uninstalled;
}

} // namespace ruvex
