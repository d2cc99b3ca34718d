// Where a walk with the cache spends its time, the engine alone on C: and X: in partial mode: reading and
// indexing the cache (with the volume test), asking every cached folder for its stamp, the walk's own work
// on the lists (the listings of the changed folders included), the snapshot and cache writes; each against
// the bare one-thread walk of the same drives, side by side in one run. 1 % of X:'s folders are changed between
// the walk that leaves the cache and the one that uses it (and put back after).
#include "BenchSupport.h"
#include "base/codec.h"
#include "support/TempFolder.h"
#include "uninstaller/monitor/cachefile.h"
#include "uninstaller/monitor/walkcache.h"

using namespace bench;

namespace {

ruvex::ScanSettings Settings(const std::wstring& dataFolder) {
    ruvex::ScanSettings s;
    s.windowsFolder = L"C:\\windows";
    s.systemFolder = L"C:\\windows\\system32";
    s.secondDrive = L"x:";
    s.startMenu = s.desktop = s.sendTo = L"\\";
    s.dataFolder = dataFolder;
    return s;
}

void Profile(const char* part, double seconds, double bare) {
    std::printf("| walk with the cache, engine alone (X:): %s | %.2f s | %.2f s | %.3f | profile | |\n", part, seconds,
                bare, seconds / bare);
    std::fflush(stdout);
}

} // namespace

int main() {
    if (!DrivePresent(L"X:\\")) {
        Fail("drive X: is not mapped: run scripts/bench");
    }
    testsupport::TempFolder data(L"rvxprofile");
    const ruvex::ScanSettings s = Settings(data.path());
    const std::vector<std::wstring> roots{L"C:\\", L"x:\\"};
    QuietHost host;
    ruvex::WalkLists full;
    const double first = Seconds([&] { (void)ruvex::ScanDrives(s, full, host); });
    std::vector<std::wstring> changed;
    for (std::size_t i = 50; i < full.List1.size(); i += 100) {
        if (full.List1[i][0] != L'C') {
            changed.push_back(full.List1[i] + L"\\rvx-bench-changed.txt");
            ruvex::FileHandle(
                CreateFileW(changed.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        }
    }
    const double bareBefore = Seconds([&] { (void)BareWalk(roots, false); });
    const std::wstring cacheFile = data / L"walkcache.dat";
    std::wstring units;
    const double read = Seconds([&] { (void)ruvex::cachefile::ReadUnits(cacheFile, units); });
    double index = 0, stamps = 0;
    {
        std::unique_ptr<ruvex::WalkCache> cache;
        index = Seconds([&] { cache = std::make_unique<ruvex::WalkCache>(s, roots); });
        stamps = Seconds([&] { cache->AskStamps(); });
    }
    ruvex::WalkLists cached;
    const double walk = Seconds([&] { (void)ruvex::ScanDrives(s, cached, host); });
    std::string bytes;
    (void)ruvex::ReadFileBytes(cacheFile, bytes);
    const double cacheWrite = Seconds([&] { (void)ruvex::ReplaceFileContents(data / L"copy.dat", bytes); });
    const double snapshots = Seconds([&] {
        (void)ruvex::SaveListToFile(cached.List1, data.path(), L"dir_bf.dat", host);
        (void)ruvex::SaveListToFile(cached.List2, data.path(), L"file_bf.dat", host);
    });
    const double bareAfter = Seconds([&] { (void)BareWalk(roots, false); });
    for (const auto& file : changed) {
        DeleteFileW(file.c_str());
    }
    const double bare = (bareBefore + bareAfter) / 2;
    std::printf("profile: full walk %.2f s (%zu folders), walk with the cache %.2f s (%zu of them from the cache, %zu "
                "changed), cache %zu bytes, bare %.2f s and %.2f s\n",
                first, full.List1.size(), walk, cached.reused, changed.size(), bytes.size(), bareBefore, bareAfter);
    Profile("the whole walk", walk, bare);
    Profile("reading the cache file", read, bare);
    Profile("reading, checking and indexing the cache, and the volume test", index, bare);
    Profile("asking every cached folder for its stamp", stamps, bare);
    Profile("the rest: the lists, the changed folders' listings, the cache's rewrite", walk - index - stamps, bare);
    Profile("of which writing the cache (measured apart)", cacheWrite, bare);
    Profile("saving both snapshots afterwards (measured apart)", snapshots, bare);
    Profile("the full walk that left the cache", first, bare);
    return 0;
}
