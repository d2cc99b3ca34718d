// The uninstall run on real files, a real SETUP.INF and the registry (unique keys, removed again).
#include "SetupTestHost.h"

#include "base/codec.h"
#include "base/path.h"
#include "base/safefile.h"
#include "setup/common/ShellFolders.h"
#include "setup/runs/Registry.h"
#include "setup/runs/UninstallRun.h"
#include "support/RunOnceLock.h"

#include "support/TestKeys.h"

#include <gtest/gtest.h>

using namespace setup;
using ruvex::FileNamePart;
using ruvex::FolderPart;

namespace {

// Fails the current test, without stopping it, when the empty file cannot be made.
void Touch(const std::wstring& path) {
    EXPECT_TRUE(ruvex::CreateEmptyFileIfMissing(path));
}

// An installed software as the uninstall finds it: a temporary folder with SETUP.EXE and a
// SETUP.INF whose AboutSoftware Name is a unique name, and an uninstall entry under that name
// whose InstallLocation is the folder; the entry and the RunOnce values go again on destruction.
struct Installed {
    explicit Installed(const std::vector<std::wstring>& inf = {}) {
        Touch(folder / L"SETUP.EXE");
        Write(inf);
        EXPECT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey + name, L"DisplayName", name));
        EXPECT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey + name, L"InstallLocation", folder.path()));
    }
    ~Installed() {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kUninstallKey + name).c_str());
        testsupport::DeleteRunOnceValues();
    }
    // Takes the lines by value and puts the AboutSoftware header first, so each rewrite keeps the
    // name that ties the definition to its registry entry.
    void Write(std::vector<std::wstring> inf) const {
        inf.insert(inf.begin(), {L"[AboutSoftware]", L"Name=" + name});
        EXPECT_TRUE(ruvex::ReplaceFileLines(folder / L"SETUP.INF", inf));
    }
    // Reads SETUP.INF afresh on each call, so lines from Write take effect; the job points at the
    // local SetupInf, which lives until RunUninstall returns. C:\Proposed is the folder that
    // <Setup Folder> expands to during the uninstall.
    UninstallResult Run(SetupHost& host) {
        SetupInf inf(folder / L"SETUP.INF");
        return RunUninstall({&inf, folder.path(), L"C:\\Proposed", inf.Sections(), false}, host);
    }

    // Declared first, so it is built before name and folder and destroyed after them, after the
    // destructor body has removed the RunOnce values.
    testsupport::RunOnceLock lock;
    std::wstring name = testsupport::UniqueName(L"RuvexUninstallTest");
    testsupport::TempFolder folder{L"inst"};
};

// Reads one value of the RunOnce key, giving "(none)" for an absent value so that expectations
// compare plain strings.
std::wstring RunOnce(const wchar_t* name) {
    return ReadRegistryString(HKEY_LOCAL_MACHINE, kRunOnceKey, name).value_or(L"(none)");
}

} // namespace

TEST(SetupUninstallRun, RemovesTheRecordedFilesHelpIndexesAndEmptiedGroupFolders) {
    SetupTestHost host;
    std::wstring group = host.root / L"Programs\\Group";
    ASSERT_TRUE(CreateDirectoryW(group.c_str(), nullptr));
    // The key Missing is not of the FileN form, yet its path is still processed and reported, as
    // the warning below shows; File3 and FileP9 are the group's two shortcuts.
    Installed installed({L"[Uninstall]", L"File1=" + host.root / L"Desktop\\Viewer.HLP",
                         L"File2=" + host.root / L"Desktop\\Old.hlp.bak", L"File3=" + group + L"\\One.lnk",
                         L"Missing=" + host.root / L"Desktop\\gone.txt", L"FileP9=" + group + L"\\Two.lnk",
                         L"FileP10=" + host.root / L"Programs\\Startup\\Viewer.lnk"});
    // Viewer.HLP, in upper case, takes Viewer.gid with it; Old.hlp.bak takes neither Old.hlp.gid
    // nor Old.gid, since its extension is .bak.
    for (const wchar_t* name : {L"Viewer.HLP", L"Viewer.gid", L"Old.hlp.bak", L"Old.hlp.gid", L"Old.gid"}) {
        Touch(host.root / L"Desktop" + L"\\" + name);
    }
    Touch(group + L"\\One.lnk");
    Touch(group + L"\\Two.lnk");
    Touch(host.root / L"Programs\\Startup\\Viewer.lnk");

    ASSERT_EQ(installed.Run(host).outcome, UninstallOutcome::Completed);
    EXPECT_FALSE(ruvex::FileExists(host.root / L"Desktop\\Viewer.HLP"));
    EXPECT_FALSE(ruvex::FileExists(host.root / L"Desktop\\Viewer.gid"));
    EXPECT_FALSE(ruvex::FileExists(host.root / L"Desktop\\Old.hlp.bak"));
    EXPECT_TRUE(ruvex::FileExists(host.root / L"Desktop\\Old.hlp.gid")); // .bak is not a help file
    EXPECT_TRUE(ruvex::FileExists(host.root / L"Desktop\\Old.gid"));
    EXPECT_FALSE(ruvex::FolderExists(group)); // removed with its last shortcut
    // Emptied too, but a shell folder, though it lies inside the Programs folder.
    EXPECT_FALSE(ruvex::FileExists(host.root / L"Programs\\Startup\\Viewer.lnk"));
    EXPECT_TRUE(ruvex::FolderExists(host.root / L"Programs\\Startup"));
    EXPECT_TRUE(ruvex::FolderExists(host.root / L"Programs"));
    // The missing file is reported and the run goes on.
    EXPECT_EQ(host.warnings, std::vector<std::wstring>{host.root / L"Desktop\\gone.txt" + L" を削除できません。"});

    EXPECT_FALSE(ruvex::FileExists(installed.folder / L"SETUP.INF"));
    // SETUP.EXE stays; its deletion is left to the RunOnce commands checked below.
    EXPECT_TRUE(ruvex::FileExists(installed.folder / L"SETUP.EXE"));
    EXPECT_FALSE(ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey + installed.name, L"DisplayName"));
    // false picks the Cmd.exe form of the commands (true gives Command.com, as a later test
    // shows); Uninstall_1 deletes the program and Uninstall_2 deletes it again and removes the
    // folder.
    SelfRemoval expected = SelfRemovalCommands(installed.folder.path(), false);
    EXPECT_EQ(RunOnce(L"Uninstall_1"), expected.deleteProgram);
    EXPECT_EQ(RunOnce(L"Uninstall_2"), expected.removeFolder);
}

TEST(SetupUninstallRun, DeletesRegistryKeysAndValuesAndReportsAKeyThatCannotGo) {
    SetupTestHost host;
    std::wstring base = L"Software\\RuvexTest\\" + testsupport::UniqueName(L"uninstall");
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, base + L"\\Tree\\Deep\\Deeper", L"v", L"1"));
    // The value is named by "<Setup Folder>", which the uninstall expands to the proposed folder.
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, base + L"\\Values", L"C:\\Proposed", L"1"));
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, base + L"\\Values", L"Other", L"1"));
    // A key outside Software is the system's (harmless here, should the rule fail).
    const std::wstring shared = testsupport::UniqueName(L"RuvexShared");
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, shared, L"v", L"1"));
    // The lower-case root name is not taken as HKEY_LOCAL_MACHINE: the Tree key under
    // HKEY_CURRENT_USER is what goes, and its leading backslash is accepted. Missing does not
    // exist and shared lies outside Software, so both are reported and kept.
    Installed installed({L"[RegistryDeleteKey]", L"RootKey=hkey_local_machine", L"DeleteKey=\\" + base + L"\\Tree",
                         L"[RegistryDeleteKey2]", L"RootKey=HKEY_CURRENT_USER", L"DeleteKey=" + base + L"\\Missing",
                         L"[RegistryDeleteKey3]", L"RootKey=HKEY_CURRENT_USER", L"DeleteKey=" + shared,
                         L"[RegistryDeleteValue]", L"RootKey=HKEY_CURRENT_USER", L"OpenKey=" + base + L"\\Values",
                         L"Name=<Setup Folder>"});

    UninstallResult result = installed.Run(host);
    ASSERT_EQ(result.outcome, UninstallOutcome::Completed);
    EXPECT_FALSE(ReadRegistryString(HKEY_CURRENT_USER, base + L"\\Tree\\Deep\\Deeper", L"v"));
    HKEY tree = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, (base + L"\\Tree").c_str(), 0, KEY_READ, &tree), ERROR_SUCCESS);
    EXPECT_FALSE(ReadRegistryString(HKEY_CURRENT_USER, base + L"\\Values", L"C:\\Proposed"));
    EXPECT_TRUE(ReadRegistryString(HKEY_CURRENT_USER, base + L"\\Values", L"Other"));
    EXPECT_EQ(host.warnings, (std::vector<std::wstring>{base + L"\\Missing をﾚｼﾞｽﾄﾘから削除できません。",
                                                        shared + L" をﾚｼﾞｽﾄﾘから削除できません。"}));
    EXPECT_TRUE(ReadRegistryString(HKEY_CURRENT_USER, shared, L"v"));
    // Two keys could not go: keyFailed is set and failures counts both, yet the run still
    // completes.
    EXPECT_TRUE(result.keyFailed);
    EXPECT_EQ(result.failures, 2);
    // The rest of the run still took place.
    EXPECT_FALSE(ruvex::FileExists(installed.folder / L"SETUP.INF"));
    EXPECT_NE(RunOnce(L"Uninstall_2"), L"(none)");
    testsupport::DeleteTestKey(HKEY_CURRENT_USER, base);
    RegDeleteTreeW(HKEY_CURRENT_USER, shared.c_str());
}

TEST(SetupUninstallRun, SelfRemovalUsesTheFamilysShellAndRemovesTheFolderAfterTheProgram) {
    testsupport::TempFolder parent;
    std::wstring folder = parent / L"Program Files\\My Viewer";
    ASSERT_TRUE(CreateDirectoryW((parent / L"Program Files").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    Touch(folder + L"\\SETUP.EXE");
    // The commands name the folder by its short path, which the test reads the same way to build
    // the expected text.
    wchar_t shortFolder[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW(folder.c_str(), shortFolder, MAX_PATH), 0u);
    std::wstring shortPath = shortFolder;

    // Both commands begin with the same quoted Del of SETUP.EXE; removeFolder then chains an Rd of
    // the quoted folder with &.
    const std::wstring program = L"Del \"" + shortPath + L"\\SETUP.EXE\"";
    SelfRemoval nt = SelfRemovalCommands(folder, false);
    EXPECT_EQ(nt.deleteProgram, L"Cmd.exe /C " + program);
    EXPECT_EQ(nt.removeFolder, L"Cmd.exe /C " + program + L" & Rd \"" + shortPath + L"\"");
    SelfRemoval old = SelfRemovalCommands(folder, true);
    EXPECT_EQ(old.deleteProgram, L"Command.com /C " + program);
    EXPECT_EQ(old.removeFolder, L"Command.com /C " + program + L" & Rd \"" + shortPath + L"\"");
    // The commands run at the next start: the shell of the family found here must be on this system.
    wchar_t shell[MAX_PATH] = {};
    EXPECT_GT(
        SearchPathW(nullptr, IsWindows95Family() ? L"Command.com" : L"Cmd.exe", nullptr, MAX_PATH, shell, nullptr), 0u);
}

// Only what the installation put inside its folder or the shell folders goes, by a plain full path; a
// shared file elsewhere stays without a word, and so does a file in a sibling folder whose name begins
// like the installation folder's.
TEST(SetupUninstallRun, DeletesOnlyPlainPathsInsideItsFolderOrTheShellFolders) {
    SetupTestHost host;
    Installed installed;
    const std::wstring folder = installed.folder.path();
    testsupport::TempFolder outside{L"out"};
    // A folder beside the installation whose name starts with the installation folder's name, so a
    // plain string prefix test would take it for inside; it lies outside the temporary folder and
    // is removed by hand at the end.
    const std::wstring sibling = folder + L"2";
    ASSERT_TRUE(CreateDirectoryW(sibling.c_str(), nullptr));
    // goes: the file is deleted; warned: the uninstall reports it as not deletable. Paths outside
    // the folder and the shell folders are kept silently, while the relative, .. and stream
    // spellings are kept and reported.
    const struct {
        std::wstring path;
        bool goes;
        bool warned;
    } cases[] = {
        {folder + L"\\a.txt", true, false},
        {host.root / L"Desktop\\Viewer.lnk", true, false},
        {sibling + L"\\a.txt", false, false},
        {outside / L"shared.dll", false, false},
        {folder + L"\\..\\" + FileNamePart(outside.path()) + L"\\victim.txt", false, true},
        {L"a.txt", false, true},
        {folder + L"\\b.txt:stream", false, true},
    };
    std::vector<std::wstring> inf{L"[Uninstall]"};
    std::vector<std::wstring> warnings;
    for (const auto& c : cases) {
        // inf.size() counts the header line, so the keys run File1 to File7 in table order.
        inf.push_back(L"File" + std::to_wstring(inf.size()) + L"=" + c.path);
        if (c.warned) {
            warnings.push_back(c.path + L" を削除できません。");
        }
    }
    installed.Write(inf);
    // Every file exists before the run, so a kept file shows a refusal, not a missing file;
    // victim.txt is where the .. entry would land.
    const std::wstring files[] = {folder + L"\\a.txt",  folder + L"\\b.txt",     host.root / L"Desktop\\Viewer.lnk",
                                  sibling + L"\\a.txt", outside / L"shared.dll", outside / L"victim.txt"};
    for (const auto& file : files) {
        Touch(file);
    }
    ASSERT_EQ(installed.Run(host).outcome, UninstallOutcome::Completed);
    EXPECT_FALSE(ruvex::FileExists(files[0]));
    EXPECT_FALSE(ruvex::FileExists(files[2]));
    for (const auto& file : std::vector<std::wstring>(files + 3, files + 6)) {
        EXPECT_TRUE(ruvex::FileExists(file)) << file;
    }
    // b.txt stays: only the stream spelling named it, and that entry was refused whole.
    EXPECT_TRUE(ruvex::FileExists(files[1]));
    EXPECT_EQ(host.warnings, warnings);
    DeleteFileW(files[3].c_str());
    RemoveDirectoryW(sibling.c_str());
}

// /r started where the uninstall list does not place the software (the package folder, a copy, a sibling
// folder) removes nothing and says so.
TEST(SetupUninstallRun, RemovesNothingWhereTheUninstallListDoesNotPlaceTheSoftware) {
    SetupTestHost host;
    Installed installed;
    installed.Write({L"[Uninstall]", L"File1=" + installed.folder / L"a.txt"});
    Touch(installed.folder / L"a.txt");
    testsupport::TempFolder elsewhere{L"else"};
    const std::wstring entry = kUninstallKey + installed.name;
    // InstallLocation is set to an unrelated folder, then to a sibling name that is never created,
    // and last the entry is deleted; the empty case comes last because it removes the entry for
    // good.
    for (const std::wstring& location : {elsewhere.path(), installed.folder.path() + L"2", std::wstring()}) {
        SCOPED_TRACE(location);
        host.warnings.clear();
        if (location.empty()) {
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, entry.c_str());
        } else {
            ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, entry, L"InstallLocation", location));
        }
        // In every case nothing is deleted and no RunOnce command is written; the warning names
        // the software by its AboutSoftware name.
        EXPECT_EQ(installed.Run(host).outcome, UninstallOutcome::NotInstalled);
        EXPECT_EQ(host.warnings, std::vector<std::wstring>{installed.name + L" はこのﾌｫﾙﾀﾞにｲﾝｽﾄｰﾙされていません。"});
        EXPECT_TRUE(ruvex::FileExists(installed.folder / L"a.txt"));
        EXPECT_TRUE(ruvex::FileExists(installed.folder / L"SETUP.INF"));
        EXPECT_EQ(RunOnce(L"Uninstall_2"), L"(none)");
    }
}

// A file of the user's that the installation replaced gets its content back; without its copy the installed
// file stays and is named.
TEST(SetupUninstallRun, PutsTheUsersReplacedFilesBack) {
    SetupTestHost host;
    Installed installed;
    const std::wstring kept = installed.folder / L"SETUP.OLD";
    ASSERT_TRUE(CreateDirectoryW(kept.c_str(), nullptr));
    // Replaced pairs with Uninstall by key: File1's copy is SETUP.OLD\1, while SETUP.OLD\2 for
    // File2 is never made.
    installed.Write({L"[Uninstall]", L"File1=" + installed.folder / L"data.txt",
                     L"File2=" + installed.folder / L"gone.txt", L"[Replaced]", L"File1=" + kept + L"\\1",
                     L"File2=" + kept + L"\\2"});
    ASSERT_TRUE(ruvex::ReplaceFileContents(installed.folder / L"data.txt", "package"));
    ASSERT_TRUE(ruvex::ReplaceFileContents(kept + L"\\1", "user"));
    ASSERT_TRUE(ruvex::ReplaceFileContents(installed.folder / L"gone.txt", "package"));
    // Only gone.txt, which has no copy, counts as a failure; it stays with the package's content
    // and is named.
    ASSERT_EQ(installed.Run(host).failures, 1);
    std::string content;
    EXPECT_TRUE(ruvex::ReadFileBytes(installed.folder / L"data.txt", content));
    EXPECT_EQ(content, "user");
    EXPECT_TRUE(ruvex::FileExists(installed.folder / L"gone.txt"));
    EXPECT_EQ(host.warnings, std::vector<std::wstring>{installed.folder / L"gone.txt" + L" を削除できません。"});
    // SETUP.OLD goes after the restore, together with the copy it held.
    EXPECT_FALSE(ruvex::FolderExists(kept));
}

// The next start runs the commands through cmd, which reads & ^ ( ) and blanks as commands and expands
// %NAME%: every folder name comes back as it is, and nothing beside it is touched.
TEST(SetupUninstallRun, TheSelfRemovalCommandsNameTheFolderWhateverItsName) {
    testsupport::TempFolder parent;
    ASSERT_TRUE(CreateDirectoryW((parent / L"A").c_str(), nullptr));
    // Folder A stands beside the test folders; a command split at the & of A&B would name A, so
    // victim.txt surviving shows nothing beside the named folder was touched.
    Touch(parent / L"A\\victim.txt");
    // Each name holds something cmd would otherwise interpret: & and ^ and brackets as syntax,
    // %HOMEPATH% and a lone % for expansion, blanks, and non-Latin letters.
    for (const wchar_t* name : {L"A&B", L"x%HOMEPATH%y", L"100%", L"a^b (1)", L"My Viewer", L"日本語 表"}) {
        SCOPED_TRACE(name);
        const std::wstring folder = parent / name;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        Touch(folder + L"\\SETUP.EXE");
        SelfRemoval commands = SelfRemovalCommands(folder, false);
        // As the next start runs them: the last value first.
        for (const std::wstring& command : {commands.removeFolder, commands.deleteProgram}) {
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION process{};
            // CreateProcessW may write into its command line, so each command is copied into a
            // modifiable string first.
            std::wstring line = command;
            // The processes start in parent, not inside the folder that Rd removes, and open no
            // window.
            ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                       parent.path().c_str(), &startup, &process));
            // Waits up to 60 seconds; only the folder's absence below judges the result.
            WaitForSingleObject(process.hProcess, 60000);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        EXPECT_FALSE(ruvex::FolderExists(folder));
    }
    EXPECT_TRUE(ruvex::FileExists(parent / L"A\\victim.txt"));
}

// A definition may name any key for deletion: never a root, a user's hive, Software, the system's keys or
// the keys that every program's entries live under.
TEST(SetupUninstallRun, SharedRegistryKeysAreNeverDeleted) {
    // Each case says whether the key is shared: leading and trailing backslashes are ignored, case
    // does not matter, an empty part as in Software\\Maker counts as shared, and a program's own
    // key under a shared one, such as App Paths\Viewer.exe or WOW6432Node\Maker\Viewer, is not.
    const struct {
        HKEY root;
        const wchar_t* key;
        bool shared;
    } cases[] = {
        {HKEY_CURRENT_USER, L"", true},
        {HKEY_CURRENT_USER, L"\\", true},
        {HKEY_LOCAL_MACHINE, L"Software", true},
        {HKEY_LOCAL_MACHINE, L"\\SOFTWARE\\", true},
        {HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\Viewer", true},
        {HKEY_LOCAL_MACHINE, L"Software\\Microsoft", true},
        {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", true},
        {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Viewer.exe", false},
        {HKEY_LOCAL_MACHINE, L"Software\\Classes", true},
        {HKEY_LOCAL_MACHINE, L"Software\\WOW6432Node", true},
        {HKEY_LOCAL_MACHINE, L"Software\\WOW6432Node\\Microsoft", true},
        {HKEY_LOCAL_MACHINE, L"Software\\WOW6432Node\\Classes", true},
        {HKEY_LOCAL_MACHINE, L"Software\\WOW6432Node\\Maker\\Viewer", false},
        {HKEY_CURRENT_USER, L"Software\\Classes\\CLSID", true},
        {HKEY_CURRENT_USER, L"Software\\Classes\\.viewer", false},
        {HKEY_CLASSES_ROOT, L"CLSID", true},
        {HKEY_CLASSES_ROOT, L"Viewer.Document", false},
        {HKEY_USERS, L".DEFAULT", true},
        {HKEY_USERS, L".DEFAULT\\Software", true},
        {HKEY_USERS, L".DEFAULT\\Software\\Maker", false},
        {HKEY_CURRENT_USER, L"Software\\Maker", false},
        {HKEY_CURRENT_USER, L"Software\\\\Maker", true},
        {HKEY_CURRENT_USER, L"Control Panel\\Desktop", true},
    };
    // The key is printed on failure, since several cases share a root.
    for (const auto& c : cases) {
        EXPECT_EQ(IsSharedRegistryKey(c.root, c.key), c.shared) << c.key;
    }
}
