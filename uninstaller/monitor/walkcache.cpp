#include "uninstaller/monitor/walkcache.h"

#include "base/codec.h"
#include "base/handles.h"
#include "base/path.h"
#include "base/text.h"
#include "uninstaller/monitor/cachefile.h"
#include "uninstaller/monitor/runfiles.h"

#include <windows.h>

#include <algorithm>
#include <system_error>
#include <unordered_set>

namespace ruvex {

// The cache is UTF-16 throughout (a name the code page lacks is still listed, and counted by the walk):
//   header:  "RVXWALK" version, the fingerprint (length in two units, then its text)
//   entries: stamp (4 units), listed at (4), with files (1), path (length in 1, then text),
//            subfolders (2), files (2), each subfolder: stamp (4), link (1), name (length in 1, then text),
//            each file: name (length in 1, then text)
//   end:     a checksum of every unit before it (4)
// A reused entry is copied into the next cache unit for unit.

using namespace cachefile;

namespace {

constexpr std::wstring_view kMagic = L"RVXWALK\x0001";

// A scratch folder's stamp is set to this before each step of the volume test, so that a clock of coarse
// ticks cannot make the step look unseen.
constexpr std::uint64_t kLongAgo = 126'227'808'000'000'000ull; // 2001-01-01

// One entry of the cache, read or written.
struct Listed {
    std::uint64_t stamp = 0, listedAt = 0;
    bool withFiles = false;
    std::wstring_view path;
};

Listed ReadHead(Reader& r) {
    Listed l;
    l.stamp = r.Get(4);
    l.listedAt = r.Get(4);
    l.withFiles = r.Get(1) != 0;
    l.path = r.Text(1);
    return l;
}

// Reads the listing part of an entry; with into, into it.
void ReadListing(Reader& r, FolderListing* into) {
    const std::size_t dirs = static_cast<std::size_t>(r.Get(2));
    const std::size_t files = static_cast<std::size_t>(r.Get(2));
    if (into) {
        into->ok = true;
        into->Dir1.reserve(dirs);
        into->stamps.reserve(dirs);
        into->File1.reserve(files);
    }
    for (std::size_t k = 0; k < dirs && r.ok; ++k) {
        const std::uint64_t stamp = r.Get(4);
        const bool link = r.Get(1) != 0;
        const std::wstring_view name = r.Name();
        if (into && r.ok) {
            into->Dir1.emplace_back(name);
            into->stamps.push_back(stamp);
            if (link) {
                into->links.emplace_back(name);
            }
        }
    }
    for (std::size_t k = 0; k < files && r.ok; ++k) {
        const std::wstring_view name = r.Name();
        if (into && r.ok) {
            into->File1.emplace_back(name);
        }
    }
}

bool SetStampLongAgo(const std::wstring& folder) {
    FileHandle handle(CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FILETIME old{static_cast<DWORD>(kLongAgo & 0xFFFFFFFF), static_cast<DWORD>(kLongAgo >> 32)};
    return handle && SetFileTime(handle.get(), nullptr, nullptr, &old);
}

// The volume of a root as a line of the fingerprint: the same letter on another disk is another cache.
std::wstring VolumeLine(const std::wstring& root) {
    wchar_t system[MAX_PATH + 1] = {};
    DWORD serial = 0, longest = 0, flags = 0;
    if (!GetVolumeInformationW(root.c_str(), nullptr, 0, &serial, &longest, &flags, system, MAX_PATH + 1)) {
        return root + L"?";
    }
    return root + L" " + std::to_wstring(serial) + L" " + system + L" " + std::to_wstring(GetDriveTypeW(root.c_str()));
}

} // namespace

std::uint64_t FolderStamp(const std::wstring& folder) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(folder.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return 0;
    }
    return Ticks(data.ftLastWriteTime);
}

// FAT and exFAT keep no stamp of a folder's last change of entries worth trusting, a network drive's may
// come from another clock or a cache of its own, removable media may be written by another system: the
// cache is used only where the file system says NTFS or ReFS on a fixed drive, and where it shows here and
// now that a created and a removed entry move its folder's stamp.
bool VolumeStampsTrusted(const std::wstring& root, const std::wstring& scratchParent) {
    wchar_t system[MAX_PATH + 1] = {};
    if (GetDriveTypeW(root.c_str()) != DRIVE_FIXED ||
        !GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, system, MAX_PATH + 1) ||
        (!TextEquals(system, L"NTFS") && !TextEquals(system, L"ReFS"))) {
        return false;
    }
    const std::wstring scratch = JoinPath(scratchParent, runfiles::StampTest);
    const std::wstring entry = scratch + L"\\e";
    // What a run ended half-way left goes first.
    DeleteFileW(entry.c_str());
    RemoveDirectoryW(scratch.c_str());
    if (!CreateDirectoryW(scratch.c_str(), nullptr)) {
        return false;
    }
    bool moves = SetStampLongAgo(scratch) && FolderStamp(scratch) == kLongAgo;
    if (moves) {
        FileHandle created(
            CreateFileW(entry.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        moves = created && FolderStamp(scratch) != kLongAgo;
    }
    moves = moves && SetStampLongAgo(scratch) && FolderStamp(scratch) == kLongAgo && DeleteFileW(entry.c_str()) &&
            FolderStamp(scratch) != kLongAgo;
    DeleteFileW(entry.c_str());
    RemoveDirectoryW(scratch.c_str());
    return moves;
}

WalkCache::WalkCache(const ScanSettings& s, const std::vector<std::wstring>& roots) {
    if (s.dataFolder.empty()) {
        return;
    }
    file_ = JoinPath(s.dataFolder, runfiles::WalkCache);
    roots_ = roots;
    fingerprint_ = (s.mode == ScanMode::AllFolders ? L"all|" : L"partial|") + s.windowsFolder + L"|" + s.systemFolder +
                   L"|" + s.startMenu + L"|" + s.desktop + L"|" + s.sendTo;
    const std::wstring dataRoot = DriveRoot(s.dataFolder);
    const auto trusted = s.trustStamps ? s.trustStamps : VolumeStampsTrusted;
    for (const auto& root : roots) {
        fingerprint_ += L"|" + VolumeLine(root);
        if (trusted(root, TextEquals(root, dataRoot) ? s.dataFolder : root)) {
            trustedRoots_.push_back(root);
        }
    }
    header_.append(kMagic);
    PutText(header_, fingerprint_, 2);
    new_ = header_;
    out_ = std::make_unique<LineFileWriter>(file_);
    if (!Load()) {
        old_.clear();
        entries_.clear();
    }
}

bool WalkCache::Load() {
    if (trustedRoots_.empty() || !cachefile::ReadUnits(file_, old_)) {
        return false;
    }
    const std::size_t header = header_.size();
    if (old_.size() < header || std::wstring_view(old_).substr(0, header) != header_) {
        return false;
    }
    Reader r{old_, header};
    while (r.ok && r.at < r.units.size()) {
        Entry entry;
        entry.begin = r.at;
        const Listed head = ReadHead(r);
        ReadListing(r, nullptr);
        entry.end = r.at;
        entry.stamp = head.stamp;
        entry.path = head.path;
        // A folder outside the walked roots is no listing of this walk: the cache was made otherwise.
        const bool inRoots = std::any_of(roots_.begin(), roots_.end(),
                                         [&](const std::wstring& root) { return TextBeginsWith(head.path, root); });
        if (!r.ok || !inRoots || head.path.size() >= MAX_PATH) {
            return false;
        }
        entry.trusted = OnTrustedVolume(head.path) && head.stamp != 0 && head.stamp + kRacyTicks < head.listedAt;
        if (!entries_.emplace(head.path, entry).second) {
            return false;
        }
    }
    return r.ok;
}

WalkCache::~WalkCache() {
    StopStamps();
}

void WalkCache::StartStamps() {
    if (state_ || entries_.empty()) {
        return;
    }
    for (auto& [path, entry] : entries_) {
        if (entry.trusted) {
            asked_.push_back(&entry);
        }
    }
    std::sort(asked_.begin(), asked_.end(), [](const Entry* a, const Entry* b) { return a->begin < b->begin; });
    state_ = std::make_unique<std::atomic<std::uint8_t>[]>(asked_.size());
    for (std::size_t k = 0; k < asked_.size(); ++k) {
        asked_[k]->asked = k;
    }
    // A stamp waits on the file system more than it computes: one asker per processor, and the walk itself
    // asks whatever they have not reached when it gets there.
    const unsigned askers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < askers; ++i) {
        try {
            askers_.emplace_back([this] {
                constexpr std::size_t kTurn = 32;
                for (std::size_t at; !stopAsking_ && (at = nextAsked_.fetch_add(kTurn)) < asked_.size();) {
                    for (std::size_t k = at; k < std::min(at + kTurn, asked_.size()) && !stopAsking_; ++k) {
                        (void)Claim(k);
                    }
                }
            });
        } catch (const std::system_error&) {
            break; // no thread to be had: the walk asks each stamp itself
        }
    }
}

bool WalkCache::Claim(std::size_t k) {
    std::uint8_t free = 0;
    if (!state_[k].compare_exchange_strong(free, 1)) {
        return false;
    }
    asked_[k]->now = FolderStamp(std::wstring(asked_[k]->path));
    state_[k].store(2, std::memory_order_release);
    return true;
}

void WalkCache::Stamp(std::size_t k) {
    if (Claim(k)) {
        return;
    }
    while (state_[k].load(std::memory_order_acquire) != 2) {
        std::this_thread::yield(); // an asker has it: one stamp's time at most
    }
}

void WalkCache::AskStamps() {
    StartStamps();
    for (std::size_t k = 0; k < asked_.size(); ++k) {
        Stamp(k);
    }
    StopStamps();
}

void WalkCache::StopStamps() {
    stopAsking_ = true;
    for (auto& asker : askers_) {
        asker.join();
    }
    askers_.clear();
}

FolderListing WalkCache::List(const std::wstring& folder, bool withFiles, std::uint64_t stamp) {
    const auto found = entries_.find(folder);
    if (found != entries_.end()) {
        const Entry& entry = found->second;
        if (entry.trusted && state_) {
            Stamp(entry.asked);
        }
        if (entry.trusted && entry.now != 0 && entry.now == entry.stamp) {
            Reader r{std::wstring_view(old_).substr(0, entry.end), entry.begin};
            const Listed head = ReadHead(r);
            if (head.withFiles == withFiles) {
                FolderListing listing;
                ReadListing(r, &listing);
                new_.append(old_, entry.begin, entry.end - entry.begin);
                Write(false);
                ++reused_;
                return listing;
            }
        }
        if (entry.now != 0) {
            stamp = entry.now; // asked later than the parent's listing was made
        }
    }
    const std::uint64_t listedAt = Now();
    FolderListing listing = ListFolder(folder, withFiles);
    if (listing.ok && stamp != 0 && OnTrustedVolume(folder)) {
        Keep(folder, withFiles, stamp, listedAt, listing);
    }
    return listing;
}

bool WalkCache::OnTrustedVolume(std::wstring_view folder) const {
    return std::any_of(trustedRoots_.begin(), trustedRoots_.end(),
                       [&](const std::wstring& root) { return TextBeginsWith(folder, root); });
}

void WalkCache::Keep(const std::wstring& folder, bool withFiles, std::uint64_t stamp, std::uint64_t listedAt,
                     const FolderListing& listing) {
    Put(new_, stamp, 4);
    Put(new_, listedAt, 4);
    Put(new_, withFiles ? 1 : 0, 1);
    PutText(new_, folder, 1);
    Put(new_, listing.Dir1.size(), 2);
    Put(new_, listing.File1.size(), 2);
    const std::unordered_set<std::wstring> links(listing.links.begin(), listing.links.end());
    for (std::size_t k = 0; k < listing.Dir1.size(); ++k) {
        Put(new_, k < listing.stamps.size() ? listing.stamps[k] : 0, 4);
        Put(new_, links.count(listing.Dir1[k]) ? 1 : 0, 1);
        PutText(new_, listing.Dir1[k], 1);
    }
    for (const auto& name : listing.File1) {
        PutText(new_, name, 1);
    }
    Write(false);
}

// Half a megabyte of units at a time: the cache of a drive of a million files is never held whole.
void WalkCache::Write(bool all) {
    if (out_ && (all || new_.size() >= (1u << 18))) {
        sum_ = Checksum(new_, sum_);
        if (all) {
            Put(new_, sum_, 4);
        }
        (void)out_->Write(std::string_view(reinterpret_cast<const char*>(new_.data()), new_.size() * sizeof(wchar_t)));
        new_.clear();
    }
}

std::wstring WalkCache::TemporaryName() const {
    return out_ ? out_->TemporaryName() : std::wstring();
}

FileResult WalkCache::Save() {
    StopStamps();
    if (!out_) {
        return {};
    }
    Write(true);
    return out_->Commit();
}

} // namespace ruvex
