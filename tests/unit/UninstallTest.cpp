/*
 * Tests of uninstalling one recorded software: which lines count as full file paths, which are
 * protected, how administrative shares map to drives, the order folders are removed in, how
 * win.ini sections are cut out, and the whole UninstallSoftware run. The Uninstall fixture builds
 * a Windows folder, its system folder, a win.ini and a data folder inside one temporary folder.
 * Each test then writes uninstall.dat and files, builds a request with Request, and runs
 * UninstallSoftware against a ScriptedHost. It checks what is left on disk, in win.ini and in the
 * database, and the labels, messages and answers the host recorded.
 */
#include "uninstaller/manage/uninstall.h"
#include "uninstaller/manage/deletion.h"

#include "ScriptedHost.h"
#include "base/codec.h"
#include "base/safefile.h"
#include "support/TempFolder.h"
#include "support/TestKeys.h"
#include "uninstaller/monitor/database.h"
#include "uninstaller/monitor/filepath.h"
#include "uninstaller/monitor/fingerprint.h"

#include <gtest/gtest.h>

using namespace ruvex;
using testsupport::ScriptedHost;
using testsupport::TempFolder;

namespace {
using Lines = std::vector<std::wstring>;

// A file that cannot be used: its bytes, its attributes and the start of the message that names it.
struct FileFault {
    // Name given to SCOPED_TRACE, so a failure says which case broke.
    const char* what;
    // The whole contents written in place of the file before the uninstall runs; the test expects
    // them back byte for byte afterwards.
    std::string bytes;
    // Set after the bytes are written and reset to normal after the call, so the next case and the
    // fixture can write the file again.
    DWORD attributes;
    // The tests expect the single message to start with this text, then the file's full path and
    // CR LF.
    const wchar_t* message;
};

// Appended to the software's name whenever something stays behind; expected messages are built as
// name + kPartial, with the separators exactly as written here.
const wchar_t* const kPartial = L" の一部を削除しました。\n\r\n\r『Windows がファイルを使っていた』 または "
                                L"『安全性を高める設定がされていた』 ため削除できないファイルがありました。";

// A Windows folder with its system folder and win.ini, a data folder with uninstall.dat, and room for the
// files of a software, all in one temporary folder.
class Uninstall : public ::testing::Test {
protected:
    TempFolder root{L"uninst"};
    std::wstring windows = root / L"WINDOWS";
    std::wstring system = windows + L"\\SYSTEM";
    std::wstring data = root / L"data";
    std::wstring winIni = windows + L"\\win.ini";
    ScriptedHost host;
    // Two sections match [Soft] case-blind. The empty line ends the first one, so "" and after=1
    // survive; [SOFT] runs up to [Fonts]. Stripped, this leaves [Keep], a=1, "", after=1, [Fonts],
    // f=1.
    Lines winIniLines{L"[Keep]", L"a=1", L"[Soft]",  L"run=soft.exe", L"path=C:\\Soft", L"", L"after=1",
                      L"[SOFT]", L"x=2", L"[Fonts]", L"f=1"};

    // Runs before each test, so every test starts from the full winIniLines.
    void SetUp() override {
        for (const auto& folder : {windows, system, data}) {
            CreateDirectoryW(folder.c_str(), nullptr);
        }
        ASSERT_TRUE(ReplaceFileLines(winIni, winIniLines));
    }
    // Makes every parent folder under root, writes the byte "x" and applies the attributes; a path
    // that already exists is simply rewritten.
    std::wstring File(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
        // The search starts past root's own path, so only folders inside it are made. For
        // root\A\B\C\1.txt this makes root\A, root\A\B and root\A\B\C in that order, and a folder
        // that already exists just fails quietly.
        for (auto slash = path.find(L'\\', root.path().size() + 1); slash != std::wstring::npos;
             slash = path.find(L'\\', slash + 1)) {
            CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
        }
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // returns a value.
        EXPECT_TRUE(ReplaceFileContents(path, "x"));
        SetFileAttributesW(path.c_str(), attributes);
        return path;
    }
    // Fills the request in member order: name, file lines, win.ini sections, protection flag,
    // Windows folder, the system folders (SYSTEM and SysWOW64) and the data folder. Tests set
    // keptFolders, fingerprints and registry on the result by name.
    UninstallRequest Request(const std::wstring& name, const Lines& files, const Lines& sections = {},
                             bool protect = false) {
        return {name, files, sections, protect, windows, {system, windows + L"\\SysWOW64"}, data, {}, {}, {}, {}};
    }
    // Keeps empty lines, so a test's lines reach the file exactly as given.
    void WriteDatabase(const Lines& lines) { ASSERT_TRUE(WriteAllLines(data, lines, EmptyLines::Keep)); }
    Lines ReadDatabase() { return ReadAllLines(data).lines; }
    // The read's success is not checked; callers compare whatever ReadFileBytes left in the
    // string.
    std::string Bytes(const std::wstring& path) {
        std::string bytes;
        ReadFileBytes(path, bytes);
        return bytes;
    }
};

} // namespace

TEST(FullFilePath, OnlyAPlainFullPathOfAFileCounts) {
    struct Case {
        const wchar_t* path;
        bool full;
    };
    const Case cases[] = {
        {L"C:\\Program Files\\Foo\\foo.exe", true},
        {L"d:\\表計算\\ﾃﾞｰﾀ.dat", true},
        {L"C:\\a", true},
        {L"\\\\server\\share\\file.txt", true},
        {L"C:\\COM10\\CONSOLE.txt", true},
        {L"C:\\x\\.hidden", true},
        {L"", false},
        {L"foo.txt", false},
        {L"Program Files\\foo.txt", false},
        {L"\\Windows\\win.ini", false},
        {L"C:", false},
        {L"C:\\", false},
        {L"C:foo.txt", false},
        {L"C:\\Foo\\", false},
        {L"C:\\Foo\\\\x.txt", false},
        {L"C:\\Foo\\*.txt", false},
        {L"C:\\Foo\\?.txt", false},
        {L"C:\\Foo\\<x", false},
        {L"C:\\Foo\\..\\Windows\\win.ini", false},
        {L"C:\\Foo\\.\\x.txt", false},
        {L"C:\\Foo\\x.txt.", false},
        {L"C:\\Foo\\x.txt ", false},
        {L"C:\\Foo\\NUL", false},
        {L"C:\\Foo\\nul.txt", false},
        {L"C:\\Foo\\CON", false},
        {L"C:\\Foo\\Com1.log", false},
        {L"C:\\Foo\\LPT1", false},
        {L"C:\\Foo\\AUX .c", false},
        {L"C:\\Foo\\PRN", false},
        {L"C:\\Foo\\CONOUT$", false},
        {L"C:\\Foo\\x.txt:stream", false},
        {L"C:/Foo/x.txt", false},
        {L"\\\\?\\C:\\x.txt", false},
        {L"\\\\.\\C:\\x.txt", false},
        {L"\\\\server\\share", false},
    };
    // PrintToString makes the failing wide path readable in the output.
    for (const auto& c : cases) {
        EXPECT_EQ(IsFullFilePath(c.path), c.full) << testing::PrintToString(std::wstring(c.path));
    }
}

// Kept: anything under a system folder by case-blind plain prefix (so SYSTEM32 falls under
// SYSTEM), or an .exe directly in the Windows folder. A .dll there, an .exe one level deeper,
// .exe.txt and WINDOWSX are not kept.
TEST(Protection, SystemFolderByPlainPrefixAndExesDirectlyInTheWindowsFolder) {
    struct Case {
        const wchar_t* path;
        bool kept;
    };
    const Case cases[] = {
        {L"C:\\WINDOWS\\SYSTEM\\x.dll", true},   {L"c:\\windows\\system\\sub\\y.txt", true},
        {L"C:\\WINDOWS\\SYSTEM32\\X.DLL", true}, // the prefix test
        {L"C:\\WINDOWS\\notepad.exe", true},     {L"c:\\Windows\\Tool.Exe", true},
        {L"C:\\WINDOWS\\x.dll", false},          {L"C:\\WINDOWS\\x.exe.txt", false},
        {L"C:\\WINDOWS\\Sub\\x.exe", false},     {L"C:\\WINDOWSX\\x.exe", false},
        {L"C:\\Program Files\\x.exe", false},    {L"C:\\Windows\\SysWOW64\\msvcr.dll", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsProtected(c.path, L"C:\\WINDOWS", {L"C:\\WINDOWS\\SYSTEM", L"C:\\WINDOWS\\SYSWOW64"}), c.kept)
            << testing::PrintToString(std::wstring(c.path));
    }
}

TEST(Protection, AnAdministrativeShareIsItsDrive) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"\\\\host\\C$\\Windows\\System32\\x.dll", L"C:\\Windows\\System32\\x.dll"},
        {L"\\\\127.0.0.1\\d$", L"d:\\"},
        {L"\\\\host\\share\\x", L"\\\\host\\share\\x"},
        {L"\\\\host\\C$x\\y", L"\\\\host\\C$x\\y"},
        {L"\\\\host\\1$\\y", L"\\\\host\\1$\\y"},
        {L"C:\\x", L"C:\\x"},
    };
    for (auto [path, drive] : cases) {
        EXPECT_EQ(AsLocalDrive(path), drive);
    }
}

TEST(FolderTable, EachFolderOnceDeepestFirstAndBeyondTheOldCapacity) {
    FolderTable table;
    for (const auto* folder : {L"C:\\A", L"C:\\A\\B\\C", L"c:\\a", L"D:\\X", L"C:\\A\\B2", L"C:"}) {
        table.Add(folder);
    }
    // A folder added twice in different case appears once, in its first spelling (C:\A, not c:\a),
    // and deeper paths come before shallower ones, down to the bare drive C:.
    EXPECT_EQ(table.DeepestFirst(), (Lines{L"C:\\A\\B\\C", L"C:\\A\\B2", L"C:\\A", L"D:\\X", L"C:"}));

    FolderTable many;
    // 70,004 adds of 35,002 folders, each in two cases, plus one deeper folder: 35,003 entries.
    // The deep one comes first and the last one added comes last.
    for (int i = 0; i < 35002; ++i) {
        many.Add(L"C:\\F\\" + std::to_wstring(i));
        many.Add(L"c:\\f\\" + std::to_wstring(i));
    }
    many.Add(L"C:\\F\\0\\deep");
    Lines sorted = many.DeepestFirst();
    ASSERT_EQ(sorted.size(), 35003u);
    EXPECT_EQ(sorted.front(), L"C:\\F\\0\\deep");
    EXPECT_EQ(sorted.back(), L"C:\\F\\35001");
}

// The header line is matched whole and case-blind, and removal runs to the next empty line or line
// starting with [, keeping that line. Both cases are checked: k=[Soft] and [Soft]x stay, a header
// repeated at once goes too, and a section at the very end goes.
TEST(WinIniSection, DropsEachOccurrenceUpToTheNextEmptyOrBracketLine) {
    struct Case {
        Lines in;
        const wchar_t* header;
        Lines out;
    };
    const Case cases[] = {
        {{L"[A]", L"a=1", L"[Soft]", L"k=v", L"", L"after", L"[B]"},
         L"[Soft]",
         {L"[A]", L"a=1", L"", L"after", L"[B]"}},
        {{L"[soft]", L"k=v", L"[B]", L"[SOFT]", L"x"}, L"[Soft]", {L"[B]"}},
        {{L"[Soft]", L"[Soft]", L"k", L"[B]"}, L"[Soft]", {L"[B]"}},
        {{L"[A]", L"k=[Soft]", L"[Soft]x"}, L"[Soft]", {L"[A]", L"k=[Soft]", L"[Soft]x"}},
        {{L"[A]", L"[Soft]"}, L"[Soft]", {L"[A]"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutWinIniSection(c.in, c.header), c.out);
    }
}

// The seven file lines cover a read-only, hidden, system file, a missing one that counts as gone,
// and an .exe one folder below Windows, which protection does not cover.
TEST_F(Uninstall, EverythingGoneRemovesFoldersDeepestFirstSectionsAndTheFirstRecordWhole) {
    std::wstring app = root / L"A";
    Lines files{File(app + L"\\B\\C\\1.txt"),
                File(app + L"\\2.txt"),
                File(app + L"\\ro.dll", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                app + L"\\missing.txt",
                File(root / L"E\\only.txt"),
                File(windows + L"\\Sub\\tool.exe"),
                File(root / L"Desktop\\app.lnk")};
    File(root / L"E\\F\\other.txt");
    // Only the first [Soft] record goes, with its body up to [Last]; the later [soft] record
    // stays.
    WriteDatabase({L"[Other]", L"C:\\x.txt", L"[Soft]", L"-[Soft]", L"-[Gone]", L"C:\\a.txt", L"[Last]", L"[soft]",
                   L"C:\\second.txt"});
    // The sections as the list shows them: header and lines; only headers count.
    UninstallRequest request = Request(L"Soft", files, {L"[Soft]", L"run=soft.exe", L"[Gone]"}, true);
    // Given in another case and with a trailing backslash, yet it still keeps Desktop.
    request.keptFolders = {root / L"desktop\\"};
    EXPECT_EQ(UninstallSoftware(request, host), UninstallOutcome::Uninstalled);

    for (const auto& file : files) {
        EXPECT_FALSE(FileExists(file)) << testing::PrintToString(file);
    }
    EXPECT_FALSE(FolderExists(app + L"\\B\\C"));
    // A keeps B, which held no file of the record; E keeps F.
    EXPECT_TRUE(FolderExists(app + L"\\B"));
    EXPECT_TRUE(FolderExists(root / L"E"));
    EXPECT_FALSE(FolderExists(windows + L"\\Sub"));
    EXPECT_TRUE(FolderExists(root / L"Desktop")); // the system's own, emptied but kept
    EXPECT_EQ(ReadFileLines(winIni).lines, (Lines{L"[Keep]", L"a=1", L"", L"after=1", L"[Fonts]", L"f=1"}));
    // A copy of the rewritten win.ini is left as win.tmp in the data folder.
    EXPECT_EQ(ReadFileLines(data + L"\\win.tmp").lines, ReadFileLines(winIni).lines);
    EXPECT_EQ(ReadDatabase(), (Lines{L"[Other]", L"C:\\x.txt", L"[Last]", L"[soft]", L"C:\\second.txt"}));
    EXPECT_EQ(host.labels, Lines{L"ファイルを削除しています、しばらくお待ちください。"});
    EXPECT_EQ(host.messages, Lines{L"Soft を削除しました。"});
    EXPECT_FALSE(host.waitWindowShown);
    EXPECT_EQ(host.maxima.front(), 6.0);
}

TEST_F(Uninstall, WhatIsLeftBehindKeepsTheRecordAndIsNeverTouched) {
    std::wstring app = root / L"App";
    std::wstring bait = File(app + L"\\bait.txt");
    std::wstring relative = File(data + L"\\rel.txt");
    Lines kept{File(system + L"\\sys.dll"),
               File(windows + L"\\setup.exe"),
               app + L"\\*.txt",
               L"rel.txt",
               app + L"\\sub\\..\\bait.txt",
               app + L"\\NUL",
               app + L"\\con.txt",
               app,
               root.path().substr(0, 2),
               root.path().substr(0, 3)};
    std::wstring deleted = File(app + L"\\gone.exe");
    Lines files = kept;
    files.push_back(deleted);
    WriteDatabase({L"[Soft]", L"-[Soft]", L"C:\\x"});
    std::string before = Bytes(DatabasePath(data));
    // A relative line would name a file of the current folder.
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    // With the data folder current, a relative rel.txt, if it were ever resolved, would hit the
    // real rel.txt made above; the old folder is restored right after.
    SetCurrentDirectoryW(data.c_str());
    EXPECT_EQ(UninstallSoftware(Request(L"Soft", files, {L"[Soft]"}, true), host), UninstallOutcome::LeftBehind);
    SetCurrentDirectoryW(current);

    EXPECT_FALSE(FileExists(deleted));
    for (const auto& file : {kept[0], kept[1], bait, relative}) {
        EXPECT_TRUE(FileExists(file)) << testing::PrintToString(file);
    }
    EXPECT_TRUE(FolderExists(app)); // tried, still holds bait.txt
    // Something was left behind, so uninstall.dat must be unchanged byte for byte.
    EXPECT_EQ(Bytes(DatabasePath(data)), before);
    // The sections go whatever was left behind.
    EXPECT_EQ(ReadFileLines(winIni).lines, (Lines{L"[Keep]", L"a=1", L"", L"after=1", L"[Fonts]", L"f=1"}));
    EXPECT_EQ(host.messages, Lines{std::wstring(L"Soft") + kPartial});
}

TEST_F(Uninstall, AFileThatCannotBeDeletedIsLeftBehindAndItsFolderStays) {
    std::wstring app = root / L"Busy";
    std::wstring busy = File(app + L"\\busy.dll");
    // Share mode 0 holds the file open exclusively, so its deletion fails until the handle is
    // closed after the call.
    HANDLE held = CreateFileW(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    WriteDatabase({L"[Soft]", busy});
    EXPECT_EQ(UninstallSoftware(Request(L"Soft", {busy}), host), UninstallOutcome::LeftBehind);
    CloseHandle(held);
    EXPECT_TRUE(FileExists(busy));
    EXPECT_EQ(ReadDatabase(), (Lines{L"[Soft]", busy}));
    EXPECT_EQ(host.messages, Lines{std::wstring(L"Soft") + kPartial});
}

// A file changed since it was recorded goes only when the user says so; the question lists exactly those.
TEST_F(Uninstall, AChangedFileIsKeptDeletedOrCancelsTheWholeUninstallAsTheUserAnswers) {
    struct Case {
        ChangedFilesAnswer answer;
        UninstallOutcome outcome;
        bool editedStays, otherStays;
    };
    // Three answers to the changed-files question: KeepThem leaves the edited file and the record;
    // DeleteThem removes everything; Cancel touches no file, win.ini or message.
    for (const Case& c : {Case{ChangedFilesAnswer::KeepThem, UninstallOutcome::LeftBehind, true, false},
                          Case{ChangedFilesAnswer::DeleteThem, UninstallOutcome::Uninstalled, false, false},
                          Case{ChangedFilesAnswer::Cancel, UninstallOutcome::Cancelled, true, true}}) {
        ScriptedHost asked;
        // Made again in each round, since earlier rounds delete them.
        const std::wstring edited = File(root / L"App\\template.dot"), other = File(root / L"App\\app.exe");
        UninstallRequest request = Request(L"Soft", {edited, other, root / L"App\\unprinted.txt"}, {L"[Soft]"});
        // Fingerprints are taken before edited is rewritten, so only it differs; unprinted.txt has
        // none and is never asked about.
        request.fingerprints = FingerprintLines({edited, other});
        ASSERT_TRUE(ReplaceFileContents(edited, "the user's own text"));
        WriteDatabase({L"[Soft]", L"-[Soft]", edited, other});
        asked.changedAnswer = c.answer;
        EXPECT_EQ(UninstallSoftware(request, asked), c.outcome);
        EXPECT_EQ(asked.changedAsked, std::vector<Lines>{Lines{edited}});
        EXPECT_EQ(FileExists(edited), c.editedStays);
        EXPECT_EQ(FileExists(other), c.otherStays);
        if (c.answer == ChangedFilesAnswer::Cancel) {
            EXPECT_TRUE(asked.messages.empty());
            EXPECT_EQ(ReadFileLines(winIni).lines, winIniLines);
        } else if (c.answer == ChangedFilesAnswer::KeepThem) {
            EXPECT_EQ(asked.messages,
                      Lines{std::wstring(L"Soft") + kPartial + L"\n\r変更されていたﾌｧｲﾙ 1 個を残しました。"});
            EXPECT_EQ(ReadDatabase(), (Lines{L"[Soft]", L"-[Soft]", edited, other})); // the record stays
        } else {
            EXPECT_EQ(asked.messages, Lines{L"Soft を削除しました。"});
        }
        // Restores win.ini, which KeepThem and DeleteThem strip, before the next round.
        ASSERT_TRUE(ReplaceFileLines(winIni, winIniLines));
    }
}

TEST_F(Uninstall, ADatabaseThatCannotBeReadOrRewrittenIsNamedBeforeAnythingIsDeleted) {
    std::wstring file = File(root / L"P\\p.txt");
    const std::wstring path = DatabasePath(data);
    // A read-only database cannot be rewritten, and one starting with a UTF-8 byte-order mark
    // cannot be read as ANSI text. Either way the uninstall must stop before deleting anything.
    const FileFault cases[] = {
        {"read-only", "[Soft]\r\n", FILE_ATTRIBUTE_READONLY, L"次のファイルに書き込めませんでした。\r\n"},
        {"no ANSI text", "\xEF\xBB\xBF[Soft]\r\n", FILE_ATTRIBUTE_NORMAL, L"次のファイルを読み込めませんでした。\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ReplaceFileContents(path, c.bytes));
        SetFileAttributesW(path.c_str(), c.attributes);
        host.messages.clear();
        EXPECT_EQ(UninstallSoftware(Request(L"Soft", {file}, {L"[Soft]"}), host), UninstallOutcome::NotStarted);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_TRUE(FileExists(file));
        EXPECT_EQ(Bytes(path), c.bytes);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].find(c.message + path + L"\r\n"), 0u);
    }
}

// The registry's backup comes first: when it cannot be written (here its path is too long), nothing goes.
TEST_F(Uninstall, WithoutItsRegistryBackupNothingIsDeletedAndWithItTheRegistryEntriesGoToo) {
    const std::wstring file = File(root / L"P\\p.txt");
    const std::wstring key = L"Software\\RvxRegTest\\" + testsupport::UniqueName(L"u");
    HKEY made = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr);
    // Four bytes: the wide "1" and its terminating zero.
    RegSetValueExW(made, L"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1"), 4);
    RegCloseKey(made);
    const Lines registry{L"*V:HKEY_CURRENT_USER\\" + key + L"\\\\v"};
    auto valueExists = [&] {
        return RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"v", RRF_RT_ANY, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
    };
    // With a 250-character name, the backup file named after the software in the data folder gets
    // a path too long to write.
    const std::wstring longName(250, L'x');
    // Both records hold the same file and registry line; the first attempt names the long record,
    // the second Soft.
    WriteDatabase({L"[" + longName + L"]", file, registry[0], L"[Soft]", file, registry[0]});
    UninstallRequest request = Request(longName, {file});
    request.registry = registry;
    EXPECT_EQ(UninstallSoftware(request, host), UninstallOutcome::NotStarted);
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(valueExists());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].find(L"次のファイルに書き込めませんでした。\r\n" + data + L"\\" + longName), 0u);

    host.messages.clear();
    request.name = L"Soft";
    EXPECT_EQ(UninstallSoftware(request, host), UninstallOutcome::Uninstalled);
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(valueExists());
    ASSERT_EQ(host.messages.size(), 1u);
    const std::wstring done =
        L"Soft を削除しました。\n\r\n\rﾚｼﾞｽﾄﾘの項目を 1 個削除しました。\n\r削除前のﾚｼﾞｽﾄﾘの内容: ";
    // The message names the backup's path, which begins with the data folder and Soft followed by
    // a space.
    EXPECT_EQ(host.messages[0].find(done + data + L"\\Soft "), 0u) << host.messages[0];
    // Everything after the fixed text is the backup's path, and that file must exist.
    EXPECT_TRUE(FileExists(host.messages[0].substr(done.size())));
    testsupport::DeleteTestKey(HKEY_CURRENT_USER, key);
}

// P: is a second letter for C: (made by the test set-up, as SUBST makes one); a kept folder comes in its 8.3
// form. The rules hold for what each path is.
TEST_F(Uninstall, ProtectionAndKeptFoldersHoldForEverySpellingOfAPath) {
    // Swaps the drive letter for P:, which the set-up makes stand for C:.
    auto throughP = [](const std::wstring& path) { return L"P:" + path.substr(2); };
    ASSERT_EQ(GetFileAttributesW(throughP(root.path()).c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY)
        << "no P: for C:";
    const std::wstring inSystem = File(system + L"\\x.dll");
    const std::wstring startup = root / L"Startup Folder";
    const std::wstring link = File(startup + L"\\only.lnk");
    const std::wstring plain = File(root / L"App\\a.txt");
    wchar_t shortForm[MAX_PATH];
    // The short form must differ from the long name, or the test would not show that the 8.3
    // spelling is matched.
    ASSERT_GT(GetShortPathNameW(startup.c_str(), shortForm, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortForm), startup);
    const Lines files{throughP(inSystem), throughP(link), throughP(plain)};
    WriteDatabase({L"[Soft]", files[0], files[1], files[2]});
    UninstallRequest request = Request(L"Soft", files, {}, true);
    request.keptFolders = {shortForm};
    // The system folder's file, though named through P:, is protected and stays, hence LeftBehind.
    EXPECT_EQ(UninstallSoftware(request, host), UninstallOutcome::LeftBehind);
    EXPECT_TRUE(FileExists(inSystem));
    EXPECT_FALSE(FileExists(link));
    // The kept folder stays, now empty, though it was named only in short form.
    EXPECT_EQ(GetFileAttributesW(startup.c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(FileExists(plain));
    // App held only a.txt, so it is removed.
    EXPECT_EQ(GetFileAttributesW((root / L"App").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Uninstall, AWinIniThatCannotBeRewrittenKeepsTheRecordAndGivesThePartialMessage) {
    std::wstring file = File(root / L"P\\p.txt");
    const std::string ini = Bytes(winIni);
    // A read-only win.ini cannot be rewritten; the second case holds bytes that are not ANSI text,
    // so it cannot be read. Files still go, but win.ini and the database stay as they were, and
    // two messages follow.
    const FileFault cases[] = {
        {"read-only", ini, FILE_ATTRIBUTE_READONLY, L"次のファイルに書き込めませんでした。\r\n"},
        {"no ANSI text", "[Soft]\r\nk=\x81\x7F\r\n", FILE_ATTRIBUTE_NORMAL,
         L"次のファイルを読み込めませんでした。\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes the file again; the previous case deleted it.
        File(file);
        WriteDatabase({L"[Soft]", L"-[Soft]", file});
        const std::string database = Bytes(DatabasePath(data));
        ASSERT_TRUE(ReplaceFileContents(winIni, c.bytes));
        SetFileAttributesW(winIni.c_str(), c.attributes);
        host.messages.clear();
        EXPECT_EQ(UninstallSoftware(Request(L"Soft", {file}, {L"[Soft]"}), host), UninstallOutcome::LeftBehind);
        SetFileAttributesW(winIni.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_FALSE(FileExists(file));
        EXPECT_EQ(Bytes(winIni), c.bytes);
        EXPECT_EQ(Bytes(DatabasePath(data)), database);
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0].find(c.message + winIni + L"\r\n"), 0u);
        EXPECT_EQ(host.messages[1], std::wstring(L"Soft") + kPartial);
    }

    // No win.ini: nothing to take out, and none is made.
    DeleteFileW(winIni.c_str());
    host.messages.clear();
    EXPECT_EQ(UninstallSoftware(Request(L"Soft", {}, {L"[Soft]"}), host), UninstallOutcome::Uninstalled);
    EXPECT_FALSE(FileExists(winIni));
    EXPECT_EQ(host.messages, Lines{L"Soft を削除しました。"});
}

// A line naming a folder is neither deleted nor counted as left behind, so the whole record goes.
TEST_F(Uninstall, AFolderLineIsNeitherDeletedNorLeftBehindAndAnAbsentDriveIsNotGone) {
    std::wstring app = root / L"App";
    std::wstring file = File(app + L"\\a.txt");
    // The substring cuts the file's path back to the Kept folder itself.
    std::wstring folder = File(root / L"Kept\\x.txt").substr(0, (root / L"Kept").size());
    WriteDatabase({L"[Soft]", file, folder});
    EXPECT_EQ(UninstallSoftware(Request(L"Soft", {file, folder}), host), UninstallOutcome::Uninstalled);
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_EQ(ReadDatabase(), Lines{});
    EXPECT_EQ(host.messages, Lines{L"Soft を削除しました。"});

    // A drive letter that stands for nothing says "path not found" too: that is not "gone".
    const std::wstring away = testsupport::AbsentDrive() + L"\\App\\a.txt";
    WriteDatabase({L"[Soft]", away});
    host.messages.clear();
    // A path on an absent drive counts as not deleted, so the record stays and the partial message
    // is given.
    EXPECT_EQ(UninstallSoftware(Request(L"Soft", {away}), host), UninstallOutcome::LeftBehind);
    EXPECT_EQ(ReadDatabase(), (Lines{L"[Soft]", away}));
    EXPECT_EQ(host.messages, Lines{std::wstring(L"Soft") + kPartial});
}

TEST_F(Uninstall, ARecordBeyondTheInitialTableIsRemovedAndTheRestStaysWhole) {
    Lines lines;
    // 400 records of a header and 99 file lines each make 40,000 lines; none of the files exist,
    // so all count as gone.
    for (int r = 0; r < 400; ++r) {
        lines.push_back(L"[Soft" + std::to_wstring(r) + L"]");
        for (int f = 0; f < 99; ++f) {
            lines.push_back(L"C:\\gone\\" + std::to_wstring(r) + L"\\" + std::to_wstring(f));
        }
    }
    WriteDatabase(lines);
    EXPECT_EQ(UninstallSoftware(Request(L"Soft399", {}), host), UninstallOutcome::Uninstalled);
    // Soft399 is the last record, so dropping its 100 lines leaves the rest unchanged.
    lines.resize(lines.size() - 100);
    EXPECT_EQ(ReadDatabase(), lines);
}
