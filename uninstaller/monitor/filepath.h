// Whether a recorded line names one file by its full path: the only lines that the uninstaller may delete
// or judge missing.
#pragma once

#include "base/pathrules.h"
#include "base/safefile.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ruvex {

// What a recorded line names right now. Gone only when the system says "not found" and the line's drive
// answers: a drive that is not ready, a network path that is away or a file that cannot be looked at is
// Unknown, and its line is never taken for gone. Lines that are no full file path are Unknown too.
enum class PathState { File, Folder, Gone, Unknown };

// What a missing-file check found, kept beside the database for the next one: each folder's stamps (last
// write and creation) and a digest of its lines that named files there. A folder whose stamps and lines are
// those kept has the same files, so its lines are answered without asking; every other folder is asked.
// Only on volumes that pass the walk cache's stamp test, never for 8.3 names, never within the racy seconds.
class CheckCache {
public:
    CheckCache() = default; // none: every folder is asked
    // The cache in the data folder (none when it is missing, damaged or of another version).
    explicit CheckCache(const std::wstring& dataFolder);
    // Writes what the last ProbeAll found through the safe rewrite.
    FileResult Save();
    [[nodiscard]] std::size_t Reused() const noexcept { return reused_; }

private:
    friend class PathProbe;
    struct Kept {
        std::uint64_t written = 0, born = 0, checkedAt = 0, digest = 0;
    };
    [[nodiscard]] bool Trusted(const std::wstring& folder);

    std::wstring dataFolder_;
    std::unordered_map<std::wstring, Kept> old_;
    std::wstring new_;
    std::map<std::wstring, bool> volumes_; // per drive root (upper case): whether its stamps can be trusted
    std::size_t reused_ = 0;
};

// The one rule for "gone", shared by the uninstall, the file deletion and the missing-file check. It
// remembers per drive whether the drive answers, for the length of one pass.
class PathProbe {
public:
    [[nodiscard]] PathState Probe(const std::wstring& path);
    // The states of many paths, each exactly what Probe would say, the file system asked once per folder:
    // one listing answers for every path in a folder that is there, one test for every path in one that is
    // gone. The folders are asked on a few threads at once. With a cache, a folder unchanged since the last
    // check with the same lines is not asked, and what was found is kept in it.
    [[nodiscard]] std::vector<PathState> ProbeAll(const std::vector<std::wstring>& paths, CheckCache* cache = nullptr);

private:
    [[nodiscard]] bool DriveAnswers(const std::wstring& path);
    std::map<std::wstring, bool> drives_;
};

} // namespace ruvex
