#include "uninstaller/manage/undo.h"

#include "base/codec.h"
#include "base/path.h"
#include "base/pathrules.h"
#include "base/text.h"
#include "resources/RuvexTexts.h"
#include "uninstaller/manage/deletion.h"
#include "uninstaller/manage/records.h"
#include "uninstaller/monitor/database.h"
#include "uninstaller/monitor/registry.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>

namespace ruvex {

namespace {

constexpr std::wstring_view kServicesKey = L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\";

std::wstring InRun(const KeptRun& run, const wchar_t* name) {
    return run.folder + L"\\" + name;
}

bool PathIsFree(const std::wstring& path, bool& unknown) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    const DWORD error = GetLastError();
    unknown = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    return !unknown;
}

// Makes the folders files go back to, from the root down, where they are missing (as anybody's folders are,
// not the run's), and never through a link: a link or a file on the way stops it before anything is made below.
// A folder found sound once in an undo is not asked again; the held folder's own check guards every move.
class FolderMaker {
public:
    [[nodiscard]] bool Make(const std::wstring& folder) {
        const std::wstring root = DriveRoot(folder);
        if (root.empty()) {
            return false;
        }
        for (std::size_t slash = folder.find(L'\\', root.size());; slash = folder.find(L'\\', slash + 1)) {
            const std::wstring part = folder.substr(0, slash);
            if (part.size() >= root.size() && !sound_.contains(ToUpper(part))) {
                const DWORD attributes = GetFileAttributesW(part.c_str());
                if (attributes == INVALID_FILE_ATTRIBUTES) {
                    const DWORD error = GetLastError();
                    if ((error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) ||
                        !CreateDirectoryW(part.c_str(), nullptr)) {
                        return false;
                    }
                } else if ((attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) !=
                           FILE_ATTRIBUTE_DIRECTORY) {
                    return false;
                }
                sound_.insert(ToUpper(part));
            }
            if (slash == std::wstring::npos) {
                return true;
            }
        }
    }

private:
    std::unordered_set<std::wstring> sound_; // upper case
};

// The folder files are being put back into, checked once and held: while it is held it cannot be renamed or
// swapped for a link, so the next files of the same folder need no check of their own.
struct HeldFolder {
    std::wstring folder;
    FileHandle handle;
};

// Moves the kept file (its handle open) back into the folder opened by its handle, both checked to be what
// they are named: no link on the way, nothing put over a file that stands there.
bool PutBack(HANDLE file, const std::wstring& stored, const std::wstring& path, HeldFolder& held,
             FolderMaker& folders) {
    if (!IsFullFilePath(path)) {
        return false;
    }
    std::wstring folder = FolderPart(path);
    if (folder.size() == 2) {
        folder += L'\\'; // a file in a drive's root
    }
    if (!held.handle || !TextEquals(held.folder, folder)) {
        held.handle.reset();
        held.folder = folder;
        if (!folders.Make(FolderPart(path))) {
            return false;
        }
        held.handle = HoldFolder(folder);
    }
    return held.handle && IsHandleOf(file, stored, false) && MoveByHandle(file, path);
}

bool ImportRegistry(const std::wstring& file, const std::wstring& systemFolder) {
    const std::wstring program = systemFolder + L"\\reg.exe";
    std::wstring command = L"reg.exe import \"" + file + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    KernelHandle owned(process.hProcess);
    CloseHandle(process.hThread);
    DWORD code = 1;
    return WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0 &&
           GetExitCodeProcess(process.hProcess, &code) && code == 0;
}

DWORD DwordValue(HKEY key, const wchar_t* name, DWORD fallback) {
    DWORD value = 0, size = sizeof value;
    return RegGetValueW(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS ? value
                                                                                                       : fallback;
}

std::wstring TextValue(HKEY key, const wchar_t* name) {
    DWORD size = 0;
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, nullptr,
                     &size) != ERROR_SUCCESS) {
        return {};
    }
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, text.data(),
                     &size) != ERROR_SUCCESS) {
        return {};
    }
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

// A service the record names (its key right below the services key), registered again with the service
// manager from its restored key: the manager knows a service only from its own registration, not from a key.
bool RegisterService(const std::wstring& name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (L"SYSTEM\\CurrentControlSet\\Services\\" + name).c_str(), 0, KEY_READ,
                      &opened) != ERROR_SUCCESS) {
        return false;
    }
    OpenedKey key(opened);
    const std::wstring image = TextValue(key.get(), L"ImagePath");
    if (image.empty()) {
        return true; // a driver's or a service's settings key without a program: nothing to register
    }
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE | SC_MANAGER_CONNECT);
    if (!manager) {
        return false;
    }
    bool ok = true;
    if (SC_HANDLE known = OpenServiceW(manager, name.c_str(), SERVICE_QUERY_STATUS)) {
        CloseServiceHandle(known);
    } else {
        const std::wstring display = TextValue(key.get(), L"DisplayName");
        SC_HANDLE made = CreateServiceW(manager, name.c_str(), display.empty() ? name.c_str() : display.c_str(),
                                        SERVICE_QUERY_STATUS, DwordValue(key.get(), L"Type", SERVICE_WIN32_OWN_PROCESS),
                                        DwordValue(key.get(), L"Start", SERVICE_DEMAND_START),
                                        DwordValue(key.get(), L"ErrorControl", SERVICE_ERROR_NORMAL), image.c_str(),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
        ok = made != nullptr;
        if (made) {
            CloseServiceHandle(made);
        }
    }
    CloseServiceHandle(manager);
    return ok;
}

// One of the run's own files, gone once it has served: a second undo must not add it twice.
void Served(const std::wstring& path) {
    DeletionGate gate;
    (void)gate.Delete(path);
}

} // namespace

std::vector<std::wstring> WinIniSectionLines(const std::vector<std::wstring>& lines,
                                             const std::vector<std::wstring>& headers) {
    std::vector<std::wstring> out;
    bool taking = false;
    for (const auto& line : lines) {
        if (taking && (line.empty() || FirstChar(line) == L'[')) {
            taking = false;
        }
        if (!taking && FirstChar(line) == L'[') {
            taking = std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return TextEquals(h, line); });
        }
        if (taking) {
            out.push_back(line);
        }
    }
    return out;
}

std::vector<std::wstring> WithWinIniSections(std::vector<std::wstring> lines,
                                             const std::vector<std::wstring>& sections) {
    for (std::size_t i = 0; i < sections.size();) {
        std::size_t end = i + 1;
        while (end < sections.size() && FirstChar(sections[end]) != L'[') {
            ++end;
        }
        const bool there =
            std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return TextEquals(line, sections[i]); });
        if (!there) {
            lines.insert(lines.end(), sections.begin() + static_cast<std::ptrdiff_t>(i),
                         sections.begin() + static_cast<std::ptrdiff_t>(end));
        }
        i = end;
    }
    return lines;
}

std::vector<std::wstring> WithRecordBack(std::vector<std::wstring> lines, const std::vector<std::wstring>& record,
                                         bool& joined) {
    joined = false;
    if (record.empty() || !IsHeaderLine(record[0])) {
        return lines;
    }
    auto header =
        std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return TextEquals(line, record[0]); });
    if (header == lines.end()) {
        lines.insert(lines.end(), record.begin(), record.end());
        return lines;
    }
    // Only what the record there does not hold yet: an undo ended after the database took the record, before the
    // run let go of it, is finished without doubling a line.
    // The lines there by their sort keys (equal exactly when the texts compare equal without case): a record of
    // 20,000 lines is matched against one of as many without comparing every pair.
    const auto end = std::find_if(header + 1, lines.end(), [](const auto& line) { return IsHeaderLine(line); });
    std::unordered_set<std::string> there;
    std::vector<std::wstring> unkeyed; // lines the locale gives no key for, compared one by one
    std::string key;
    for (auto line = header + 1; line != end; ++line) {
        if (SortKey(*line, key)) {
            there.insert(key);
        } else {
            unkeyed.push_back(*line);
        }
    }
    std::vector<std::wstring> missing;
    std::copy_if(record.begin() + 1, record.end(), std::back_inserter(missing), [&](const auto& line) {
        if (SortKey(line, key) && there.contains(key)) {
            return false;
        }
        return std::none_of(unkeyed.begin(), unkeyed.end(), [&](const auto& other) { return TextEquals(other, line); });
    });
    joined = !missing.empty();
    lines.insert(header + 1, missing.begin(), missing.end());
    return lines;
}

UndoOutcome UndoKeptRun(const KeptRun& run, const UndoRequest& request) {
    UndoOutcome outcome;
    if (run.refusal != RunRefusal::None) {
        outcome.refused = run.refusal;
        return outcome;
    }
    // The record comes back too: nothing moves unless the database can take it.
    if (outcome.database = CheckDatabaseRewritable(request.dataFolder); !outcome.database) {
        return outcome;
    }
    VolumeRoots roots;
    HeldFolder held;
    FolderMaker folders;
    for (const auto& file : run.files) {
        const std::wstring stored = StoredPath(run.folder, file.n, file.path, roots);
        FileHandle kept = OpenForDeletion(stored, false);
        if (!kept) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
                outcome.failed.push_back(file.path);
            }
            continue; // not found: at its place already (never moved, or put back before)
        }
        bool unknown = false;
        if (!PathIsFree(file.path, unknown)) {
            (unknown ? outcome.failed : outcome.occupied).push_back(file.path);
        } else if (PutBack(kept.get(), stored, file.path, held, folders)) {
            ++outcome.restored;
        } else {
            outcome.failed.push_back(file.path);
        }
    }
    held.handle.reset();
    std::vector<std::wstring> record;
    if (FileLines kept = ReadAnsiLines(InRun(run, L"record.dat")); kept.result) {
        record = std::move(kept.lines);
    }
    if (const std::wstring backup = InRun(run, L"registry.reg"); FileExists(backup)) {
        outcome.registryFailed = !ImportRegistry(backup, request.systemFolder);
        for (const auto& line : record) {
            auto entry = ParseRegistryLine(line);
            if (!outcome.registryFailed && entry && !entry->isValue && TextBeginsWith(entry->key, kServicesKey) &&
                entry->key.find(L'\\', kServicesKey.size()) == std::wstring::npos) {
                outcome.registryFailed = !RegisterService(entry->key.substr(kServicesKey.size()));
            }
        }
        if (!outcome.registryFailed) {
            Served(backup);
        }
    }
    if (FileLines sections = ReadAnsiLines(InRun(run, L"winini.dat")); sections.result) {
        const std::wstring winIni = request.windowsFolder + L"\\win.ini";
        FileLines current = ReadAnsiLines(winIni);
        std::vector<std::wstring> lines = WithWinIniSections(current.lines, sections.lines);
        if (!current.result && FileExists(winIni)) {
            outcome.winIniFailed = true;
        } else if (lines.size() != current.lines.size() && !ReplaceFileLines(winIni, lines)) {
            outcome.winIniFailed = true;
        } else {
            Served(InRun(run, L"winini.dat"));
        }
    }
    if (!record.empty()) {
        FileResult written = RewriteDatabase(request.dataFolder, [&](std::vector<std::wstring> lines) {
            return WithRecordBack(std::move(lines), record, outcome.recordJoined);
        });
        if (written) {
            Served(InRun(run, L"record.dat"));
        } else {
            outcome.database = written;
        }
    }
    if (outcome.occupied.empty() && outcome.failed.empty() && !outcome.registryFailed && !outcome.winIniFailed &&
        outcome.database) {
        outcome.runRemoved = DestroyKeptRun(ReadKeptRun(run.folder));
    }
    return outcome;
}

std::wstring UndoMessage(const KeptRun& run, const UndoOutcome& outcome) {
    if (outcome.refused != RunRefusal::None) {
        const wchar_t* why = outcome.refused == RunRefusal::OthersCanWrite ? texts::UndoRefusedWritable
                             : outcome.refused == RunRefusal::Damaged      ? texts::UndoRefusedDamaged
                                                                           : texts::UndoRefusedOutside;
        return std::wstring(texts::UndoRefused) + L"\r\n" + run.folder + L"\r\n" + why;
    }
    std::wstring text = run.name + texts::UndoneSuffix + L"\r\n" + texts::UndoneFilesPrefix +
                        std::to_wstring(outcome.restored) + texts::UndoneFilesSuffix;
    if (outcome.recordJoined) {
        text += L"\r\n" + std::wstring(texts::UndoRecordJoined);
    }
    auto list = [&](const wchar_t* title, const std::vector<std::wstring>& files) {
        if (!files.empty()) {
            text += L"\r\n\r\n" + std::wstring(title);
            for (const auto& file : files) {
                text += L"\r\n" + file;
            }
        }
    };
    list(texts::UndoOccupied, outcome.occupied);
    list(texts::UndoFailed, outcome.failed);
    if (outcome.registryFailed) {
        text += L"\r\n" + std::wstring(texts::UndoRegistryFailed);
    }
    if (outcome.winIniFailed) {
        text += L"\r\n" + std::wstring(texts::UndoWinIniFailed);
    }
    return text;
}

} // namespace ruvex
