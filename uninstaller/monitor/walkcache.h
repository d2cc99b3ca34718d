// What a walk listed, kept in the data folder so that the next walk lists only the folders that changed.
#pragma once

#include "base/safefile.h"
#include "uninstaller/monitor/cachefile.h"
#include "uninstaller/monitor/snapshot.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ruvex {

// A folder's last-write time (0: not a plain folder, or it cannot be asked).
[[nodiscard]] std::uint64_t FolderStamp(const std::wstring& folder);

// Whether a volume's folder time stamps can be trusted to tell a change of entries: a local fixed NTFS or
// ReFS volume whose scratch folder's stamp moves when an entry is created in it and when one is removed.
// The scratch folder is made in scratchParent (a folder on that volume).
[[nodiscard]] bool VolumeStampsTrusted(const std::wstring& root, const std::wstring& scratchParent);

// The listings of one walk, read from the last walk's cache and written for the next. Every folder that the
// walk enters goes through List; a folder whose stamp is the one kept (and was not listed within the racy
// seconds of that stamp) is served from the cache, every other one is listed. A cache that is missing,
// damaged, or made for other settings, drives or volumes serves nothing.
class WalkCache {
public:
    // No cache: every folder is listed and nothing is kept.
    WalkCache() = default;
    // The cache of the walk of roots with settings, in the data folder (none without one).
    WalkCache(const ScanSettings& settings, const std::vector<std::wstring>& roots);
    WalkCache(const WalkCache&) = delete;
    WalkCache& operator=(const WalkCache&) = delete;

    ~WalkCache();

    // Starts asking the cached folders for their stamps on a few threads, in the order the last walk listed
    // them (the order this walk will want them), so that the asking runs beside the walk instead of before it.
    // Before the first List.
    void StartStamps();
    // Asks every cached folder for its stamp and waits until all are known (the profile times it apart).
    void AskStamps();

    // The listing of folder, stamp being its last-write time as known before this call (from its parent's
    // listing); kept for the next walk when the folder could be listed.
    [[nodiscard]] FolderListing List(const std::wstring& folder, bool withFiles, std::uint64_t stamp);

    // Writes the cache for the next walk through the safe rewrite (a failure leaves the old one, still a
    // sound hint). Until then it grows in a temporary file beside it, dropped unless saved.
    FileResult Save();
    // That temporary file's name (no folder), empty when there is none: a walk of its folder leaves it out.
    [[nodiscard]] std::wstring TemporaryName() const;

    [[nodiscard]] std::size_t Reused() const noexcept { return reused_; }

private:
    struct Entry {
        std::wstring_view path;         // in old_
        std::size_t begin = 0, end = 0; // the entry's units in old_
        std::uint64_t stamp = 0;        // as kept
        std::uint64_t now = 0;          // as asked by this walk (0: not asked or not a plain folder)
        bool trusted = false;           // on a trusted volume, and not listed within the racy seconds
        std::size_t asked = 0;          // its place in asked_ (trusted entries only)
    };
    [[nodiscard]] bool Load();
    [[nodiscard]] bool OnTrustedVolume(std::wstring_view folder) const;
    void Keep(const std::wstring& folder, bool withFiles, std::uint64_t stamp, std::uint64_t listedAt,
              const FolderListing& listing);
    void Write(bool all);
    // Asks asked_[k] for its stamp unless another thread has taken it; whether this one asked.
    [[nodiscard]] bool Claim(std::size_t k);
    // Asks asked_[k] for its stamp unless another thread has taken it; then waits until it is known.
    void Stamp(std::size_t k);
    void StopStamps();

    std::wstring file_;        // empty: no cache
    std::wstring fingerprint_; // the settings, roots and volumes the cache is for
    std::vector<std::wstring> roots_;
    std::vector<std::wstring> trustedRoots_; // the roots on volumes that passed the test
    std::wstring old_;
    std::unordered_map<std::wstring_view, Entry> entries_;
    std::vector<Entry*> asked_;                          // the trusted entries in the cache's order
    std::unique_ptr<std::atomic<std::uint8_t>[]> state_; // per asked_: 0 not taken, 1 being asked, 2 known
    std::atomic<std::size_t> nextAsked_{0};
    std::atomic<bool> stopAsking_{false};
    std::vector<std::thread> askers_;
    std::wstring header_;                 // the units every cache for this walk begins with
    std::unique_ptr<LineFileWriter> out_; // the next cache, written as the walk goes
    std::wstring new_;                    // its units not yet written
    std::uint64_t sum_ = cachefile::kChecksumStart;
    std::size_t reused_ = 0;
};

} // namespace ruvex
