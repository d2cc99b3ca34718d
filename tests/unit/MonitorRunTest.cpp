/*
 * Tests RunPreparation and RunInspection against a temporary Windows folder, a data folder and a
 * uniquely named registry key under HKEY_CURRENT_USER. A preparation leaves a continue marker and
 * before-snapshots in the data folder. An inspection then walks again, asks for a name through the
 * ScriptedHost's inputs, and writes a record that ReadAllLines(data) reads back. The host records
 * phases, labels, questions and sections, and its atStopPoint hook lets a test stop a run inside a
 * chosen phase. The table-driven tests share one fixture, so each case first resets the host, the
 * settings and the files an earlier case changed.
 */
#include "uninstaller/monitor/run.h"

#include "ScriptedHost.h"
#include "base/codec.h"
#include "resources/RuvexTexts.h"
#include "support/TempFolder.h"
#include "support/TestKeys.h"
#include "uninstaller/monitor/database.h"
#include "uninstaller/monitor/fingerprint.h"
#include "uninstaller/monitor/runfiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ruvex;
using testsupport::ScriptedHost;
using testsupport::TempFolder;

namespace {
using Lines = std::vector<std::wstring>;
using Phases = std::vector<RunPhase>;

// A Windows folder with its win.ini and a data folder, walked with the rest of C: in partial mode.
class MonitorRun : public ::testing::Test {
protected:
    TempFolder root{L"run"};
    std::wstring win = root / L"Win";
    std::wstring data = root / L"Data";
    MonitorRequest request;
    ScriptedHost host;
    // The registry the runs watch: a key of the test's own.
    std::wstring key = L"Software\\RvxRegTest\\" + testsupport::UniqueName(L"run");

    // Each test's key is deleted with its fixture, so no key outlives its test.
    ~MonitorRun() override { testsupport::DeleteTestKey(HKEY_CURRENT_USER, key); }

    void SetUp() override {
        // Each entry holds a root handle, the name that prefixes recorded lines, and the subkey;
        // the name is why a recorded key reads "HKEY_CURRENT_USER\\" followed by the key path.
        request.watchedKeys = {{HKEY_CURRENT_USER, L"HKEY_CURRENT_USER", key.c_str()}};
        HKEY made = nullptr;
        // The key exists before any preparation, so subkeys and values added later are what an
        // inspection finds as new.
        RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr);
        RegCloseKey(made);
        for (const auto& folder : {win, win + L"\\System", data}) {
            CreateDirectoryW(folder.c_str(), nullptr);
        }
        // win.ini starts with one section, [Old]; an inspection reports only the sections added
        // after it, such as [App].
        ASSERT_TRUE(ReplaceFileLines(win + L"\\win.ini", {L"[Old]", L"a=1"}));
        ScanSettings& s = request.settings;
        s.windowsFolder = win;
        s.systemFolder = win + L"\\System";
        s.secondDrive = L"c:";
        s.startMenu = s.desktop = s.sendTo = L"\\";
        s.dataFolder = data;
        request.windowsFolder = win;
    }
    std::wstring InData(const wchar_t* name) const { return data + L"\\" + name; }
    // Folders count too; the "marker cannot be written" case puts a folder at the marker's path.
    bool Exists(const std::wstring& path) const { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    // A data file that exists but may not be replaced.
    void ReadOnly(const wchar_t* name) {
        ASSERT_TRUE(ReplaceFileContents(InData(name), ""));
        // Read-only makes writing that snapshot fail; the table tests set it back to
        // FILE_ATTRIBUTE_NORMAL after each case.
        SetFileAttributesW(InData(name).c_str(), FILE_ATTRIBUTE_READONLY);
    }
    // The host stops the run at the first stop point of the phase.
    void StopIn(RunPhase phase) {
        // The hook runs at every stop point, and phases.back() is the phase in progress; setting
        // stopAfter to 0 there ends the run as RunOutcome::Stopped.
        host.atStopPoint = [this, phase] {
            if (!host.phases.empty() && host.phases.back() == phase) {
                host.stopAfter = 0;
            }
        };
    }
    void Prepared() {
        // A separate host keeps the preparation's phases, labels and questions out of what the
        // test then checks on its own host.
        ScriptedHost quiet;
        ASSERT_EQ(RunPreparation(request, quiet).outcome, RunOutcome::Completed);
    }
};

} // namespace

TEST_F(MonitorRun, APreparationAndItsInspectionRecordTheInstalledFilesSectionsAndName) {
    RunResult prepared = RunPreparation(request, host);
    ASSERT_EQ(prepared.outcome, RunOutcome::Completed);
    EXPECT_EQ(host.phases, Phases{RunPhase::Walk});
    EXPECT_EQ(host.followed, nullptr) << "the window follows no list that is gone";
    // A preparation leaves the marker, the folder and file snapshots and a copy of win.ini.
    for (const wchar_t* file : {runfiles::Continue, runfiles::DirBefore, runfiles::FileBefore, L"win.ini"}) {
        EXPECT_TRUE(Exists(InData(file))) << testing::PrintToString(std::wstring(file));
    }

    // The installation: a file in the Windows folder, a new folder with its file, a win.ini section.
    const std::wstring shared = win + L"\\added.dll";
    const std::wstring program = root / L"App\\app.exe";
    CreateDirectoryW((root / L"App").c_str(), nullptr);
    ASSERT_TRUE(ReplaceFileContents(shared, "x"));
    ASSERT_TRUE(ReplaceFileContents(program, "x"));
    ASSERT_TRUE(ReplaceFileLines(win + L"\\win.ini", {L"[Old]", L"a=1", L"[App]", L"b=2"}));
    HKEY made = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, (key + L"\\App").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made,
                    nullptr);
    // Four bytes: the character "1" and its terminating null, two wchar_t of two bytes each.
    RegSetValueExW(made, L"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1"), 4);
    RegCloseKey(made);
    // Cleared so the phases and questions below come from the inspection alone.
    host = {};
    host.inputs = {L"", L"App"}; // an empty name is asked again
    RunResult inspected = RunInspection(request, host);
    ASSERT_EQ(inspected.outcome, RunOutcome::Completed);
    EXPECT_EQ(inspected.name, L"App");
    EXPECT_EQ(host.phases, (Phases{RunPhase::Walk, RunPhase::NewFolders, RunPhase::AddedFiles}));
    EXPECT_EQ(host.sections, Lines{L"[App]"});
    // Two "name" questions: one for the empty answer, one more that gets "App".
    EXPECT_EQ(std::count(host.questions.begin(), host.questions.end(), L"name"), 2);
    // A completed inspection removes the marker and both registry snapshots.
    for (const wchar_t* file : {runfiles::Continue, runfiles::RegBefore, runfiles::RegAfter}) {
        EXPECT_FALSE(Exists(InData(file))) << testing::PrintToString(std::wstring(file));
    }
    Lines record = ReadAllLines(data).lines;
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.front(), L"[App]");
    const std::wstring app = L"HKEY_CURRENT_USER\\" + key + L"\\App";
    // Expected lines: each added file's path, "-[App]" for the win.ini section, "*K:" for the new
    // key, and "*V:" for its value, with two backslashes between the key path and the value name.
    for (const auto& line : {shared, program, std::wstring(L"-[App]"), L"*K:" + app, L"*V:" + app + L"\\\\v"}) {
        EXPECT_NE(std::find(record.begin(), record.end(), line), record.end()) << testing::PrintToString(line);
    }
}

TEST_F(MonitorRun, APreparationEndsAsItsFirstFaultSays) {
    struct Case {
        const char* what;
        std::function<void()> fault;
        RunOutcome outcome;
        const wchar_t* failed; // the file named, if any
        bool marker;           // the marker stays for the next start
    };
    // The marker is left for the next start when the run stops or finds too many files, and gone
    // when a snapshot cannot be written.
    const Case cases[] = {
        {"marker cannot be written", [&] { CreateDirectoryW(InData(runfiles::Continue).c_str(), nullptr); },
         RunOutcome::NotReady, runfiles::Continue, true},
        {"stopped in the walk", [&] { StopIn(RunPhase::Walk); }, RunOutcome::Stopped, nullptr, true},
        {"too many files",
         [&] {
             // win.ini and extra.dll already make two files in the Windows folder, past a limit of
             // one.
             request.settings.maxFiles = 1;
             ASSERT_TRUE(ReplaceFileContents(win + L"\\extra.dll", "x"));
         },
         RunOutcome::TooManyFiles, nullptr, true},
        {"snapshot cannot be written", [&] { ReadOnly(runfiles::FileBefore); }, RunOutcome::Failed,
         runfiles::FileBefore, false},
        {"stopped in the registry",
         [&] {
             // Stops only once the host has been shown the RecordingRegistry label, that is during
             // the registry snapshot.
             host.atStopPoint = [this] {
                 if (!host.labels.empty() && host.labels.back() == texts::RecordingRegistry) {
                     host.stopAfter = 0;
                 }
             };
         },
         RunOutcome::Stopped, nullptr, true},
        {"registry snapshot cannot be written", [&] { ReadOnly(runfiles::RegBefore); }, RunOutcome::Failed,
         runfiles::RegBefore, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Host and file limit go back to their starting values, since earlier cases changed them.
        host = {};
        request.settings.maxFiles = MaxListEntries;
        c.fault();
        RunResult result = RunPreparation(request, host);
        EXPECT_EQ(result.outcome, c.outcome);
        // Only the cases that name a data file expect it in failure.path; all others expect an
        // empty path.
        EXPECT_EQ(result.failure.path, c.failed ? InData(c.failed) : L"");
        EXPECT_EQ(host.followed, nullptr);
        // In the NotReady case a folder stands at the marker's path, so Exists would be true
        // whatever the run did.
        if (c.outcome != RunOutcome::NotReady) {
            EXPECT_EQ(Exists(InData(runfiles::Continue)), c.marker);
        }
        for (const wchar_t* file : {runfiles::FileBefore, runfiles::RegBefore}) {
            SetFileAttributesW(InData(file).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        // Both calls are made because the marker's path holds a folder after the first case and a
        // file after others.
        RemoveDirectoryW(InData(runfiles::Continue).c_str());
        DeleteFileW(InData(runfiles::Continue).c_str());
    }
}

TEST_F(MonitorRun, AnInspectionEndsAsItsFirstFaultSays) {
    struct Case {
        const char* what;
        std::function<void()> fault;
        RunOutcome outcome;
        const wchar_t* failed; // the file named, if any
        Phases phases;
    };
    const std::wstring database = DatabasePath(data);
    // Expected phase lists: a run stopped in a phase reports every phase up to it.
    const Phases walk{RunPhase::Walk}, folders{RunPhase::Walk, RunPhase::NewFolders};
    const Phases all{RunPhase::Walk, RunPhase::NewFolders, RunPhase::AddedFiles}, none;
    // In AllFolders mode the NewFolders phase is not run.
    const Phases allFolders{RunPhase::Walk, RunPhase::AddedFiles};
    auto gone = [&](const wchar_t* name) { DeleteFileW(InData(name).c_str()); };
    // Cases that reach the name prompt without named() have no input to give, which the run ends
    // as Stopped.
    auto named = [&] { host.inputs = {L"App"}; };
    const Case cases[] = {
        {"no before-snapshot", [&] { gone(runfiles::FileBefore); }, RunOutcome::NotReady, nullptr, none},
        {"stopped in the walk", [&] { StopIn(RunPhase::Walk); }, RunOutcome::Stopped, nullptr, walk},
        {"stopped among the new folders", [&] { StopIn(RunPhase::NewFolders); }, RunOutcome::Stopped, nullptr, folders},
        {"stopped among the added files", [&] { StopIn(RunPhase::AddedFiles); }, RunOutcome::Stopped, nullptr, all},
        {"after-snapshot cannot be written", [&] { ReadOnly(runfiles::DirAfter); }, RunOutcome::Failed,
         runfiles::DirAfter, walk},
        {"program closing at the name prompt", [] {}, RunOutcome::Stopped, nullptr, all},
        {"record cannot be written", [&] { named(), ReadOnly(L"uninstall.dat"); }, RunOutcome::FailedWaiting,
         L"uninstall.dat", all},
        {"all folders: no new folders", [&] { named(), request.settings.mode = ScanMode::AllFolders; },
         RunOutcome::Completed, nullptr, allFolders},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset because the last case switches to AllFolders; Prepared then writes fresh snapshots
        // and a fresh marker, since the earlier case may have used or removed them.
        request.settings.mode = ScanMode::Partial;
        Prepared();
        host = {};
        c.fault();
        RunResult result = RunInspection(request, host);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.failure.path, c.failed ? InData(c.failed) : L"");
        EXPECT_EQ(host.phases, c.phases);
        EXPECT_EQ(host.followed, nullptr);
        // Only a finished inspection, or one that cannot start, ends what is pending.
        const bool pending = c.outcome != RunOutcome::Completed && c.outcome != RunOutcome::NotReady;
        EXPECT_EQ(Exists(InData(runfiles::Continue)), pending);
        // Read-only is cleared so the next case's preparation and inspection can write these files
        // again.
        for (const std::wstring& file : {InData(runfiles::DirAfter), database}) {
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
}

// A preparation made as another user: that user's HKEY_CURRENT_USER is not this one's, so none of it is compared.
TEST_F(MonitorRun, AnInspectionAfterAnotherUsersPreparationLeavesTheUsersHiveOut) {
    Prepared();
    FileLines before = ReadAnsiLines(InData(runfiles::RegBefore));
    ASSERT_TRUE(before.result);
    ASSERT_FALSE(before.lines.empty());
    // The registry snapshot's first line is the "*U:" line of the user who made it.
    ASSERT_EQ(before.lines[0].rfind(L"*U:", 0), 0u);
    before.lines[0] = L"*U:S-1-5-21-1-2-3-1001";
    ASSERT_TRUE(ReplaceFileLines(InData(runfiles::RegBefore), before.lines));
    // A new value under the watched key, which would otherwise appear in the record.
    RegSetKeyValueW(HKEY_CURRENT_USER, (key + L"\\App").c_str(), L"v", REG_SZ, L"1", 4);
    host.inputs = {L"App"};
    RunResult inspected = RunInspection(request, host);
    ASSERT_EQ(inspected.outcome, RunOutcome::Completed);
    EXPECT_TRUE(inspected.otherUser);
    for (const auto& line : ReadAllLines(data).lines) {
        // Neither a registry line nor a user line may reach the record.
        EXPECT_FALSE(ParseRegistryLine(line) || ParseUserLine(line)) << testing::PrintToString(line);
    }
}

// What the exclusions name stays out of the record and is handed back to be shown; the rest is recorded.
TEST_F(MonitorRun, TheExclusionsKeepTheirEntriesOutOfTheRecordAndHandThemBack) {
    Prepared();
    CreateDirectoryW((root / L"App").c_str(), nullptr);
    CreateDirectoryW((root / L"Noise").c_str(), nullptr);
    const std::wstring program = root / L"App\\app.exe", noise = root / L"Noise\\n.tmp";
    ASSERT_TRUE(ReplaceFileContents(program, "x"));
    ASSERT_TRUE(ReplaceFileContents(noise, "x"));
    RegSetKeyValueW(HKEY_CURRENT_USER, (key + L"\\Cache").c_str(), L"v", REG_SZ, L"1", 4);
    // One excluded folder and one excluded key; App and its file are not excluded.
    request.exclusions.folders = {root / L"Noise"};
    request.exclusions.keys = {L"HKEY_CURRENT_USER\\" + key + L"\\Cache"};
    host.inputs = {L"App"};
    RunResult inspected = RunInspection(request, host);
    ASSERT_EQ(inspected.outcome, RunOutcome::Completed);
    const std::wstring cache = L"HKEY_CURRENT_USER\\" + key + L"\\Cache";
    // Files come first, then the key, then its value, each in the form the record would have used.
    EXPECT_EQ(inspected.leftOut, (Lines{noise, L"*K:" + cache, L"*V:" + cache + L"\\\\v"}));
    // The record keeps the program and nothing of the hive: its "*U:" line went with its last line.
    Lines record = ReadAllLines(data).lines;
    std::erase_if(record, [](const std::wstring& line) { return IsFingerprintLine(line); });
    EXPECT_EQ(record, (Lines{L"[App]", program}));
}
