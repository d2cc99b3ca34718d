#include "uninstaller/manage/quarantine.h"

#include "base/codec.h"
#include "base/path.h"
#include "base/pathrules.h"
#include "base/text.h"
#include "uninstaller/manage/deletion.h"

#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <set>

namespace ruvex {

namespace {

constexpr wchar_t kManifest[] = L"manifest.txt";
constexpr wchar_t kManifestHeader[] = L"Ruvex kept run 1";
constexpr wchar_t kVolumeFolder[] = L"RuvexQuarantine";
// Files per folder of a run. Under Wine every new name is first looked for in its whole folder (for a match in
// another case), so one folder of 20,000 files made the kept uninstall twice as slow as the plain one.
constexpr std::size_t kFilesPerFolder = 500;
// Protected (no inheritance from above): full access for the system and the administrators, nothing for
// anybody else; the folder's files and subfolders inherit it.
constexpr wchar_t kOwnSddl[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// Rights that change a file or folder, or what it holds, or who may.
constexpr DWORD kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                               FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

struct LocalFreer {
    void operator()(void* p) const { LocalFree(p); }
};
using LocalMemory = std::unique_ptr<void, LocalFreer>;

// The root of the volume the path lies on ("C:\", "\\server\share\"), as the system sees it; the drive's
// root when the system cannot tell (a drive that is away).
std::wstring VolumeRoot(const std::wstring& path) {
    wchar_t root[MAX_PATH + 1] = {};
    if (GetVolumePathNameW(path.c_str(), root, MAX_PATH + 1)) {
        return ToUpper(root);
    }
    return ToUpper(DriveRoot(path));
}

// The descriptor every folder of a run, and its manifest, is made with.
class OwnSecurity {
public:
    OwnSecurity() {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (ConvertStringSecurityDescriptorToSecurityDescriptorW(kOwnSddl, SDDL_REVISION_1, &descriptor, nullptr)) {
            memory_.reset(descriptor);
            attributes_ = {sizeof attributes_, descriptor, FALSE};
        }
    }
    [[nodiscard]] SECURITY_ATTRIBUTES* get() { return memory_ ? &attributes_ : nullptr; }

private:
    LocalMemory memory_;
    SECURITY_ATTRIBUTES attributes_{};
};

// The folder of a run (or of its part on another volume) that holds the file numbered n.
std::wstring FilesFolder(const std::wstring& runFolder, std::size_t n) {
    return runFolder + L"\\" + std::to_wstring((n - 1) / kFilesPerFolder);
}

std::wstring RunName(const std::wstring& runFolder) {
    return FileNamePart(runFolder);
}

// The folder of a run for the files of the volume at root: the run's own on the run's volume (runRoot) or when
// the volume is not known, else one of the same name in that volume's quarantine.
std::wstring VolumeRunFolder(const std::wstring& runFolder, const std::wstring& root, const std::wstring& runRoot) {
    return root.empty() || root == runRoot ? runFolder : root + kVolumeFolder + L"\\" + RunName(runFolder);
}

bool IsNumber(std::wstring_view text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// "yyyymmdd-hhmmss" (with "-k" when two runs began in one second) to "yyyy/mm/dd hh:mm:ss"; empty when the
// name is not of the form.
std::wstring StampText(const std::wstring& name) {
    if (name.size() < 15 || name[8] != L'-' || !IsNumber(name.substr(0, 8)) || !IsNumber(name.substr(9, 6))) {
        return {};
    }
    return name.substr(0, 4) + L"/" + name.substr(4, 2) + L"/" + name.substr(6, 2) + L" " + name.substr(9, 2) + L":" +
           name.substr(11, 2) + L":" + name.substr(13, 2);
}

std::uint64_t Ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The local time a run began, from its name.
std::optional<std::uint64_t> StampTicks(const std::wstring& name) {
    if (StampText(name).empty()) {
        return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) {
        return static_cast<WORD>(std::stoi(name.substr(at, length)));
    };
    SYSTEMTIME local{number(0, 4), number(4, 2), 0, number(6, 2), number(9, 2), number(11, 2), number(13, 2), 0};
    FILETIME time{};
    if (!SystemTimeToFileTime(&local, &time)) {
        return std::nullopt;
    }
    return Ticks(time);
}

} // namespace

FileHandle HoldFolder(const std::wstring& folder) {
    // No FILE_SHARE_DELETE: while it is held, nobody can rename the folder or put a link in its place.
    FileHandle handle(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (handle && !IsHandleOf(handle.get(), folder, true)) {
        handle.reset();
    }
    return handle;
}

bool MoveByHandle(HANDLE file, const std::wstring& target) {
    // The whole path and no root handle: the form both Windows and Wine take (Wine's kernelbase turns the name
    // into a full path whatever the root).
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + (target.size() + 1) * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::memcpy(buffer.data() + offsetof(FILE_RENAME_INFO, FileName), target.c_str(),
                (target.size() + 1) * sizeof(wchar_t));
    return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != FALSE;
}

std::wstring QuarantineFolder(const std::wstring& dataFolder) {
    return dataFolder + L"\\quarantine";
}

const std::wstring& VolumeRoots::OfFolder(const std::wstring& folder) {
    std::wstring key = ToUpper(folder);
    auto known = byFolder_.find(key);
    if (known == byFolder_.end()) {
        // With its backslash: "C:" alone would be the drive's current folder.
        known = byFolder_.emplace(std::move(key), VolumeRoot(folder + L"\\")).first;
    }
    return known->second;
}

std::wstring StoredPath(const std::wstring& runFolder, std::size_t n, const std::wstring& path, VolumeRoots& roots) {
    const std::wstring folder = VolumeRunFolder(runFolder, roots.OfFolder(FolderPart(path)), roots.OfFolder(runFolder));
    return FilesFolder(folder, n) + L"\\" + std::to_wstring(n);
}

namespace {

// The administrator this program runs as (it always runs elevated): a file system that keeps no descriptor
// of its own (Wine's, on a Linux file system) shows its owner, not the group, as the one that may write.
std::vector<std::byte> ElevatedUser() {
    std::vector<std::byte> user;
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    BOOL member = FALSE;
    HANDLE token = nullptr;
    if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) ||
        !CheckTokenMembership(nullptr, administrators, &member) || !member ||
        !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return user;
    }
    DWORD needed = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &needed);
    std::vector<std::byte> buffer(needed);
    if (needed > 0 && GetTokenInformation(token, TokenUser, buffer.data(), needed, &needed)) {
        PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        const auto* bytes = static_cast<const std::byte*>(sid);
        user.assign(bytes, bytes + GetLengthSid(sid));
    }
    CloseHandle(token);
    return user;
}

} // namespace

bool OnlyAdministratorsWrite(const std::wstring& path) {
    static const std::vector<std::byte> elevated = ElevatedUser();
    DWORD needed = 0;
    GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    if (needed == 0) {
        return false;
    }
    std::vector<std::byte> buffer(needed);
    auto* descriptor = reinterpret_cast<PSECURITY_DESCRIPTOR>(buffer.data());
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor, needed, &needed) ||
        !GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) || !present || !dacl) {
        return false; // no DACL: everybody may do anything
    }
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) {
            return false;
        }
        const auto* header = static_cast<const ACE_HEADER*>(ace);
        if (header->AceType == ACCESS_DENIED_ACE_TYPE) {
            continue;
        }
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            return false; // an allowance of a kind not looked into
        }
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        const bool self = !elevated.empty() && IsValidSid(sid) && GetLengthSid(sid) == elevated.size() &&
                          EqualSid(sid, const_cast<std::byte*>(elevated.data()));
        if ((allowed->Mask & kWriteRights) != 0 && !IsWellKnownSid(sid, WinLocalSystemSid) &&
            !IsWellKnownSid(sid, WinBuiltinAdministratorsSid) && !self) {
            return false;
        }
    }
    return true;
}

FileResult CreateOwnFolder(const std::wstring& folder) {
    OwnSecurity security;
    if (!security.get()) {
        return FileResult::Failed(GetLastError(), folder);
    }
    if (CreateDirectoryW(folder.c_str(), security.get())) {
        return {};
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        // Somebody else's folder under our name is never filled: it could hold what it likes.
        return OnlyAdministratorsWrite(folder) && !PassesThroughLink(folder, true)
                   ? FileResult{}
                   : FileResult::Failed(ERROR_ACCESS_DENIED, folder);
    }
    return FileResult::Failed(error, folder);
}

std::unique_ptr<Quarantine> Quarantine::Begin(const std::wstring& dataFolder, const std::wstring& name,
                                              FileResult& error) {
    const std::wstring top = QuarantineFolder(dataFolder);
    if (error = CreateOwnFolder(top); !error) {
        return nullptr;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t stamp[32];
    swprintf(stamp, 32, L"%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
             now.wSecond);
    std::unique_ptr<Quarantine> run(new Quarantine);
    for (int k = 1;; ++k) {
        run->folder_ = top + L"\\" + stamp + (k > 1 ? L"-" + std::to_wstring(k) : L"");
        // A fresh folder only: a run of the same second must not be mixed into this one.
        if (FileExists(run->folder_) || FolderExists(run->folder_)) {
            continue;
        }
        if (error = CreateOwnFolder(run->folder_); !error) {
            return nullptr;
        }
        break;
    }
    const std::wstring manifest = run->folder_ + L"\\" + kManifest;
    OwnSecurity security;
    run->manifest_.reset(CreateFileW(manifest.c_str(), GENERIC_WRITE, FILE_SHARE_READ, security.get(), CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!run->manifest_) {
        error = FileResult::Failed(GetLastError(), manifest);
        RemoveDirectoryW(run->folder_.c_str());
        return nullptr;
    }
    if (error = run->WriteLines({kManifestHeader, L"N:" + name}); !error) {
        run->manifest_.reset();
        DeleteFileW(manifest.c_str());
        RemoveDirectoryW(run->folder_.c_str());
        return nullptr;
    }
    return run;
}

FileResult Quarantine::WriteLines(const std::vector<std::wstring>& lines) {
    const std::string bytes = JoinLines(lines);
    DWORD written = 0;
    if (!WriteFile(manifest_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !FlushFileBuffers(manifest_.get())) {
        return FileResult::Failed(GetLastError(), folder_ + L"\\" + kManifest);
    }
    return {};
}

FileResult Quarantine::Announce(const std::vector<std::wstring>& paths) {
    std::vector<std::wstring> lines;
    for (const auto& path : paths) {
        // A name the code page cannot hold would come back as another file's: such a file is not moved.
        if (!IsAnsiRepresentable(path) || !announced_.emplace(ToUpper(path), next_).second) {
            continue;
        }
        lines.push_back(L"F:" + std::to_wstring(next_++) + L":" + path);
    }
    return lines.empty() ? FileResult{} : WriteLines(lines);
}

std::wstring Quarantine::TargetFolder(const std::wstring& path) {
    const std::wstring target = VolumeRunFolder(folder_, roots_.OfFolder(FolderPart(path)), roots_.OfFolder(folder_));
    if (targets_.contains(target)) {
        return target;
    }
    if (target != folder_) {
        const std::wstring volumeFolder = FolderPart(target);
        if (!CreateOwnFolder(volumeFolder)) {
            return {};
        }
        SetFileAttributesW(volumeFolder.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        if (!CreateOwnFolder(target)) {
            return {};
        }
    }
    FileHandle handle = HoldFolder(target);
    if (!handle) {
        return {};
    }
    targets_.emplace(target, std::move(handle));
    return target;
}

bool Quarantine::MoveIn(HANDLE file, const std::wstring& path) {
    auto known = announced_.find(ToUpper(path));
    if (known == announced_.end()) {
        if (!Announce({path})) {
            return false;
        }
        known = announced_.find(ToUpper(path));
        if (known == announced_.end()) {
            return false;
        }
    }
    const std::size_t n = known->second;
    const std::wstring target = TargetFolder(path);
    if (target.empty()) {
        return false;
    }
    const std::wstring folder = FilesFolder(target, n);
    if (!folders_.contains(folder)) {
        if (!CreateOwnFolder(folder)) {
            return false;
        }
        folders_.insert(folder);
    }
    // Renamed by the handle that was checked into the run's folder, which is held meanwhile: one rename on
    // the same volume.
    if (!MoveByHandle(file, folder + L"\\" + std::to_wstring(n))) {
        return false;
    }
    ++moved_;
    return true;
}

FileResult Quarantine::Keep(const wchar_t* name, std::string_view bytes) {
    return ReplaceFileContents(folder_ + L"\\" + name, bytes);
}

KeptRun ReadKeptRun(const std::wstring& folder) {
    KeptRun run;
    run.folder = folder;
    run.stamp = StampText(RunName(folder));
    const std::wstring manifest = folder + L"\\" + kManifest;
    if (!OnlyAdministratorsWrite(folder) || !OnlyAdministratorsWrite(manifest) || PassesThroughLink(manifest, true)) {
        run.refusal = RunRefusal::OthersCanWrite;
    }
    FileLines lines = ReadAnsiLines(manifest);
    if (!lines.result || lines.lines.size() < 2 || lines.lines[0] != kManifestHeader ||
        !lines.lines[1].starts_with(L"N:")) {
        run.refusal = RunRefusal::Damaged;
        return run;
    }
    run.name = lines.lines[1].substr(2);
    std::unordered_map<std::size_t, bool> seen;
    VolumeRoots roots;
    std::unordered_map<std::wstring, bool> linked; // a folder of files of the run -> whether it is reached by a link
    for (std::size_t i = 2; i < lines.lines.size(); ++i) {
        const std::wstring& line = lines.lines[i];
        const std::size_t colon = line.find(L':', 2);
        // The number is all there is to where a file lies: anything else would name a place outside the run.
        if (!line.starts_with(L"F:") || colon == std::wstring::npos || !IsNumber(line.substr(2, colon - 2))) {
            run.refusal = RunRefusal::Outside;
            continue;
        }
        KeptFile file{static_cast<std::size_t>(std::stoul(line.substr(2, colon - 2))), line.substr(colon + 1)};
        if (file.n == 0 || !seen.emplace(file.n, true).second || !IsFullFilePath(file.path)) {
            run.refusal = RunRefusal::Damaged;
            continue;
        }
        WIN32_FILE_ATTRIBUTE_DATA data{};
        const std::wstring stored = StoredPath(folder, file.n, file.path, roots);
        auto link = linked.find(FolderPart(stored));
        if (link == linked.end()) {
            link = linked.emplace(FolderPart(stored), PassesThroughLink(FolderPart(stored), true)).first;
        }
        if (GetFileAttributesExW(stored.c_str(), GetFileExInfoStandard, &data)) {
            if (link->second ||
                (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
                run.refusal = RunRefusal::Outside; // the run holds only files, never a link
            }
            ++run.kept;
            run.bytes += (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
        run.files.push_back(std::move(file));
    }
    return run;
}

std::vector<KeptRun> ListKeptRuns(const std::wstring& dataFolder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const std::wstring top = QuarantineFolder(dataFolder);
    FindHandle search(FindFirstFileW((top + L"\\*").c_str(), &found));
    if (search) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && found.cFileName[0] != L'.' &&
                FileExists(top + L"\\" + found.cFileName + L"\\" + kManifest)) {
                names.emplace_back(found.cFileName);
            }
        } while (FindNextFileW(search.get(), &found));
    }
    // The names are the date and time: newest first is the reverse of their order.
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return a.size() != b.size() && a.compare(0, 15, b, 0, 15) == 0 ? a.size() > b.size() : a > b;
    });
    std::vector<KeptRun> runs;
    for (const auto& name : names) {
        runs.push_back(ReadKeptRun(top + L"\\" + name));
    }
    return runs;
}

bool DestroyKeptRun(const KeptRun& run) {
    DeletionGate gate;
    bool whole = true;
    std::set<std::wstring> folders; // of the kept files, each with its run folder on another volume
    VolumeRoots roots;
    for (const auto& file : run.files) {
        const std::wstring stored = StoredPath(run.folder, file.n, file.path, roots);
        folders.insert(FolderPart(stored));
        const Deletion result = gate.Delete(stored);
        whole = whole && (result == Deletion::Deleted || result == Deletion::Gone);
    }
    for (const wchar_t* own : {L"record.dat", L"winini.dat", L"registry.reg", kManifest}) {
        const Deletion result = gate.Delete(run.folder + L"\\" + own);
        whole = whole && (result == Deletion::Deleted || result == Deletion::Gone);
    }
    std::set<std::wstring> volumeRuns;
    for (const auto& folder : folders) {
        gate.RemoveEmptyFolder(folder);
        if (FolderPart(folder) != run.folder) {
            volumeRuns.insert(FolderPart(folder));
        }
    }
    for (const auto& folder : volumeRuns) {
        gate.RemoveEmptyFolder(folder);
        gate.RemoveEmptyFolder(FolderPart(folder)); // the volume's quarantine, when it holds no other run
    }
    return gate.RemoveEmptyFolder(run.folder) && whole;
}

std::vector<std::wstring> PurgeKeptRuns(const std::wstring& dataFolder, unsigned days, std::uint64_t maxBytes,
                                        const FILETIME& now) {
    std::vector<std::wstring> destroyed;
    constexpr std::uint64_t kTicksPerDay = 24ull * 60 * 60 * 10'000'000;
    std::uint64_t total = 0;
    for (const KeptRun& run : ListKeptRuns(dataFolder)) {
        if (run.refusal != RunRefusal::None) {
            continue;
        }
        auto began = StampTicks(RunName(run.folder));
        const bool old = days > 0 && began && Ticks(now) > *began && Ticks(now) - *began > days * kTicksPerDay;
        const bool beyond = maxBytes > 0 && total + run.bytes > maxBytes;
        if ((old || beyond) && DestroyKeptRun(run)) {
            destroyed.push_back(run.folder);
        } else {
            total += run.bytes;
        }
    }
    return destroyed;
}

} // namespace ruvex
