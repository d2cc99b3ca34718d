// Kept runs: what an uninstall, a file deletion or a related-file deletion removes is moved, not destroyed,
// into a folder of its own run, so that it can be put back.
//
// A run is DataFolder\quarantine\<yyyymmdd-hhmmss> holding:
//   manifest.txt  "Ruvex kept run 1", "N:" + the software's name, then "F:" + n + ":" + path per file
//   <m>\<n>       the file that stood at path (n counts from 1 in the order of the manifest; m = (n - 1) / 500,
//                 a folder for each 500 files)
//   record.dat    the record's lines as they stood (uninstall only)
//   winini.dat    the software's win.ini sections as they stood (uninstall only)
//   registry.reg  the registry backup of the uninstall
// A file on another volume than the data folder goes to <root>\RuvexQuarantine\<same run name>\<m>\<n> on its
// own volume: there too a move is a rename, never a copy. Where a file lies follows from its line (n and the
// volume of its path), so a manifest cannot point anywhere else.
//
// A manifest line is written and flushed before its file moves: killed at any moment, every file is at its
// place or in the run, named by the manifest. Every folder of a run is made so that only the system and the
// administrators can write it: an undo writes back as an administrator.
#pragma once

#include "base/handles.h"
#include "base/safefile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ruvex {

[[nodiscard]] std::wstring QuarantineFolder(const std::wstring& dataFolder);
// Opens the folder so that nobody can rename it or put a link in its place while the handle lives; checked to
// be the folder itself. Empty when it is not.
[[nodiscard]] FileHandle HoldFolder(const std::wstring& folder);
// Renames the file the handle holds to target (a full path), never over a file that is there.
[[nodiscard]] bool MoveByHandle(HANDLE file, const std::wstring& target);
// The roots of the volumes folders lie on, each folder asked once: a run holds many files per folder, and
// asking costs.
class VolumeRoots {
public:
    // "C:\", "\\server\share\" (upper case); the drive's root when the system cannot tell (a drive that is away).
    [[nodiscard]] const std::wstring& OfFolder(const std::wstring& folder);

private:
    std::unordered_map<std::wstring, std::wstring> byFolder_; // upper case
};
// Where the file numbered n of a run, which stood at path, is kept.
[[nodiscard]] std::wstring StoredPath(const std::wstring& runFolder, std::size_t n, const std::wstring& path,
                                      VolumeRoots& roots);

// A folder only the system and the administrators may write (and the folders above it up to root, when
// missing). An existing folder is taken only when it already is such a folder.
[[nodiscard]] FileResult CreateOwnFolder(const std::wstring& folder);
// Whether nobody but the system and the administrators may write the file or folder (a missing DACL lets
// everybody).
[[nodiscard]] bool OnlyAdministratorsWrite(const std::wstring& path);

class Quarantine {
public:
    // Starts a run of the software under the data folder; nothing when its folder or manifest cannot be made.
    [[nodiscard]] static std::unique_ptr<Quarantine> Begin(const std::wstring& dataFolder, const std::wstring& name,
                                                           FileResult& error);
    [[nodiscard]] const std::wstring& Folder() const noexcept { return folder_; }

    // The manifest lines of the files about to move, flushed once for all of them.
    [[nodiscard]] FileResult Announce(const std::vector<std::wstring>& paths);
    // Moves the file the handle holds (checked to be the file at path) into the run, its manifest line
    // written and flushed first unless it was announced. The handle needs DELETE access.
    [[nodiscard]] bool MoveIn(HANDLE file, const std::wstring& path);
    // One of the run's own files (record.dat, winini.dat, registry.reg).
    [[nodiscard]] FileResult Keep(const wchar_t* name, std::string_view bytes);
    [[nodiscard]] std::size_t Moved() const noexcept { return moved_; }

private:
    Quarantine() = default;
    [[nodiscard]] FileResult WriteLines(const std::vector<std::wstring>& lines);
    // The folder a file of path moves into (its volume's), made and held on first use; empty when it cannot be.
    [[nodiscard]] std::wstring TargetFolder(const std::wstring& path);

    std::wstring folder_;
    FileHandle manifest_;
    std::size_t next_ = 1;
    std::size_t moved_ = 0;
    std::unordered_map<std::wstring, std::size_t> announced_; // upper-case path -> its number
    std::map<std::wstring, FileHandle> targets_;              // the run's folder for a volume's files -> held
    VolumeRoots roots_;
    std::set<std::wstring> folders_; // the run's folders of files, made
};

// Why a kept run must not be put back (nor destroyed at start-up).
enum class RunRefusal {
    None,
    OthersCanWrite, // its folder or manifest may be written by others than the system and the administrators
    Damaged,        // its manifest is not what a run writes
    Outside,        // its manifest names a place outside the run, or the run holds a folder or a link
};

// A kept run as its folder and manifest say.
struct KeptFile {
    std::size_t n = 0;
    std::wstring path;
};
struct KeptRun {
    std::wstring folder;
    std::wstring name;
    std::wstring stamp;          // "2026/12/13 05:55:12", from the folder's name
    std::vector<KeptFile> files; // the manifest's lines
    std::size_t kept = 0;        // of them, those whose file is in the run
    std::uint64_t bytes = 0;     // their size
    RunRefusal refusal = RunRefusal::None;
};
// The runs under the data folder, newest first. A folder that is not a run's (no manifest) is not listed.
[[nodiscard]] std::vector<KeptRun> ListKeptRuns(const std::wstring& dataFolder);
[[nodiscard]] KeptRun ReadKeptRun(const std::wstring& folder);

// Destroys a run through the deletion gate: its kept files, its own files, its folders. False when something
// of it stays.
bool DestroyKeptRun(const KeptRun& run);
// The runs destroyed at start-up: older than the days, or beyond the total size (newest kept first); their
// folders. A run refused as not the program's own is never touched.
std::vector<std::wstring> PurgeKeptRuns(const std::wstring& dataFolder, unsigned days, std::uint64_t maxBytes,
                                        const FILETIME& now);

} // namespace ruvex
