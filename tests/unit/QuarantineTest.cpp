#include "uninstaller/manage/quarantine.h"

#include "base/codec.h"
#include "base/path.h"
#include "base/safefile.h"
#include "support/TempFolder.h"
#include "uninstaller/manage/deletion.h"
#include "uninstaller/manage/undo.h"
#include "uninstaller/monitor/database.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>

using namespace ruvex;
using testsupport::TempFolder;

namespace {

using Lines = std::vector<std::wstring>;

std::string Bytes(const std::wstring& path) {
    std::string bytes;
    (void)ReadFileBytes(path, bytes);
    return bytes;
}

// A data folder, a Windows folder with win.ini and a software's files, all in one temporary folder.
class Kept : public ::testing::Test {
protected:
    TempFolder root{L"kept"};
    std::wstring data = root / L"data", windows = root / L"WINDOWS", app = root / L"App";
    std::wstring a = app + L"\\a.txt", b = app + L"\\sub\\b.dll";
    void SetUp() override {
        for (const auto& folder : {data, windows, app, app + L"\\sub"}) {
            CreateDirectoryW(folder.c_str(), nullptr);
        }
        ASSERT_TRUE(ReplaceFileContents(a, "first"));
        ASSERT_TRUE(ReplaceFileContents(b, std::string(5000, 'b')));
        ASSERT_TRUE(ReplaceFileLines(windows + L"\\win.ini", {L"[Keep]", L"k=1"}));
    }
    // The run of an uninstall that moved a and b and kept the record and a section.
    std::wstring MoveAll() {
        FileResult error;
        auto run = Quarantine::Begin(data, L"Soft", error);
        EXPECT_TRUE(run) << error.error;
        if (!run) {
            return {};
        }
        EXPECT_TRUE(run->Keep(L"record.dat", JoinLines({L"[Soft]", L"-[Soft]", a, b})));
        EXPECT_TRUE(run->Keep(L"winini.dat", JoinLines({L"[Soft]", L"run=a.txt"})));
        // 499 files that were never there put b into the run's second folder of files.
        Lines announced{a};
        for (int n = 2; n <= 500; ++n) {
            announced.push_back(app + L"\\never" + std::to_wstring(n));
        }
        EXPECT_TRUE(run->Announce(announced));
        DeletionGate gate({}, {}, run.get());
        EXPECT_EQ(gate.Delete(a), Deletion::Deleted);
        EXPECT_EQ(gate.Delete(b), Deletion::Deleted); // not announced: its line is written on the way
        EXPECT_EQ(run->Moved(), 2u);
        return run->Folder();
    }
};

} // namespace

// Moved by rename into a run only administrators can write, named by its manifest; undo puts back the files
// (folders made again), the win.ini section and the record, and the run goes.
TEST_F(Kept, AMovedRunComesBackWholeAndLeavesNothing) {
    ASSERT_TRUE(WriteAllLines(data, {L"[Other]", L"C:\\o.txt"}));
    const std::string bBytes = Bytes(b);
    const std::wstring folder = MoveAll();
    EXPECT_FALSE(FileExists(a));
    EXPECT_FALSE(FileExists(b));
    EXPECT_TRUE(OnlyAdministratorsWrite(folder));
    EXPECT_TRUE(OnlyAdministratorsWrite(QuarantineFolder(data)));
    const Lines manifest = ReadAnsiLines(folder + L"\\manifest.txt").lines;
    ASSERT_EQ(manifest.size(), 503u);
    EXPECT_EQ((Lines{manifest[0], manifest[1], manifest[2], manifest[502]}),
              (Lines{L"Ruvex kept run 1", L"N:Soft", L"F:1:" + a, L"F:501:" + b}));
    EXPECT_TRUE(FileExists(folder + L"\\1\\501"));
    RemoveDirectoryW((app + L"\\sub").c_str());

    std::vector<KeptRun> runs = ListKeptRuns(data);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].refusal, RunRefusal::None);
    EXPECT_EQ(runs[0].name, L"Soft");
    EXPECT_EQ(runs[0].kept, 2u);
    EXPECT_EQ(runs[0].bytes, 5005u);
    EXPECT_EQ(runs[0].stamp.size(), 19u);

    UndoOutcome outcome = UndoKeptRun(runs[0], {data, windows, L"C:\\windows\\system32"});
    EXPECT_EQ(outcome.restored, 2u);
    EXPECT_TRUE(outcome.occupied.empty());
    EXPECT_TRUE(outcome.runRemoved);
    EXPECT_EQ(Bytes(a), "first");
    EXPECT_EQ(Bytes(b), bBytes);
    EXPECT_EQ(ReadAnsiLines(windows + L"\\win.ini").lines, (Lines{L"[Keep]", L"k=1", L"[Soft]", L"run=a.txt"}));
    EXPECT_EQ(ReadAllLines(data).lines, (Lines{L"[Other]", L"C:\\o.txt", L"[Soft]", L"-[Soft]", a, b}));
    EXPECT_FALSE(FolderExists(folder));
    EXPECT_TRUE(ListKeptRuns(data).empty());
}

// A file put at a kept path meanwhile stays, the kept one stays kept and is named; the record of the name
// that is there takes the lines; a second undo adds nothing twice.
TEST_F(Kept, AFileStandingAtItsPlaceStaysAndKeepsItsKeptTwin) {
    const std::wstring folder = MoveAll();
    ASSERT_TRUE(ReplaceFileContents(a, "new"));
    ASSERT_TRUE(WriteAllLines(data, {L"[soft]", L"C:\\n.txt"}));
    UndoOutcome outcome = UndoKeptRun(ReadKeptRun(folder), {data, windows, L"C:\\windows\\system32"});
    EXPECT_EQ(outcome.restored, 1u);
    EXPECT_EQ(outcome.occupied, Lines{a});
    EXPECT_TRUE(outcome.recordJoined);
    EXPECT_FALSE(outcome.runRemoved);
    EXPECT_EQ(Bytes(a), "new");
    EXPECT_EQ(ReadAllLines(data).lines, (Lines{L"[soft]", L"-[Soft]", a, b, L"C:\\n.txt"}));
    const std::wstring message = UndoMessage(ReadKeptRun(folder), outcome);
    EXPECT_NE(message.find(a), std::wstring::npos) << "the file that stays kept is named";

    KeptRun left = ReadKeptRun(folder);
    EXPECT_EQ(left.kept, 1u);
    outcome = UndoKeptRun(left, {data, windows, L"C:\\windows\\system32"});
    EXPECT_EQ(outcome.occupied, Lines{a});
    EXPECT_EQ(ReadAllLines(data).lines.size(), 5u);
    EXPECT_TRUE(DestroyKeptRun(ReadKeptRun(folder)));
    EXPECT_FALSE(FolderExists(folder));
    EXPECT_EQ(Bytes(a), "new");
}

// An undo ended after the database took the record back, before the run let go of it: finished, it adds no line
// twice and joins nothing.
TEST_F(Kept, AnUndoEndedAfterTheRecordWentBackIsFinishedWithoutDoublingIt) {
    const Lines database{L"[Other]", L"C:\\o.txt", L"[Soft]", L"-[Soft]", a, b};
    ASSERT_TRUE(WriteAllLines(data, database));
    UndoOutcome outcome = UndoKeptRun(ReadKeptRun(MoveAll()), {data, windows, L"C:\\windows\\system32"});
    EXPECT_FALSE(outcome.recordJoined);
    EXPECT_TRUE(outcome.runRemoved);
    EXPECT_EQ(ReadAllLines(data).lines, database);
}

// A run that is not the program's own is named and nothing of it is touched.
TEST_F(Kept, ARunOthersCanWriteOrWithADamagedManifestIsRefused) {
    const std::wstring top = QuarantineFolder(data);
    struct Case {
        const char* what;
        const wchar_t* sddl; // the run folder's
        Lines manifest;
        RunRefusal refusal;
    };
    const Case cases[] = {
        {"everybody may write",
         L"D:P(A;OICI;FA;;;WD)",
         {L"Ruvex kept run 1", L"N:X", L"F:1:" + a},
         RunRefusal::OthersCanWrite},

        {"no header", L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", {L"N:X", L"F:1:" + a}, RunRefusal::Damaged},
        {"a relative path",
         L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
         {L"Ruvex kept run 1", L"N:X", L"F:1:a.txt"},
         RunRefusal::Damaged},
        {"a place outside",
         L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
         {L"Ruvex kept run 1", L"N:X", L"F:..\\..\\App\\a.txt:" + a},
         RunRefusal::Outside},
    };
    ASSERT_TRUE(CreateOwnFolder(top));
    int k = 0;
    for (const Case& c : cases) {
        const std::wstring folder = top + L"\\20260101-00000" + std::to_wstring(k++);
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(
            ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl, SDDL_REVISION_1, &descriptor, nullptr));
        // Set after the folder is made: a umask would take the others' rights off a new folder under Wine.
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << c.what;
        ASSERT_TRUE(SetFileSecurityW(folder.c_str(), DACL_SECURITY_INFORMATION, descriptor)) << c.what;
        LocalFree(descriptor);
        ASSERT_TRUE(ReplaceFileLines(folder + L"\\manifest.txt", c.manifest));
        ASSERT_TRUE(CreateDirectoryW((folder + L"\\0").c_str(), nullptr));
        ASSERT_TRUE(ReplaceFileContents(folder + L"\\0\\1", "kept"));
        DeleteFileW(a.c_str());
        KeptRun run = ReadKeptRun(folder);
        EXPECT_EQ(run.refusal, c.refusal) << c.what;
        UndoOutcome outcome = UndoKeptRun(run, {data, windows, L"C:\\windows\\system32"});
        EXPECT_EQ(outcome.refused, c.refusal) << c.what;
        EXPECT_FALSE(FileExists(a)) << c.what;
        EXPECT_TRUE(FileExists(folder + L"\\0\\1")) << c.what;
        // Never destroyed at start-up either.
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        EXPECT_TRUE(PurgeKeptRuns(data, 1, 1, now).empty()) << c.what;
        EXPECT_TRUE(FileExists(folder + L"\\0\\1")) << c.what;
    }
}

// Start-up: runs older than the days go, then the oldest beyond the total size; the newest stay.
TEST_F(Kept, PurgeByAgeThenBySizeNewestKept) {
    const std::wstring top = QuarantineFolder(data);
    ASSERT_TRUE(CreateOwnFolder(top));
    auto run = [&](const std::wstring& name, std::size_t bytes) {
        const std::wstring folder = top + L"\\" + name;
        EXPECT_TRUE(CreateOwnFolder(folder));
        EXPECT_TRUE(ReplaceFileLines(folder + L"\\manifest.txt", {L"Ruvex kept run 1", L"N:" + name, L"F:1:" + a}));
        EXPECT_TRUE(CreateOwnFolder(folder + L"\\0"));
        EXPECT_TRUE(ReplaceFileContents(folder + L"\\0\\1", std::string(bytes, 'x')));
        return folder;
    };
    const std::wstring old = run(L"20261001-120000", 10), big = run(L"20261210-120000", 3000),
                       mid = run(L"20261211-120000", 3000), newest = run(L"20261212-120000", 3000);
    SYSTEMTIME at{2026, 12, 0, 13, 12, 0, 0, 0};
    FILETIME now{};
    ASSERT_TRUE(SystemTimeToFileTime(&at, &now));
    EXPECT_EQ(PurgeKeptRuns(data, 30, 6500, now), (Lines{big, old}));
    EXPECT_TRUE(FolderExists(newest));
    EXPECT_TRUE(FolderExists(mid));
    EXPECT_FALSE(FolderExists(big));
    EXPECT_FALSE(FolderExists(old));
    EXPECT_EQ(PurgeKeptRuns(data, 0, 0, now), Lines{}); // no limits: nothing goes
}

// A file on another volume is kept on its own volume (a rename there too) and comes back; its volume's
// quarantine goes when the run does.
TEST_F(Kept, AFileOnAnotherVolumeIsKeptThereAndComesBack) {
    if (!FolderExists(L"X:\\")) {
        GTEST_SKIP() << "no drive X:";
    }
    const std::wstring other = L"X:\\rvx-kept-other", c = other + L"\\c.txt";
    CreateDirectoryW(other.c_str(), nullptr);
    ASSERT_TRUE(ReplaceFileContents(c, "other"));
    FileResult error;
    auto run = Quarantine::Begin(data, L"Soft", error);
    ASSERT_TRUE(run);
    const std::wstring folder = run->Folder();
    EXPECT_EQ(DeletionGate({}, {}, run.get()).Delete(c), Deletion::Deleted);
    run.reset();
    const std::wstring kept = L"X:\\RuvexQuarantine\\" + FileNamePart(folder) + L"\\0\\1";
    EXPECT_EQ(Bytes(kept), "other");
    EXPECT_TRUE(OnlyAdministratorsWrite(FolderPart(FolderPart(kept))));
    UndoOutcome outcome = UndoKeptRun(ReadKeptRun(folder), {data, windows, L"C:\\windows\\system32"});
    EXPECT_EQ(outcome.restored, 1u);
    EXPECT_TRUE(outcome.runRemoved);
    EXPECT_EQ(Bytes(c), "other");
    EXPECT_FALSE(FolderExists(L"X:\\RuvexQuarantine"));
    DeleteFileW(c.c_str());
    RemoveDirectoryW(other.c_str());
}

// A place reached through a link is never written: the kept file stays kept and is named.
TEST_F(Kept, AFileWhosePlaceLiesBehindALinkStaysKept) {
    const std::wstring behind = L"C:\\ruvex-faults\\loop\\rvx-kept-victim.txt";
    if (!FolderExists(L"C:\\ruvex-faults\\loop")) {
        GTEST_SKIP() << "no link fixture";
    }
    FileResult error;
    auto run = Quarantine::Begin(data, L"Soft", error);
    ASSERT_TRUE(run);
    ASSERT_TRUE(run->Announce({behind}));
    const std::wstring folder = run->Folder();
    run.reset();
    ASSERT_TRUE(CreateOwnFolder(folder + L"\\0"));
    ASSERT_TRUE(ReplaceFileContents(folder + L"\\0\\1", "kept"));
    UndoOutcome outcome = UndoKeptRun(ReadKeptRun(folder), {data, windows, L"C:\\windows\\system32"});
    EXPECT_EQ(outcome.failed, Lines{behind});
    EXPECT_FALSE(FileExists(L"C:\\ruvex-faults\\rvx-kept-victim.txt"));
    EXPECT_EQ(Bytes(folder + L"\\0\\1"), "kept");
}
