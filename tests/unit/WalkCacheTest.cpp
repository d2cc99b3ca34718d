// The caches of the walk and of the missing-file check: with them, exactly the answers without them. The
// walks compare the whole of C:, so they run alone (tests/CMakeLists.txt).
#include "uninstaller/monitor/walkcache.h"

#include "ScriptedHost.h"
#include "base/codec.h"
#include "base/handles.h"
#include "base/path.h"
#include "support/TempFolder.h"
#include "uninstaller/monitor/filepath.h"
#include "uninstaller/monitor/runfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace ruvex;
using testsupport::TempFolder;

namespace {

constexpr std::uint64_t kHour = 3600ull * 10'000'000;

std::uint64_t NowTicks() {
    FILETIME t;
    GetSystemTimeAsFileTime(&t);
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

void SetStamp(const std::wstring& folder, std::uint64_t ticks) {
    FileHandle h(CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FILETIME t{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
    ASSERT_TRUE(h && SetFileTime(h.get(), nullptr, nullptr, &t)) << folder;
}

void MakeFile(const std::wstring& path) {
    ASSERT_TRUE(ReplaceFileContents(path, "x")) << path;
}

// Every folder and file below (and with) root, folders first, each kind in the order found.
void Collect(const std::wstring& root, std::vector<std::wstring>& folders, std::vector<std::wstring>& files) {
    folders.push_back(root);
    for (std::size_t k = folders.size() - 1; k < folders.size(); ++k) {
        FolderListing l = ListFolder(folders[k], true);
        for (const auto& d : l.Dir1) {
            folders.push_back(JoinPath(folders[k], d));
        }
        for (const auto& f : l.File1) {
            files.push_back(JoinPath(folders[k], f));
        }
    }
}

// A tree's folders an hour old: older than the racy seconds, as a system's folders are.
void Age(const std::wstring& root) {
    std::vector<std::wstring> folders, files;
    Collect(root, folders, files);
    for (const auto& f : folders) {
        SetStamp(f, NowTicks() - kHour);
    }
}

struct Walked {
    ScanResult result = ScanResult::Completed;
    WalkLists lists;
};

Walked Walk(const ScanSettings& s) {
    Walked w;
    testsupport::ScriptedHost host;
    w.result = ScanDrives(s, w.lists, host);
    return w;
}

// The cached walk against a full one right after it (the cache removed): the same lists, entry for entry.
void ExpectSameAsFullWalk(const Walked& cached, const ScanSettings& s) {
    DeleteFileW(JoinPath(s.dataFolder, runfiles::WalkCache).c_str());
    Walked full = Walk(s);
    ASSERT_EQ(cached.result, ScanResult::Completed);
    ASSERT_EQ(full.result, ScanResult::Completed);
    EXPECT_EQ(full.lists.reused, 0u);
    // The first entry that differs, rather than two lists of the whole drive.
    auto same = [](const std::vector<std::wstring>& a, const std::vector<std::wstring>& b) {
        auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        EXPECT_TRUE(at.first == a.end() && at.second == b.end())
            << "at entry " << (at.first - a.begin()) << ": "
            << testing::PrintToString(at.first == a.end() ? std::wstring(L"(end)") : *at.first) << " against "
            << testing::PrintToString(at.second == b.end() ? std::wstring(L"(end)") : *at.second);
    };
    same(cached.lists.List1, full.lists.List1);
    same(cached.lists.List2, full.lists.List2);
    EXPECT_EQ(cached.lists.skipped, full.lists.skipped);
}

// A test tree below C:, with the data folder inside it, its files recorded in partial mode too.
struct Fixture {
    TempFolder temp{L"walkcache"};
    std::wstring tree = temp / L"tree";
    ScanSettings settings;
    Fixture() {
        CreateDirectoryW(tree.c_str(), nullptr);
        CreateDirectoryW((tree + L"\\Data").c_str(), nullptr);
        settings.windowsFolder = L"C:\\windows";
        settings.systemFolder = L"C:\\windows\\system32";
        settings.startMenu = tree + L"\\";
        settings.desktop = L"\\";
        settings.sendTo = L"\\";
        settings.dataFolder = tree + L"\\Data";
    }
};

// Folders at random parents, files in random folders; some names the code page lacks (left out, counted).
void GrowRandomTree(const std::wstring& root, std::mt19937& random, int folders, int files) {
    std::vector<std::wstring> made{root};
    const wchar_t* stems[] = {L"a", L"Bb", L"ｿﾌﾄ", L"表", L"Z z", L"caf\u00e9"};
    for (int k = 0; k < folders; ++k) {
        std::wstring path = made[random() % made.size()] + L"\\" + stems[random() % 6] + std::to_wstring(k);
        ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
        made.push_back(path);
    }
    for (int k = 0; k < files; ++k) {
        MakeFile(made[random() % made.size()] + L"\\" + stems[random() % 6] + std::to_wstring(k) + L".txt");
    }
}

// Changes at random places and depths between two walks: files and folders added, removed and renamed.
void ChangeAtRandom(const std::wstring& root, std::mt19937& random, int changes) {
    for (int k = 0; k < changes; ++k) {
        std::vector<std::wstring> folders, files;
        Collect(root, folders, files);
        const std::wstring folder = folders[random() % folders.size()];
        const bool notRoot = folder != root && folder.find(L"\\Data") == std::wstring::npos;
        const std::wstring name = L"n" + std::to_wstring(k);
        switch (random() % 6) {
        case 0:
            MakeFile(JoinPath(folder, name + L".txt"));
            break;
        case 1:
            if (!files.empty()) {
                DeleteFileW(files[random() % files.size()].c_str());
            }
            break;
        case 2:
            if (!files.empty()) {
                const std::wstring& file = files[random() % files.size()];
                MoveFileW(file.c_str(), JoinPath(FolderPart(file), name + L".txt").c_str());
            }
            break;
        case 3:
            CreateDirectoryW(JoinPath(folder, name).c_str(), nullptr);
            MakeFile(JoinPath(folder, name + L"\\in.txt"));
            break;
        case 4:
            if (notRoot) {
                testsupport::RemoveTree(folder);
            }
            break;
        default:
            if (notRoot) {
                MoveFileW(folder.c_str(), JoinPath(FolderPart(folder), name).c_str());
            }
            break;
        }
    }
}

} // namespace

// Seeded random trees, changed at random between a first walk and a second one that uses the first's
// cache; also the data folder changing, a folder made unlistable, names the code page lacks, paths past
// MAX_PATH, and both modes.
TEST(WalkCache, AWalkWithTheCacheGivesTheFullWalksListsOnRandomlyChangedTrees) {
    struct Row {
        unsigned seed;
        ScanMode mode;
        int folders, files, changes;
    };
    for (const Row& row : {Row{1, ScanMode::Partial, 60, 200, 12}, Row{2, ScanMode::Partial, 120, 300, 30},
                           Row{3, ScanMode::Partial, 30, 60, 3}, Row{4, ScanMode::AllFolders, 80, 250, 20}}) {
        SCOPED_TRACE(row.seed);
        Fixture f;
        f.settings.mode = row.mode;
        std::mt19937 random(row.seed);
        GrowRandomTree(f.tree, random, row.folders, row.files);
        // A chain past MAX_PATH: its end is out of reach and counted.
        std::wstring deep = f.tree + L"\\deep";
        while (deep.size() < MAX_PATH + 20) {
            ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
            deep += L"\\" + std::wstring(30, L'd');
        }
        CreateDirectoryW(JoinPath(f.tree, L"locked").c_str(), nullptr);
        Age(f.tree);
        Walked first = Walk(f.settings);
        ASSERT_EQ(first.result, ScanResult::Completed);

        ChangeAtRandom(f.tree, random, row.changes);
        MakeFile(JoinPath(f.settings.dataFolder, L"Ruvex.exe"));
        // An entry added, then the folder held without sharing: it cannot be listed now.
        MakeFile(JoinPath(f.tree, L"locked\\new.txt"));
        FileHandle lock(CreateFileW(JoinPath(f.tree, L"locked").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        ASSERT_TRUE(lock);
        Walked cached = Walk(f.settings);
        EXPECT_GT(cached.lists.reused, first.lists.List1.size() / 2) << "the cache served too little";
        ExpectSameAsFullWalk(cached, f.settings);
    }
}

// A folder listed within the racy seconds of its stamp is listed again even when its stamp has not moved (a
// change within one tick of a coarse clock); an older one is trusted: a program that sets a folder's stamp
// back after adding to it hides the addition from the next walk (the known limit).
TEST(WalkCache, AFolderListedWithinTheRacySecondsOfItsStampIsListedAgain) {
    Fixture f;
    for (const wchar_t* name : {L"old", L"fresh"}) {
        CreateDirectoryW(JoinPath(f.tree, name).c_str(), nullptr);
    }
    Age(f.tree);
    const std::wstring fresh = JoinPath(f.tree, L"fresh");
    SetStamp(fresh, NowTicks());
    ASSERT_EQ(Walk(f.settings).result, ScanResult::Completed);
    for (const wchar_t* name : {L"old", L"fresh"}) {
        const std::wstring folder = JoinPath(f.tree, name);
        const std::uint64_t stamp = FolderStamp(folder);
        MakeFile(JoinPath(folder, L"added.txt"));
        SetStamp(folder, stamp);
    }
    Walked cached = Walk(f.settings);
    auto has = [&](const wchar_t* file) {
        const std::wstring path = JoinPath(f.tree, file);
        return std::find(cached.lists.List2.begin(), cached.lists.List2.end(), path) != cached.lists.List2.end();
    };
    EXPECT_TRUE(has(L"fresh\\added.txt"));
    EXPECT_FALSE(has(L"old\\added.txt")); // the limit
}

// A cache that cannot be trusted serves nothing and stops nothing: the walk lists every folder, as a full
// walk does, and leaves a sound cache for the next.
TEST(WalkCache, AMissingDamagedOrForeignCacheOrAnUntrustedVolumeGivesAFullWalk) {
    Fixture f;
    std::mt19937 random(7);
    GrowRandomTree(f.tree, random, 20, 40);
    Age(f.tree);
    const std::wstring file = JoinPath(f.settings.dataFolder, runfiles::WalkCache);
    ASSERT_EQ(Walk(f.settings).result, ScanResult::Completed);
    std::string sound;
    ASSERT_TRUE(ReadFileBytes(file, sound));
    ASSERT_GT(Walk(f.settings).lists.reused, 0u);

    struct Damage {
        const char* what;
        std::string bytes;
        ScanMode mode = ScanMode::Partial;
        bool untrusted = false;
    };
    std::string flipped = sound;
    flipped[flipped.size() / 2] ^= 0x20;
    std::string otherVersion = sound;
    otherVersion[14] ^= 1; // the version unit after the magic
    const Damage damages[] = {
        {"missing", ""},
        {"cut short", sound.substr(0, sound.size() / 2)},
        {"cut at an odd byte", sound.substr(0, sound.size() - 3)},
        {"a byte changed", flipped},
        {"another version", otherVersion},
        {"made for the other mode", sound, ScanMode::AllFolders},
        {"a volume failing the stamp test", sound, ScanMode::Partial, true},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        if (d.bytes.empty()) {
            DeleteFileW(file.c_str());
        } else {
            ASSERT_TRUE(ReplaceFileContents(file, d.bytes));
        }
        ScanSettings s = f.settings;
        s.mode = d.mode;
        if (d.untrusted) {
            s.trustStamps = [](const std::wstring&, const std::wstring&) { return false; };
        }
        Walked w = Walk(s);
        EXPECT_EQ(w.lists.reused, 0u);
        ExpectSameAsFullWalk(w, s);
    }
}

// Under Wine the prefix's drive passes; the scratch folder is gone afterwards.
TEST(WalkCache, TheVolumeTestTrustsThisDriveAndLeavesNothingBehind) {
    TempFolder data;
    EXPECT_TRUE(VolumeStampsTrusted(L"C:\\", data.path()));
    EXPECT_FALSE(FolderExists(data / runfiles::StampTest));
    EXPECT_FALSE(VolumeStampsTrusted(L"C:\\", data / L"absent"));
}

// The missing-file check with its cache answers each line as the per-line rule does: folders unchanged with
// the same lines are answered from the cache, everything else is asked (a restored backup naming a file gone
// from an unchanged folder, a line added by hand, a drive that does not answer, a link, long and 8.3 names).
TEST(CheckCache, TheCheckWithItsCacheAnswersEachLineAsThePerLineRule) {
    TempFolder data{L"checkdata"};
    TempFolder dir{L"checkcache"};
    std::vector<std::wstring> lines;
    for (const wchar_t* folder : {L"same", L"grown", L"emptied", L"restored", L"still"}) {
        CreateDirectoryW((dir / folder).c_str(), nullptr);
        for (int k = 0; k < 14; ++k) { // more than a listing's worth, and fewer
            const std::wstring file = dir / folder + L"\\f" + std::to_wstring(k) + L".txt";
            if (k < 13 || std::wstring(folder) != L"same") {
                MakeFile(file);
            }
            lines.push_back(file);
        }
    }
    const std::wstring longName = dir / L"same\\long file name.text";
    MakeFile(longName);
    wchar_t shortPath[MAX_PATH] = {};
    GetShortPathNameW(longName.c_str(), shortPath, MAX_PATH);
    lines.insert(lines.end(), {longName, shortPath, testsupport::AbsentDrive() + L"\\x.exe",
                               L"C:\\ruvex-faults\\loop\\unreadable\\uninstall.dat", dir / L"same",
                               dir / (std::wstring(MAX_PATH, L'n') + L".txt")});
    const std::wstring restored = dir / L"restored\\f3.txt";
    DeleteFileW(restored.c_str()); // gone before the first check: its line was dropped then
    Age(dir.path());
    auto check = [&](const std::vector<std::wstring>& asked, std::size_t& reused) {
        CheckCache cache(data.path());
        std::vector<PathState> states = PathProbe().ProbeAll(asked, &cache);
        EXPECT_TRUE(cache.Save());
        reused = cache.Reused();
        PathProbe each;
        for (std::size_t i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(states[i], each.Probe(asked[i])) << testing::PrintToString(asked[i]);
        }
    };
    std::size_t reused = 0;
    check(lines, reused);
    EXPECT_EQ(reused, 0u);
    check(lines, reused);
    EXPECT_GE(reused, 3u); // grown, emptied, still: not "same" (8.3 and missing names) nor "restored"
    // Between two checks: a file added and one removed; the backup of the lines restored; a line by hand.
    MakeFile(dir / L"grown\\new.txt");
    DeleteFileW((dir / L"emptied\\f0.txt").c_str());
    std::vector<std::wstring> later = lines;
    later.push_back(dir / L"grown\\new.txt");
    later.push_back(dir / L"restored\\by hand.txt");
    check(later, reused);
    check(later, reused);
    EXPECT_GE(reused, 1u); // still
}
