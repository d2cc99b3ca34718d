// The installation run on real folders, a real SETUP.INF and the registry (unique keys, removed again).
#include "SetupTestHost.h"

#include "base/codec.h"
#include "base/path.h"
#include "base/safefile.h"
#include "setup/common/ComPtr.h"
#include "setup/common/ShellFolders.h"
#include "setup/runs/InstallRun.h"
#include "setup/runs/Registry.h"
#include "setup/runs/Rollback.h"

#include "support/TestKeys.h"

#include <gtest/gtest.h>

using namespace setup;
using ruvex::FolderPart;

namespace {

const std::wstring kStartAgain = L"\r\n\r\nｾｯﾄｱｯﾌﾟをはじめからやり直してください。";

// A package folder with SETUP.EXE, SETUP.INF and the files to install.
struct Package {
    explicit Package(const std::vector<std::wstring>& inf) {
        for (const wchar_t* name : {L"SETUP.EXE", L"a.txt", L"b.txt", L"c.hlp"}) {
            EXPECT_TRUE(ruvex::ReplaceFileContents(source / name, ruvex::WideToAnsi(name)));
        }
        EXPECT_TRUE(ruvex::ReplaceFileLines(source / L"SETUP.INF", inf));
    }
    ~Package() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kUninstallKey + name).c_str()); }

    void Set(const std::wstring& section, const std::wstring& key, const std::wstring& value) const {
        EXPECT_TRUE(definition.Write(section, key, value));
    }
    InstallJob Job(const std::wstring& installFolder) {
        return {&definition, source.path(), installFolder, definition.Sections(), true, true, true, true};
    }
    [[nodiscard]] std::wstring Uninstall(const std::wstring& inf, const std::wstring& key) const {
        return SetupInf(inf).Read(L"Uninstall", key, L"(none)");
    }

    std::wstring name = testsupport::UniqueName(L"RuvexInstallTest");
    testsupport::TempFolder source{L"pkg"};
    SetupInf definition{source / L"SETUP.INF"};
};

std::wstring RegistryText(HKEY root, const std::wstring& key, const std::wstring& name) {
    return ReadRegistryString(root, key, name).value_or(L"(none)");
}

} // namespace

TEST(SetupInstallRun, InstallsFilesShortcutsValuesAndTheEntryAndRecordsThemBySectionPosition) {
    ComScope com;
    SetupTestHost host;
    std::wstring regKey = L"Software\\RuvexTest\\" + testsupport::UniqueName(L"install");
    Package package({});
    package.Set(L"AboutSoftware", L"Name", package.name);
    package.Set(L"AboutSoftware", L"Version", L"1.2");
    // Keys named anything, numbered by position; sections in the order Files, ProgramGroup, StartUp, DeskTop.
    package.Set(L"Files", L"z", L"<Setup Folder>\\a.txt");
    package.Set(L"Files", L"y", L"<setup folder>\\b.txt");
    package.Set(L"Files", L"x", L"<Setup Folder>\\c.hlp");
    package.Set(L"ProgramGroup", L"Name", L"Tools\\Viewer");
    package.Set(L"ProgramGroup", L"File", L"<Setup Folder>\\a.txt");
    package.Set(L"StartUp", L"Name", L"Viewer");
    package.Set(L"StartUp", L"File", L"<Setup Folder>\\a.txt");
    package.Set(L"DeskTop", L"Name", L"Viewer");
    package.Set(L"DeskTop", L"File", L"<Setup Folder>\\a.txt");
    package.Set(L"SendToMenu", L"Name", L"Viewer");
    package.Set(L"SendToMenu", L"File", L"<Setup Folder>\\a.txt");
    package.Set(L"RegistryWrite", L"RootKey", L"HKEY_CURRENT_USER");
    package.Set(L"RegistryWrite", L"OpenKey", L"\\" + regKey + L"\\<Setup Folder>");
    package.Set(L"RegistryWrite", L"Name", L"Folder");
    package.Set(L"RegistryWrite", L"Value", L"<Setup Folder>");
    package.Set(L"RegistryWrite2", L"RootKey", L"hkey_local_machine"); // selects HKEY_CURRENT_USER
    package.Set(L"RegistryWrite2", L"OpenKey", regKey);
    package.Set(L"RegistryWrite2", L"Name", L"NoValue");

    std::wstring folder = host.root / L"Program Files\\表 Viewer\\1";
    InstallJob job = package.Job(folder);
    job.desktop = false;
    ASSERT_EQ(RunInstall(job, host), InstallOutcome::Completed);
    EXPECT_TRUE(host.warnings.empty());

    EXPECT_EQ(ruvex::ReadFileLines(folder + L"\\a.txt").lines, std::vector<std::wstring>{L"a.txt"});
    EXPECT_TRUE(ruvex::FileExists(folder + L"\\b.txt"));
    EXPECT_TRUE(ruvex::FileExists(folder + L"\\c.hlp"));
    EXPECT_TRUE(ruvex::FileExists(host.root / L"Programs\\Tools\\Viewer.lnk"));
    EXPECT_TRUE(ruvex::FileExists(host.root / L"Programs\\Startup\\Viewer.lnk"));
    EXPECT_FALSE(ruvex::FileExists(host.root / L"Desktop\\Viewer.lnk")); // unticked
    EXPECT_TRUE(ruvex::FileExists(host.root / L"SendTo\\Viewer.lnk"));

    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, regKey + L"\\" + folder, L"Folder"), folder);
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, regKey, L"NoValue"), L"RegistryWrite2 - Value Error");
    std::wstring entry = kUninstallKey + package.name;
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, entry, L"DisplayName"), package.name + L" Ver.1.2");
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, entry, L"UninstallString"), L"\"" + folder + L"\\SETUP.EXE\" /r");
    // No Publisher key, no .exe among the files: no publisher, the setup program's icon.
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, entry, L"Publisher"), L"(none)");
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, entry, L"DisplayIcon"), folder + L"\\SETUP.EXE");

    // Both copies hold the record; sections: AboutSoftware 1, Files 2, ProgramGroup 3, StartUp 4, DeskTop 5,
    // SendToMenu 6.
    EXPECT_TRUE(ruvex::FileExists(folder + L"\\SETUP.EXE"));
    for (const std::wstring& inf : {package.source / L"SETUP.INF", folder + L"\\SETUP.INF"}) {
        SCOPED_TRACE(inf);
        EXPECT_EQ(package.Uninstall(inf, L"File1"), folder + L"\\a.txt");
        EXPECT_EQ(package.Uninstall(inf, L"File2"), folder + L"\\b.txt");
        EXPECT_EQ(package.Uninstall(inf, L"File3"), folder + L"\\c.hlp");
        EXPECT_EQ(package.Uninstall(inf, L"FileP3"), host.root / L"Programs\\Tools\\Viewer.lnk");
        EXPECT_EQ(package.Uninstall(inf, L"FileP4"), host.root / L"Programs\\Startup\\Viewer.lnk");
        EXPECT_EQ(package.Uninstall(inf, L"FileD5"), L"(none)");
        EXPECT_EQ(package.Uninstall(inf, L"FileS6"), host.root / L"SendTo\\Viewer.lnk");
        EXPECT_EQ(SetupInf(inf).Keys(L"Uninstall").size(), 6u);
    }
    testsupport::DeleteTestKey(HKEY_CURRENT_USER, regKey);
}

// The folder, copy and registry failures are driven end to end (SetupInstallTest); here the four
// shortcut passes, each with its own text.
TEST(SetupInstallRun, EachShortcutPassWarnsWithItsOwnTextAndStopsTheRun) {
    ComScope com;
    SetupTestHost host;
    const struct {
        const wchar_t* section;
        const wchar_t* warning;
        const wchar_t* key;
    } shortcuts[] = {{L"ProgramGroup", L"ﾌﾟﾛｸﾞﾗﾑｸﾞﾙｰﾌﾟに登録できませんでした。", L"FileP1"},
                     {L"StartUp", L"ｽﾀｰﾄｱｯﾌﾟに登録できませんでした。", L"FileP1"},
                     {L"DeskTop", L"ﾃﾞｽｸﾄｯﾌﾟに登録できませんでした。", L"FileD1"},
                     {L"SendTo", L"「送る」に登録できませんでした。", L"FileS1"}};
    for (const auto& s : shortcuts) {
        SCOPED_TRACE(s.section);
        host.warnings.clear();
        // The shortcut's group folder can't be made: a file of that name is there.
        std::wstring group = testsupport::UniqueName(L"group");
        Package package({std::wstring(L"[") + s.section + L"]", L"Name=" + group + L"\\Viewer", L"File=a.txt",
                         L"[RegistryWrite]", L"OpenKey=Software\\RuvexTest\\" + group, L"Name=a"});
        for (auto which : {ShellFolder::Programs, ShellFolder::Startup, ShellFolder::Desktop, ShellFolder::SendTo}) {
            ASSERT_TRUE(ruvex::CreateEmptyFileIfMissing(*host.ShellFolderPath(which) + L"\\" + group));
        }
        EXPECT_EQ(RunInstall(package.Job(host.root / group), host), InstallOutcome::ShortcutFailed);
        EXPECT_EQ(host.warnings, std::vector<std::wstring>{s.warning + kStartAgain});
        EXPECT_NE(package.Uninstall(package.source / L"SETUP.INF", s.key), L"(none)");
        EXPECT_FALSE(ReadRegistryString(HKEY_CURRENT_USER, L"Software\\RuvexTest\\" + group, L"a").has_value());
    }
}

// A Files entry is a full destination path, anywhere whose folder exists (a shared library in the system
// folder); only the unsafe spellings are refused: relative, "..", a device, a stream, "\\?\".
TEST(SetupInstallRun, FilesGoWhereverAFullPathPointsButUnsafeSpellingsAreRefused) {
    SetupTestHost host;
    const std::wstring outside = host.root / L"Program Files\\a.txt";
    for (const std::wstring& line :
         {std::wstring(L"Bad=<Setup Folder>\\..\\a.txt"), std::wstring(L"Bad=<setup folder>\\x\\..\\..\\a.txt"),
          std::wstring(L"Bad=a.txt"), std::wstring(L"Bad=<Setup Folder>\\NUL"),
          std::wstring(L"Bad=<Setup Folder>\\a.txt:s"), L"Bad=\\\\?\\" + outside, std::wstring(L"Bad=<Setup Folder>\\"),
          std::wstring(L"Bad=")}) {
        SCOPED_TRACE(line);
        host.warnings.clear();
        Package package({L"[Files]", L"Good=<Setup Folder>\\b.txt", line, L"Later=<Setup Folder>\\c.hlp"});
        std::wstring folder = host.root / testsupport::UniqueName(L"dest");
        EXPECT_EQ(RunInstall(package.Job(folder), host), InstallOutcome::FileFailed);
        EXPECT_EQ(host.warnings, std::vector<std::wstring>{L"ﾌｧｲﾙのｺﾋﾟｰに失敗しました。" + kStartAgain});
        EXPECT_FALSE(ruvex::FolderExists(folder)); // the good file and the folder went again
        EXPECT_FALSE(ruvex::FileExists(outside));
        EXPECT_FALSE(ruvex::FileExists(host.root / L"a.txt"));
    }
    Package package({L"[Files]", L"Shared=<Program Folder>\\a.txt"});
    package.Set(L"AboutSoftware", L"Name", package.name);
    std::wstring folder = host.root / L"dest";
    EXPECT_EQ(RunInstall(package.Job(folder), host), InstallOutcome::Completed);
    EXPECT_TRUE(ruvex::FileExists(outside));
    EXPECT_EQ(package.Uninstall(folder + L"\\SETUP.INF", L"File1"), outside);
}

// Shortcut names stay inside their shell folder: a name with "..", a drive, a root, a stream or a device fails
// the run, which is undone, and nothing is made outside.
TEST(SetupInstallRun, ShortcutNamesThatLeaveTheirFolderFailTheRun) {
    ComScope com;
    SetupTestHost host;
    for (const wchar_t* name :
         {L"..\\..\\X\\evil", L"Group\\..\\..\\evil", L"C:\\X\\evil", L"\\evil", L"evil:s", L"NUL", L"Group\\\\evil"}) {
        SCOPED_TRACE(name);
        host.warnings.clear();
        Package package({L"[Files]", L"a=<Setup Folder>\\a.txt", L"[DeskTop]", std::wstring(L"Name=") + name,
                         L"File=<Setup Folder>\\a.txt"});
        std::wstring folder = host.root / testsupport::UniqueName(L"dest");
        EXPECT_EQ(RunInstall(package.Job(folder), host), InstallOutcome::ShortcutFailed);
        EXPECT_EQ(host.warnings, std::vector<std::wstring>{L"ﾃﾞｽｸﾄｯﾌﾟに登録できませんでした。" + kStartAgain});
        EXPECT_FALSE(ruvex::FolderExists(folder));
        EXPECT_FALSE(ruvex::FolderExists(host.root / L"X"));
        EXPECT_FALSE(ruvex::FileExists(host.root / L"evil.lnk"));
    }
}

// The installed definition's record is this run's alone: an Uninstall (or Replaced) section that the package
// brings along is dropped. A user's file that the package replaces is kept in SETUP.OLD for the uninstall.
TEST(SetupInstallRun, TheRecordIsThisRunsAloneAndTheUsersReplacedFilesAreKept) {
    SetupTestHost host;
    testsupport::TempFolder outside{L"victim"};
    Package package({L"[Files]", L"a=<Setup Folder>\\a.txt", L"b=<Setup Folder>\\b.txt", L"[Uninstall]",
                     L"File9=" + outside / L"victim.txt", L"File1=" + outside / L"other.txt", L"[Replaced]",
                     L"File2=" + outside / L"victim.txt"});
    package.Set(L"AboutSoftware", L"Name", package.name);
    std::wstring folder = host.root / L"dest";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(ruvex::ReplaceFileContents(folder + L"\\b.txt", "user"));
    ASSERT_EQ(RunInstall(package.Job(folder), host), InstallOutcome::Completed);
    SetupInf installed(folder + L"\\SETUP.INF");
    EXPECT_EQ(installed.Keys(L"Uninstall"), (std::vector<std::wstring>{L"File1", L"File2"}));
    EXPECT_EQ(installed.Value(L"Uninstall", L"File1"), folder + L"\\a.txt");
    EXPECT_EQ(installed.Keys(L"Replaced"), std::vector<std::wstring>{L"File2"});
    std::string kept;
    EXPECT_TRUE(ruvex::ReadFileBytes(installed.Value(L"Replaced", L"File2"), kept));
    EXPECT_EQ(kept, "user");
    EXPECT_EQ(FolderPart(installed.Value(L"Replaced", L"File2")), folder + L"\\SETUP.OLD");
}

// The destination must be a full path (a missing SetupFolder key gives "SetupFolder - Folder Error"), and
// a folder that holds another software's SETUP.INF is that software's.
TEST(SetupInstallRun, ADestinationThatIsNoFullPathOrAnotherSoftwaresFolderFailsTheRun) {
    SetupTestHost host;
    Package package({L"[Files]", L"a=<Setup Folder>\\a.txt"});
    package.Set(L"AboutSoftware", L"Name", package.name);
    std::wstring other = host.root / L"other";
    ASSERT_TRUE(CreateDirectoryW(other.c_str(), nullptr));
    ASSERT_TRUE(ruvex::ReplaceFileLines(other + L"\\SETUP.INF", {L"[AboutSoftware]", L"Name=Other"}));
    const struct {
        std::wstring folder;
        std::wstring warning;
    } cases[] = {
        {L"SetupFolder - Folder Error", L"SetupFolder - Folder Error を作成できませんでした。"},
        {L"C:\\", L"C:\\ を作成できませんでした。"},
        {other, other + L" には別のｿﾌﾄｳｪｱがｲﾝｽﾄｰﾙされています。"},
    };
    for (const auto& c : cases) {
        host.warnings.clear();
        EXPECT_EQ(RunInstall(package.Job(c.folder), host), InstallOutcome::FolderFailed);
        EXPECT_EQ(host.warnings, std::vector<std::wstring>{c.warning + kStartAgain});
    }
    EXPECT_FALSE(ruvex::FileExists(other + L"\\a.txt"));
    EXPECT_FALSE(ruvex::FileExists(L"SetupFolder - Folder Error\\a.txt"));
}

// A shell folder that the registry stops giving in the middle of a run fails it: everything is undone and
// the error is shown; the program goes on.
TEST(SetupInstallRun, AShellFolderMissingInTheMiddleOfARunRollsItBack) {
    struct NoDesktopHost : SetupTestHost {
        std::optional<std::wstring> ShellFolderPath(ShellFolder which) override {
            return which == ShellFolder::Desktop ? std::nullopt : SetupTestHost::ShellFolderPath(which);
        }
    };
    ComScope com;
    NoDesktopHost host;
    Package package({L"[Files]", L"a=<Setup Folder>\\a.txt", L"[ProgramGroup]", L"Name=Group\\Viewer",
                     L"File=<Setup Folder>\\a.txt", L"[DeskTop]", L"Name=Viewer", L"File=<Setup Folder>\\a.txt"});
    std::wstring folder = host.root / L"dest";
    EXPECT_EQ(RunInstall(package.Job(folder), host), InstallOutcome::NoFolder);
    EXPECT_EQ(host.errors,
              std::vector<std::wstring>{
                  L"特殊ﾌｫﾙﾀﾞ情報をﾚｼﾞｽﾄﾘより所得できません。\r\n\r\nﾚｼﾞｽﾄﾘが損傷している可能性があります。"});
    EXPECT_FALSE(ruvex::FolderExists(folder));
    EXPECT_FALSE(ruvex::FolderExists(host.root / L"Programs\\Group"));
}

// The rollback's copies live in a folder of the temporary folder whose name can't be guessed.
TEST(SetupInstallRun, TheRollbacksFolderHasANameThatCannotBeGuessed) {
    std::wstring first = UnguessableFolderName();
    std::wstring second = UnguessableFolderName();
    EXPECT_NE(first, second);
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    EXPECT_EQ(first.size(), wcslen(temp) + 6 + 32);
    EXPECT_EQ(first.substr(0, wcslen(temp)), temp);
}

// The user's Programs folder has a name that code page 932 can't hold (a user called José): the shortcut is
// made, but its record can't be, so the run fails at its last step. Meanwhile the first installed file is
// held open by another program. Everything else is undone; the held file is named.
TEST(SetupInstallRun, AFailedRunIsUndoneAndNamesTheFileItCouldNotPutBack) {
    struct HoldingHost : SetupTestHost {
        std::optional<std::wstring> ShellFolderPath(ShellFolder) override {
            if (!held.valid()) {
                held.reset(
                    CreateFileW(hold.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            }
            CreateDirectoryW((root / L"Jos\u00e9").c_str(), nullptr);
            return root / L"Jos\u00e9";
        }
        std::wstring hold;
        ruvex::FileHandle held;
    };
    ComScope com;
    HoldingHost host;
    std::wstring regKey = L"Software\\RuvexTest\\" + testsupport::UniqueName(L"rollback");
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, regKey, L"Old", L"before"));
    Package package({L"[Files]", L"a=<Setup Folder>\\a.txt", L"b=<Setup Folder>\\b.txt", L"[ProgramGroup]",
                     L"Name=Group\\Viewer", L"File=<Setup Folder>\\a.txt", L"[RegistryWrite]", L"OpenKey=" + regKey,
                     L"Name=Old", L"Value=after", L"[RegistryWrite2]", L"OpenKey=" + regKey + L"\\New", L"Name=v"});
    package.Set(L"AboutSoftware", L"Name", package.name);
    std::wstring folder = host.root / L"dest";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(ruvex::ReplaceFileContents(folder + L"\\b.txt", "old"));
    host.hold = folder + L"\\a.txt";

    EXPECT_EQ(RunInstall(package.Job(folder), host), InstallOutcome::RecordFailed);
    EXPECT_EQ(host.warnings,
              std::vector<std::wstring>{L"ｱﾝｲﾝｽﾄｰﾙ情報を書き込めませんでした。" + kStartAgain +
                                        L"\r\n\r\n次のﾌｧｲﾙを元に戻せませんでした。\r\n" + folder + L"\\a.txt"});
    host.held.reset();
    std::string old;
    EXPECT_TRUE(ruvex::ReadFileBytes(folder + L"\\b.txt", old));
    EXPECT_EQ(old, "old");
    EXPECT_FALSE(ruvex::FileExists(folder + L"\\SETUP.EXE"));
    EXPECT_FALSE(ruvex::FileExists(folder + L"\\SETUP.INF"));
    EXPECT_FALSE(ruvex::FolderExists(host.root / L"Jos\u00e9\\Group"));
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, regKey, L"Old"), L"before");
    HKEY created = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, (regKey + L"\\New").c_str(), 0, KEY_READ, &created), ERROR_SUCCESS);
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kUninstallKey + package.name).c_str(), 0, KEY_READ, &created),
              ERROR_SUCCESS);
    testsupport::DeleteTestKey(HKEY_CURRENT_USER, regKey);
}
