#include "uninstaller/monitor/filepath.h"

#include "base/handles.h"
#include "base/parallel.h"
#include "base/path.h"
#include "base/text.h"
#include "uninstaller/monitor/cachefile.h"
#include "uninstaller/monitor/runfiles.h"
#include "uninstaller/monitor/walkcache.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace ruvex {

namespace {

wchar_t AsciiUpper(wchar_t c) noexcept {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool NotFound(DWORD error) noexcept {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Names compare as the file system compares them: ordinal, without case.
struct NameEqual {
    bool operator()(const std::wstring& a, const std::wstring& b) const noexcept {
        return a.size() == b.size() && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                            static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
    }
};

// Names equal without case hash alike: ASCII letters folded, kana and kanji (which have no case) as they
// stand, every other character one value.
struct NameHash {
    std::size_t operator()(const std::wstring& name) const noexcept {
        std::size_t h = 14695981039346656037ull;
        for (wchar_t c : name) {
            const wchar_t k = c < 0x80 ? AsciiUpper(c) : (c >= 0x3000 && c < 0xA000) ? c : wchar_t{0xFFFF};
            h = (h ^ static_cast<std::size_t>(k)) * 1099511628211ull;
        }
        return h;
    }
};

// A listing costs about what ten single tests cost under Wine (its handle takes three trips to the server,
// and every entry is looked at): a folder with fewer lines is asked line by line, and the first line that
// finds its folder gone answers for the rest.
constexpr std::size_t kListFrom = 12;

// A few folders a turn: a turn takes a millisecond or so, far more than sharing it out costs.
constexpr std::size_t kFoldersATurn = 4;

// A folder's path and the indexes of its lines.
struct Folder {
    std::wstring path;
    std::vector<std::size_t> members;
};

// What the system says of a path before the drive rule: Gone here means only "not found" (error says
// whether the folder itself is missing); whether its drive answers is asked afterwards.
PathState Look(const std::wstring& path, DWORD& error) {
    if (!IsFullFilePath(path)) {
        return PathState::Unknown;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathState::Folder : PathState::File;
    }
    error = GetLastError();
    return NotFound(error) ? PathState::Gone : PathState::Unknown;
}

PathState Look(const std::wstring& path) {
    DWORD error = ERROR_SUCCESS;
    return Look(path, error);
}

// One folder's lines, each given Look's answer. Runs on any thread: it touches only its members' states.
void LookInFolder(const Folder& folder, const std::vector<std::wstring>& paths, std::vector<PathState>& states) {
    const auto& members = folder.members;
    if (members.size() < kListFrom) {
        for (std::size_t k = 0; k < members.size(); ++k) {
            DWORD error = ERROR_SUCCESS;
            states[members[k]] = Look(paths[members[k]], error);
            if (states[members[k]] == PathState::Gone && error == ERROR_PATH_NOT_FOUND) {
                // The folder itself is not there: nothing else in it is either.
                for (std::size_t rest = k + 1; rest < members.size(); ++rest) {
                    states[members[rest]] = PathState::Gone;
                }
                return;
            }
        }
        return;
    }
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileExW(JoinPath(folder.path, L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) {
        const DWORD error = GetLastError();
        // Not listed: either the folder is not there (nothing in it is), or it is there and empty (a root),
        // or it cannot be listed, and then each path is asked on its own.
        const std::wstring& self = folder.path;
        const std::wstring asked = DriveRoot(self) == self + L"\\" ? self + L"\\" : self; // "C:" is "C:\"
        const DWORD attributes = NotFound(error) ? GetFileAttributesW(asked.c_str()) : 0;
        const bool gone = attributes == INVALID_FILE_ATTRIBUTES && NotFound(GetLastError());
        const bool empty = error == ERROR_FILE_NOT_FOUND && attributes != INVALID_FILE_ATTRIBUTES &&
                           (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        for (std::size_t i : members) {
            states[i] = gone || empty ? PathState::Gone : Look(paths[i]);
        }
        return;
    }
    std::unordered_map<std::wstring, DWORD, NameHash, NameEqual> names;
    do {
        names.emplace(data.cFileName, data.dwFileAttributes);
    } while (FindNextFileW(find.get(), &data));
    for (std::size_t i : members) {
        const std::wstring name = FileNamePart(paths[i]);
        auto found = names.find(name);
        if (found != names.end()) {
            states[i] = (found->second & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathState::Folder : PathState::File;
        } else if (name.find(L'~') != std::wstring::npos) {
            states[i] = Look(paths[i]); // maybe a short (8.3) name, which the listing does not give
        } else {
            states[i] = PathState::Gone;
        }
    }
}

constexpr std::wstring_view kCheckMagic = L"RVXCHECK\x0001";

// A folder's stamps before its lines are asked, and the digest of its lines.
struct Seen {
    std::uint64_t written = 0, born = 0; // 0: not a plain folder, or it cannot be asked
    std::uint64_t digest = 0;
    bool kept = false; // answered from the cache
};

// The digest of a set of lines in any order: the sum of each line's mixed hash.
std::uint64_t Digest(const Folder& folder, const std::vector<std::wstring>& paths,
                     const std::vector<PathState>* onlyFiles) {
    std::uint64_t sum = 0;
    for (std::size_t i : folder.members) {
        if (onlyFiles && (*onlyFiles)[i] != PathState::File) {
            continue;
        }
        std::uint64_t h = cachefile::Checksum(paths[i]);
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        sum += h ^ (h >> 31);
    }
    return sum;
}

// An 8.3 name stands for whichever long name holds it now: such folders and lines are always asked.
bool HasShortNames(const Folder& folder, const std::vector<std::wstring>& paths) {
    return folder.path.find(L'~') != std::wstring::npos ||
           std::any_of(folder.members.begin(), folder.members.end(),
                       [&](std::size_t i) { return paths[i].find(L'~') != std::wstring::npos; });
}

void Stamp(const std::wstring& folder, Seen& seen) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // "C:" is "C:\"; a link is never trusted (the folder it leads to may be another at each look).
    const std::wstring asked = DriveRoot(folder) == folder + L"\\" ? folder + L"\\" : folder;
    if (GetFileAttributesExW(asked.c_str(), GetFileExInfoStandard, &data) &&
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        seen.written = cachefile::Ticks(data.ftLastWriteTime);
        seen.born = cachefile::Ticks(data.ftCreationTime);
    }
}

} // namespace

CheckCache::CheckCache(const std::wstring& dataFolder) : dataFolder_(dataFolder) {
    new_.append(kCheckMagic);
    std::wstring units;
    if (!cachefile::ReadUnits(JoinPath(dataFolder, runfiles::CheckCache), units) ||
        std::wstring_view(units).substr(0, kCheckMagic.size()) != kCheckMagic) {
        return;
    }
    cachefile::Reader r{units, kCheckMagic.size()};
    while (r.ok && r.at < r.units.size()) {
        Kept kept;
        kept.written = r.Get(4);
        kept.born = r.Get(4);
        kept.checkedAt = r.Get(4);
        kept.digest = r.Get(4);
        const std::wstring_view folder = r.Text(1);
        if (r.ok) {
            old_.emplace(folder, kept);
        }
    }
    if (!r.ok) {
        old_.clear();
    }
}

bool CheckCache::Trusted(const std::wstring& folder) {
    const std::wstring root = DriveRoot(folder);
    auto known = volumes_.find(ToUpper(root));
    if (known == volumes_.end()) {
        const bool here = !root.empty() && TextEquals(root, DriveRoot(dataFolder_));
        known = volumes_.emplace(ToUpper(root), !root.empty() && VolumeStampsTrusted(root, here ? dataFolder_ : root))
                    .first;
    }
    return known->second;
}

FileResult CheckCache::Save() {
    return dataFolder_.empty() ? FileResult{}
                               : cachefile::WriteUnits(JoinPath(dataFolder_, runfiles::CheckCache), new_);
}

PathState PathProbe::Probe(const std::wstring& path) {
    DWORD error = ERROR_SUCCESS;
    const PathState state = Look(path, error);
    return state == PathState::Gone && !DriveAnswers(path) ? PathState::Unknown : state;
}

std::vector<PathState> PathProbe::ProbeAll(const std::vector<std::wstring>& paths, CheckCache* cache) {
    std::vector<PathState> states(paths.size(), PathState::Unknown);
    // The paths of each folder, the folders in the order they first come. Keyed by the folder part of the
    // line itself: a copy of it per line cost more than the grouping.
    std::unordered_map<std::wstring_view, std::size_t> seen;
    std::vector<Folder> folders;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!IsFullFilePath(paths[i])) {
            continue;
        }
        if (paths[i].size() >= MAX_PATH) {
            // Out of reach of the plain file functions: the listing could find what Probe cannot.
            states[i] = Probe(paths[i]);
            continue;
        }
        const std::wstring_view path = paths[i];
        auto [at, added] = seen.emplace(path.substr(0, path.rfind(L'\\')), folders.size());
        if (added) {
            folders.push_back({std::wstring(at->first), {}});
        }
        folders[at->second].members.push_back(i);
    }
    // A file test waits on the system more than it computes, even under Wine: the folders are shared out to
    // a few threads, each writing only the states of its own folders' lines.
    // With a cache: which folders may be answered from it (their volume's test is made here, once each).
    std::vector<Seen> stamped(cache ? folders.size() : 0);
    std::vector<char> cacheable(stamped.size());
    for (std::size_t f = 0; f < stamped.size(); ++f) {
        cacheable[f] = !HasShortNames(folders[f], paths) && cache->Trusted(folders[f].path);
    }
    const std::uint64_t checkedAt = cachefile::Now();
    ForEachRange(folders.size(), kFoldersATurn, [&](std::size_t begin, std::size_t end) {
        for (std::size_t f = begin; f < end; ++f) {
            if (f < cacheable.size() && cacheable[f]) {
                // The stamps before the lines are asked: a change after them moves them for the next check.
                Seen& s = stamped[f];
                Stamp(folders[f].path, s);
                s.digest = Digest(folders[f], paths, nullptr);
                const auto kept = cache->old_.find(folders[f].path);
                s.kept = s.written != 0 && kept != cache->old_.end() && kept->second.written == s.written &&
                         kept->second.born == s.born && kept->second.digest == s.digest &&
                         kept->second.written + cachefile::kRacyTicks < kept->second.checkedAt;
                if (s.kept) {
                    for (std::size_t i : folders[f].members) {
                        states[i] = PathState::File;
                    }
                    continue;
                }
            }
            LookInFolder(folders[f], paths, states);
        }
    });
    for (std::size_t f = 0; f < stamped.size(); ++f) {
        if (stamped[f].written == 0) {
            continue;
        }
        cachefile::Put(cache->new_, stamped[f].written, 4);
        cachefile::Put(cache->new_, stamped[f].born, 4);
        cachefile::Put(cache->new_, stamped[f].kept ? cache->old_[folders[f].path].checkedAt : checkedAt, 4);
        cachefile::Put(cache->new_, stamped[f].kept ? stamped[f].digest : Digest(folders[f], paths, &states), 4);
        cachefile::PutText(cache->new_, folders[f].path, 1);
        cache->reused_ += stamped[f].kept ? 1 : 0;
    }
    // "Not found" is gone only on a drive that answers; the drives are asked here, on the caller's thread.
    std::wstring root;
    bool answers = true;
    for (const Folder& folder : folders) {
        for (std::size_t i : folder.members) {
            if (states[i] != PathState::Gone) {
                continue;
            }
            if (std::wstring lineRoot = DriveRoot(paths[i]); lineRoot != root) {
                root = std::move(lineRoot);
                answers = DriveAnswers(paths[i]);
            }
            if (!answers) {
                states[i] = PathState::Unknown;
            }
        }
    }
    return states;
}

bool PathProbe::DriveAnswers(const std::wstring& path) {
    const std::wstring root = DriveRoot(path);
    auto known = drives_.find(ToUpper(root));
    if (known == drives_.end()) {
        known = drives_.emplace(ToUpper(root), GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES).first;
    }
    return known->second;
}

} // namespace ruvex
