// Uninstalling a recorded software, and the commands on the records: register, rename, release, refresh.
// RuvexUninstall tests change C:\windows\win.ini (and put it back): they run alone (RUN_SERIAL).
#include "ManageSteps.h"
#include "MonitorSteps.h"

#include "support/TempFolder.h"

#include <shlobj.h>

using namespace e2e;
namespace ids = ruvex::ids;
namespace texts = ruvex::texts;

namespace {

using Lines = std::vector<std::wstring>;
const std::wstring kWinIni = L"C:\\windows\\win.ini";

// Puts win.ini back byte for byte, however the test ends.
struct WinIniRestore {
    std::string bytes = ReadBytes(kWinIni);
    ~WinIniRestore() { WriteBytes(kWinIni, bytes); }
};

HWND List(HWND main, int id) {
    return Control(main, id);
}

// Types into the input box that the command opens and presses OK (or Cancel for an empty answer).
HWND AnswerInputBox(Program& ruvex, const std::wstring& prompt, const std::wstring& answer,
                    const std::wstring& initial = {}) {
    HWND box = ruvex.WaitWindowOfClass(L"RuvexInputBox");
    if (!box) {
        ADD_FAILURE() << "no input box";
        return nullptr;
    }
    EXPECT_EQ(WindowText(box), L"Ruvex");
    EXPECT_EQ(TextOf(box, ids::InputPrompt), prompt);
    EXPECT_EQ(TextOf(box, ids::InputText), initial);
    if (answer.empty()) {
        Click(box, ids::InputCancel);
    } else {
        SetText(Control(box, ids::InputText), answer);
        Click(box, ids::InputOk);
    }
    WaitUntil([&] { return !IsWindow(box) || !IsVisible(box); });
    return box;
}

// The fingerprint line of a file as it stands.
std::wstring PrintOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
    const auto wide = [](DWORD high, DWORD low) {
        return std::to_wstring((static_cast<std::uint64_t>(high) << 32) | low);
    };
    return L"*F:" + wide(data.nFileSizeHigh, data.nFileSizeLow) + L":" +
           wide(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime) + L":" + path;
}

// The changed-file question: its list, its default, and the button pressed.
bool AnswerChanged(Program& ruvex, const std::wstring& list, int button) {
    namespace f7 = ids::form7;
    HWND form7 = ruvex.WaitWindowOfClass(L"RuvexForm7");
    if (!form7) {
        ADD_FAILURE() << "no changed-file question";
        return false;
    }
    EXPECT_EQ(TextOf(form7, f7::Label1), texts::ChangedFilesLabel);
    EXPECT_EQ(TextOf(form7, f7::Text1), list);
    EXPECT_EQ(TextOf(form7, f7::Command3), texts::DeleteThemToo);
    EXPECT_EQ(TextOf(form7, f7::Command1), texts::KeepThem);
    EXPECT_EQ(Style(Control(form7, f7::Command1)) & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
    if (button == WM_CLOSE) {
        PostMessageW(form7, WM_CLOSE, 0, 0);
    } else {
        Click(form7, button);
    }
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(form7) || !IsVisible(form7); }));
    return button != WM_CLOSE;
}

} // namespace

TEST(RuvexUninstall, NoOrCancelChangeNothingThenTheFirstOfTwoRecordsGoesWithItsSection) {
    WinIniRestore restore;
    const std::wstring section = L"[RvxDup" + testsupport::UniqueName(L"") + L"]";
    Lines ini = ReadLines(kWinIni);
    Lines withSection = ini;
    withSection.insert(withSection.begin(), {section, L"key=1", L""});
    WriteLines(kWinIni, withSection);
    TempFolder files{L"dup"};
    const std::wstring first = Lay(files / L"first.txt");
    const std::wstring second = Lay(files / L"second.txt");
    const std::wstring other = Lay(files / L"other.txt");
    Program ruvex(L"Ruvex.exe",
                  WithSafety(false, true, {L"[Dup]", L"-" + section, first, L"[Other]", other, L"[Dup]", second}));
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    const std::string database = ReadBytes(ruvex.File(L"uninstall.dat"));
    SelectSoftware(main, 0);
    EXPECT_EQ(ListItems(List(main, ids::List3)), (Lines{section, L"key=1", L""}));

    // No to the first question (from the pop-up menu): nothing happens, no window opens.
    PostMessageW(main, WM_COMMAND, ids::Popup(3), 0);
    HWND ask = ruvex.WaitMessageBox();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(MessageBoxText(ask), L"Dup を削除しますよろしいですか？");
    AnswerAndClose(ask, IDNO);
    EXPECT_EQ(ruvex.WaitMessageBox(1s), nullptr);
    EXPECT_EQ(ruvex.WaitWindowOfClass(L"RuvexForm10", 100ms), nullptr);

    // Esc on the second (from the menu entry): nothing happens either.
    PostMessageW(main, WM_COMMAND, ids::Command3, 0);
    ask = ruvex.WaitMessageBox();
    ASSERT_NE(ask, nullptr);
    AnswerAndClose(ask, IDYES);
    HWND sure = ruvex.WaitMessageBox();
    ASSERT_NE(sure, nullptr);
    EXPECT_EQ(MessageBoxText(sure), texts::CannotUndo);
    PressKey(Control(sure, IDCANCEL), VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(sure); }));
    EXPECT_EQ(ruvex.WaitMessageBox(1s), nullptr);
    EXPECT_EQ(ruvex.WaitWindowOfClass(L"RuvexForm10", 100ms), nullptr);
    EXPECT_EQ(ReadBytes(ruvex.File(L"uninstall.dat")), database);
    EXPECT_TRUE(Exists(first));
    EXPECT_EQ(ReadLines(kWinIni), withSection);
    EXPECT_TRUE(Enabled(main, 3));

    // Yes and OK (the button): the first record goes, header and body; the second of the name stays.
    EXPECT_EQ(UninstallSelected(ruvex, main, L"Dup"), L"Dup を削除しました。");
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(second));
    EXPECT_EQ(ReadLines(ruvex.File(L"uninstall.dat")), (Lines{L"[Other]", other, L"[Dup]", second}));
    EXPECT_EQ(ListItems(List(main, ids::List1)), (Lines{L"Other", L"Dup"}));
    Lines emptyLineKept = ini;
    emptyLineKept.insert(emptyLineKept.begin(), L"");
    EXPECT_EQ(ReadLines(kWinIni), emptyLineKept);
    EXPECT_EQ(ReadLines(ruvex.File(L"win.tmp")), emptyLineKept);
    EXPECT_FALSE(Enabled(main, 3));
    CloseAndExpectExit(ruvex, main);
}

TEST(RuvexUninstallFiles, ProtectedAndBusyFilesStayAndTheRecordListsExactlyThem) {
    const std::wstring id = testsupport::UniqueName(L"");
    Cleanup cleanup;
    const std::wstring inSystem = Lay(L"C:\\windows\\system32\\rvx" + id + L".dll");
    const std::wstring inWindows = Lay(L"C:\\windows\\rvx" + id + L".exe");
    const std::wstring subFolder = L"C:\\windows\\rvx" + id;
    const std::wstring inSubfolder = Lay(subFolder + L"\\tool.exe");
    cleanup.paths = {inSystem, inWindows, subFolder};
    TempFolder app{L"busy"};
    const std::wstring busy = Lay(app / L"busy.dll");
    const std::wstring plain = Lay(app / L"plain.txt");
    Program ruvex(L"Ruvex.exe", WithSafety(true, false, {L"[Safe]", inSystem, inWindows, inSubfolder, busy, plain}));
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    ruvex::FileHandle held(CreateFileW(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    SelectSoftware(main, 0);

    EXPECT_EQ(UninstallSelected(ruvex, main, L"Safe", ids::Popup(3)), PartlyUninstalled(L"Safe"));
    EXPECT_TRUE(Exists(inSystem));
    EXPECT_TRUE(Exists(inWindows));
    EXPECT_TRUE(Exists(busy));
    EXPECT_FALSE(Exists(inSubfolder));
    EXPECT_FALSE(Exists(subFolder));
    EXPECT_FALSE(Exists(plain));
    EXPECT_TRUE(Exists(app.path())); // tried, and still holds the busy file
    EXPECT_EQ(ListItems(List(main, ids::List1)), Lines{L"Safe"});
    EXPECT_EQ(ReadLines(ruvex.File(L"uninstall.dat")), (Lines{L"[Safe]", inSystem, inWindows, busy}));
    SelectSoftware(main, 0);
    EXPECT_EQ(ListItems(List(main, ids::List2)), (Lines{inSystem, inWindows, busy}));
    CloseAndExpectExit(ruvex, main);
}

TEST(RuvexUninstallFiles, EmptiedFoldersGoDeepestFirstAndARecordOfMissingFilesGoesWhole) {
    const std::wstring root = L"C:\\RvxA" + testsupport::UniqueName(L"");
    Cleanup cleanup{{root}};
    const std::wstring deep = Lay(root + L"\\B\\C\\1.txt");
    const std::wstring shallow = Lay(root + L"\\2.txt");
    const std::wstring missing = root + L"Gone\\x.txt";
    Program ruvex(L"Ruvex.exe", WithSafety(false, true, {L"[Tree]", deep, shallow, L"[Gone]", missing}));
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);

    // The record whose files are gone already (listed: no start-up check) goes whole, with the full message.
    SelectSoftware(main, 1);
    EXPECT_EQ(ListItems(List(main, ids::List2)), Lines{missing});
    EXPECT_EQ(UninstallSelected(ruvex, main, L"Gone"), L"Gone を削除しました。");
    EXPECT_EQ(ListItems(List(main, ids::List1)), Lines{L"Tree"});

    SelectSoftware(main, 0);
    EXPECT_EQ(UninstallSelected(ruvex, main, L"Tree"), L"Tree を削除しました。");
    EXPECT_FALSE(Exists(deep));
    EXPECT_FALSE(Exists(shallow));
    EXPECT_FALSE(Exists(root + L"\\B\\C"));
    // B held no recorded file and is not tried; the root still holds it.
    EXPECT_TRUE(Exists(root + L"\\B"));
    EXPECT_TRUE(Exists(root));
    EXPECT_TRUE(ListItems(List(main, ids::List1)).empty());
    EXPECT_TRUE(ReadLines(ruvex.File(L"uninstall.dat")).empty());
    CloseAndExpectExit(ruvex, main);
}

// A record edited by hand, or folders swapped for links after the install (the stage lays the links: a
// Windows program cannot make them under Wine): only the plain line goes, every victim stays, and the
// message says what happened. The database's own faults stop the uninstall before anything is deleted.
TEST(RuvexUninstallFiles, HostileRecordsDeleteOnlyThePlainLineAndEveryVictimStays) {
    const std::wstring id = testsupport::UniqueName(L"");
    const std::wstring root = L"C:\\RvxU" + id;
    const std::wstring links = StageFolder() + L"\\links";
    const std::wstring system = L"C:\\windows\\system32\\rvx" + id + L".dll";
    // A 32-bit installer's shared file, under the safety option; and a file in a folder of the user's own.
    const std::wstring wow64 = L"C:\\windows\\syswow64\\rvx" + id + L".dll";
    const std::wstring music = L"C:\\users\\Public\\Music";
    const std::wstring inMusic = music + L"\\rvx" + id + L".txt";
    Cleanup cleanup{{root, system, wow64, inMusic}};
    const Lines victims{Lay(root + L"\\a.txt"),
                        Lay(root + L"\\b.txt"),
                        Lay(root + L"\\folder\\inner.txt"),
                        Lay(links + L"\\victims\\victim.dll"),
                        Lay(system),
                        Lay(wow64)};
    CreateDirectoryW((root + L"\\sub").c_str(), nullptr);
    const std::wstring plain = root + L"\\plain.txt";
    const std::wstring away = testsupport::AbsentDrive() + L"\\App\\a.txt";
    // Lines that stay in the record (left behind) and lines that go with the uninstall's missing-file check.
    const Lines kept{L"rvx-relative.txt",
                     root + L"\\*.txt",
                     root + L"\\?.txt",
                     root + L"\\sub\\..\\b.txt",
                     root + L"\\a.txt.",
                     root + L"\\a.txt ",
                     root + L"\\a.txt::$DATA",
                     root + L"\\NUL",
                     root + L"\\con.txt",
                     root + L"\\COM1",
                     root + L"\\LPT1.log",
                     L"\\\\?\\" + root + L"\\a.txt",
                     L"\\\\.\\" + root + L"\\a.txt",
                     L"\\??\\" + root + L"\\a.txt",
                     L"C:\\windows.\\system32\\rvx" + id + L".dll", // past the safety option's prefix test
                     links + L"\\app\\lib\\victim.dll",
                     wow64,
                     away,
                     L"C:",
                     L"C:\\"};
    const Lines dropped{root + L"\\folder", links + L"\\app\\empty\\gone.txt"};
    Lines record{L"[Hostile]"};
    record.insert(record.end(), kept.begin(), kept.end());
    record.insert(record.end(), dropped.begin(), dropped.end());
    record.push_back(plain);
    record.push_back(inMusic);

    struct Case {
        const char* what;
        std::function<void(const std::wstring& database)> fault; // on uninstall.dat once the record is shown
        std::function<std::wstring(const std::wstring& database)> message;
        Lines after; // uninstall.dat afterwards
    };
    auto partly = [](const std::wstring&) { return PartlyUninstalled(L"Hostile"); };
    auto named = [](const wchar_t* prefix) {
        return [prefix](const std::wstring& database) { return prefix + (L"\r\n" + database + L"\r\n"); };
    };
    Lines afterHostile{L"[Hostile]"};
    afterHostile.insert(afterHostile.end(), kept.begin(), kept.end());
    ruvex::FileHandle held;
    const Case cases[] = {
        {"hostile lines", [](const std::wstring&) {}, partly, afterHostile},
        {"read-only database", [](const std::wstring& d) { SetFileAttributesW(d.c_str(), FILE_ATTRIBUTE_READONLY); },
         named(texts::CannotWrite), record},
        {"database held open",
         [&](const std::wstring& d) {
             held.reset(CreateFileW(d.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
         },
         named(texts::CannotRead), record},
        {"database no ANSI text",
         [](const std::wstring& d) { WriteBytes(d, "\xEF\xBB\xBF" + ReadBytes(d)); },
         named(texts::CannotRead),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(plain);
        Lay(inMusic);
        // The relative line names a file of the program's own (current) folder.
        auto prepare = WithSafety(true, true, record);
        Program ruvex(L"Ruvex.exe", [&](const std::wstring& folder) {
            prepare(folder);
            WriteBytes(folder + L"\\rvx-relative.txt", "bait");
        });
        HWND main = WaitMain(ruvex);
        ASSERT_NE(main, nullptr);
        SelectSoftware(main, 0);
        const std::wstring database = ruvex.File(L"uninstall.dat");
        const std::string bytes = (c.fault(database), ReadBytes(database));

        // The message in full, or the start of a file's failure (the system's reason follows).
        const std::wstring expected = c.message(database);
        EXPECT_EQ(UninstallSelected(ruvex, main, L"Hostile").substr(0, expected.size()), expected);
        EXPECT_EQ(ruvex.WaitMessageBox(500ms), nullptr) << "no other message";
        if (!c.after.empty()) { // (a byte-order mark hides the first header from the list)
            EXPECT_EQ(ListItems(List(main, ids::List1)), Lines{L"Hostile"}) << "held open: the list stays";
        }
        held.reset();
        SetFileAttributesW(database.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(Exists(plain), c.after != afterHostile);
        EXPECT_EQ(Exists(inMusic), c.after != afterHostile);
        EXPECT_TRUE(Exists(music)); // emptied, never removed
        for (const auto& file : victims) {
            EXPECT_TRUE(Exists(file)) << testing::PrintToString(file);
        }
        EXPECT_TRUE(Exists(root + L"\\sub"));
        EXPECT_TRUE(Exists(links + L"\\empty-target"));
        EXPECT_TRUE(Exists(ruvex.File(L"rvx-relative.txt")));
        if (c.after.empty()) {
            EXPECT_EQ(ReadBytes(database), bytes);
        } else {
            EXPECT_EQ(ReadLines(database), c.after);
        }
        CloseAndExpectExit(ruvex, main);
    }
}

TEST(RuvexRecords, RegisterAddsARecordEvenOfAKnownNameAndRenameChangesTheFirstOnly) {
    Program ruvex(L"Ruvex.exe", WithSafety(false, true, {L"[Foo]", L"[Bar]"}));
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    const std::string database = ReadBytes(ruvex.File(L"uninstall.dat"));

    Click(main, ids::Command8);
    AnswerInputBox(ruvex, texts::RegisterPrompt, L"");
    Settle(main);
    EXPECT_EQ(ReadBytes(ruvex.File(L"uninstall.dat")), database);
    Click(main, ids::Command8);
    AnswerInputBox(ruvex, texts::RegisterPrompt, L"Foo");
    ASSERT_TRUE(WaitUntil([&] { return ListItems(List(main, ids::List1)) == Lines{L"Foo", L"Bar", L"Foo"}; }));
    EXPECT_EQ(ReadLines(ruvex.File(L"uninstall.dat")), (Lines{L"[Foo]", L"[Bar]", L"[Foo]"}));

    // A change of case alone does nothing and says nothing.
    SelectSoftware(main, 0);
    Click(main, ids::Command11);
    AnswerInputBox(ruvex, texts::RenamePrompt, L"foo", L"Foo");
    EXPECT_EQ(ruvex.WaitMessageBox(1s), nullptr);
    EXPECT_EQ(ReadLines(ruvex.File(L"uninstall.dat")), (Lines{L"[Foo]", L"[Bar]", L"[Foo]"}));

    Click(main, ids::Command11);
    AnswerInputBox(ruvex, texts::RenamePrompt, L"バー", L"Foo");
    HWND done = ruvex.WaitMessageBox();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(MessageBoxText(done), L"ｿﾌﾄ名 Foo を バー に変更しました。");
    EXPECT_EQ(WindowText(done), L"Ruvex");
    AnswerAndClose(done, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return ListItems(List(main, ids::List1)) == Lines{L"バー", L"Bar", L"Foo"}; }));
    EXPECT_EQ(ReadLines(ruvex.File(L"uninstall.dat")), (Lines{L"[バー]", L"[Bar]", L"[Foo]"}));
    EXPECT_FALSE(Enabled(main, 11));

    // A rewrite that cannot be made says so, names the file, and leaves it as it was; no success is claimed.
    const std::string renamed = ReadBytes(ruvex.File(L"uninstall.dat"));
    SetFileAttributesW(ruvex.File(L"uninstall.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    SelectSoftware(main, 1);
    Click(main, ids::Command11);
    AnswerInputBox(ruvex, texts::RenamePrompt, L"Baz", L"Bar");
    HWND failed = ruvex.WaitMessageBox();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(
        MessageBoxText(failed).rfind(std::wstring(texts::CannotWrite) + L"\r\n" + ruvex.File(L"uninstall.dat"), 0), 0u);
    AnswerAndClose(failed, IDOK);
    EXPECT_EQ(ruvex.WaitMessageBox(1s), nullptr);
    SetFileAttributesW(ruvex.File(L"uninstall.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(ruvex.File(L"uninstall.dat")), renamed);
    CloseAndExpectExit(ruvex, main);
}

TEST(RuvexRecords, ReleaseForgetsEveryRecordOfTheNameAndRefreshDropsFilesDeletedByHand) {
    TempFolder files{L"release"};
    const std::wstring f1 = Lay(files / L"f1.txt");
    const std::wstring f2 = Lay(files / L"f2.txt");
    const std::wstring b1 = Lay(files / L"b1.txt");
    const std::wstring b2 = Lay(files / L"b2.txt");
    Program ruvex(L"Ruvex.exe",
                  WithSafety(false, true, {L"C:\\stray.txt", L"", L"[Foo]", f1, L"[Bar]", b2, b1, L"", L"[foo]", f2}));
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    const std::string database = ReadBytes(ruvex.File(L"uninstall.dat"));
    SelectSoftware(main, 0);

    Click(main, ids::Command12);
    HWND ask = ruvex.WaitMessageBox();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(MessageBoxText(ask), L"Foo を Ruvex でｱﾝｲﾝｽﾄｰﾙできなくなりますがよろしいですか？");
    EXPECT_EQ(DefaultButton(ask), IDYES);
    AnswerAndClose(ask, IDNO);
    EXPECT_EQ(ruvex.WaitMessageBox(1s), nullptr);
    EXPECT_EQ(ReadBytes(ruvex.File(L"uninstall.dat")), database);

    Click(main, ids::Command12);
    ask = ruvex.WaitMessageBox();
    ASSERT_NE(ask, nullptr);
    AnswerAndClose(ask, IDYES);
    HWND done = ruvex.WaitMessageBox();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(MessageBoxText(done), L"Foo を解放しました。");
    AnswerAndClose(done, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return ListItems(List(main, ids::List1)) == Lines{L"Bar"}; }));
    EXPECT_EQ(ReadLines(ruvex.File(L"uninstall.dat")), (Lines{L"C:\\stray.txt", L"", L"[Bar]", b2, b1, L""}));
    EXPECT_TRUE(Exists(f1));
    EXPECT_TRUE(Exists(f2));

    DeleteFileW(b1.c_str());
    Click(main, ids::Command14);
    ASSERT_TRUE(WaitUntil([&] { return ReadLines(ruvex.File(L"uninstall.dat")) == Lines{L"[Bar]", b2}; }));
    Settle(main);
    EXPECT_EQ(ListItems(List(main, ids::List1)), Lines{L"Bar"});
    CloseAndExpectExit(ruvex, main);
}

// A file the user changed after the install is listed before anything goes: the close box cancels the whole
// uninstall, 残す keeps it (and its line, under the partial message), 削除する deletes it.
TEST(RuvexUninstallFiles, AFileChangedSinceTheInstallIsTheUsersUntilTheUserSaysOtherwise) {
    TempFolder app{L"changed"};
    const std::wstring edited = Lay(app / L"template.dot"), plain = Lay(app / L"plain.exe");
    const Lines database{L"[Soft]", edited, plain, PrintOf(edited), PrintOf(plain)};
    WriteBytes(edited, "the user's own text");
    Program ruvex(L"Ruvex.exe", WithSafety(true, true, database));
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    SelectSoftware(main, 0);
    EXPECT_EQ(ListItems(List(main, ids::List2)), (Lines{edited, plain})); // never a fingerprint
    const std::wstring list = edited + L"\r\n";
    EXPECT_EQ(
        UninstallSelected(ruvex, main, L"Soft", ids::Command3, [&] { return AnswerChanged(ruvex, list, WM_CLOSE); }),
        L"(cancelled)");
    Settle(main);
    EXPECT_EQ(ruvex.WaitMessageBox(500ms), nullptr);
    EXPECT_TRUE(Exists(edited));
    EXPECT_TRUE(Exists(plain));
    EXPECT_EQ(ReadLines(ruvex.File(L"uninstall.dat")), database);

    SelectSoftware(main, 0);
    EXPECT_EQ(UninstallSelected(ruvex, main, L"Soft", ids::Command3,
                                [&] { return AnswerChanged(ruvex, list, ids::form7::Command1); }),
              PartlyUninstalled(L"Soft") + L"\n\r" + texts::ChangedKeptPrefix + L"1" + texts::ChangedKeptSuffix);
    EXPECT_TRUE(Exists(edited));
    EXPECT_FALSE(Exists(plain));
    EXPECT_EQ(ReadLines(ruvex.File(L"uninstall.dat")), (Lines{L"[Soft]", edited, database[3]}));

    SelectSoftware(main, 0);
    EXPECT_EQ(UninstallSelected(ruvex, main, L"Soft", ids::Command3,
                                [&] { return AnswerChanged(ruvex, list, ids::form7::Command3); }),
              std::wstring(L"Soft") + texts::UninstalledSuffix);
    EXPECT_FALSE(Exists(edited));
    EXPECT_TRUE(ReadLines(ruvex.File(L"uninstall.dat")).empty());
    EXPECT_FALSE(Exists(ruvex.File(L"quarantine"))) << "the option off keeps nothing";
    CloseAndExpectExit(ruvex, main);
}

// With the kept runs on: the second question says so, the files go into a run; one put at a kept path meanwhile
// survives the undo and is named, the other comes back; 完全に削除 then leaves nothing of the run.
TEST(RuvexUninstallFiles, KeptFilesComeBackButNeverOverANewFileAndADestroyedRunLeavesNothing) {
    TempFolder app{L"kept"};
    const std::wstring a = Lay(app / L"a.txt", "first"), b = Lay(app / L"sub\\b.txt", "second");
    Program ruvex(L"Ruvex.exe", WithSafety(true, true, {L"[Kept]", a, b}, true));
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    SelectSoftware(main, 0);
    EXPECT_EQ(UninstallSelected(ruvex, main, L"Kept", ids::Command3, {}, true),
              std::wstring(L"Kept") + texts::UninstalledSuffix);
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(app / L"sub"));
    std::vector<std::wstring> runs = KeptRuns(ruvex);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(ReadBytes(runs[0] + L"\\0\\1"), "first");
    EXPECT_EQ(ReadBytes(runs[0] + L"\\0\\2"), "second");
    EXPECT_TRUE(ListItems(List(main, ids::List1)).empty());

    Lay(a, "the user's new file"); // its folder went with the uninstall
    HWND form = OpenUndo(ruvex, main);
    ASSERT_NE(form, nullptr);
    Lines shown = ListItems(Control(form, ids::form12::List1));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(L"Kept\t", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find(L"\t2 個\t"), std::wstring::npos) << shown[0];
    const std::wstring result = ActOnRun(ruvex, form, ids::form12::Command1);
    EXPECT_NE(result.find(std::wstring(texts::UndoOccupied) + L"\r\n" + a), std::wstring::npos) << result;
    EXPECT_EQ(ReadBytes(a), "the user's new file");
    EXPECT_EQ(ReadBytes(b), "second");
    EXPECT_EQ(ReadBytes(runs[0] + L"\\0\\1"), "first");
    shown = ListItems(Control(form, ids::form12::List1));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(L"\t1 個\t"), std::wstring::npos) << shown[0];

    EXPECT_EQ(ActOnRun(ruvex, form, ids::form12::Command3), L"");
    EXPECT_TRUE(WaitUntil([&] { return ListItems(Control(form, ids::form12::List1)).empty(); }));
    EXPECT_FALSE(Exists(runs[0]));
    EXPECT_TRUE(KeptRuns(ruvex).empty());
    Click(form, ids::form12::Command2);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(form) || !IsVisible(form); }));
    // The record came back with the undo.
    EXPECT_EQ(ListItems(List(main, ids::List1)), Lines{L"Kept"});
    CloseAndExpectExit(ruvex, main);
}

namespace {

// Services the test registers and ends however it ends: each one's program, started with its arguments.
struct TestServices {
    std::vector<std::wstring> names;
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);

    void Create(const std::wstring& name, const std::wstring& display, const std::wstring& imagePath) {
        names.push_back(name);
        SC_HANDLE service = CreateServiceW(manager, name.c_str(), display.c_str(), SERVICE_ALL_ACCESS,
                                           SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                           imagePath.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(service, nullptr) << GetLastError();
        EXPECT_TRUE(StartServiceW(service, 0, nullptr));
        CloseServiceHandle(service);
        ASSERT_TRUE(WaitUntil([&] { return State(name) == SERVICE_RUNNING; }, 20s)) << testing::PrintToString(name);
        // A key of its own below the service's: the backup must hold it.
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, (kServices + name + L"\\Parameters").c_str(), L"Setting", REG_SZ, L"kept",
                        10);
    }
    DWORD State(const std::wstring& name) const {
        SC_HANDLE service = OpenServiceW(manager, name.c_str(), SERVICE_QUERY_STATUS);
        SERVICE_STATUS status{};
        DWORD state = service && QueryServiceStatus(service, &status) ? status.dwCurrentState : 0;
        CloseServiceHandle(service);
        return state;
    }
    ~TestServices() {
        for (const auto& name : names) {
            SC_HANDLE service = OpenServiceW(manager, name.c_str(), SERVICE_ALL_ACCESS);
            SERVICE_STATUS_PROCESS status{};
            DWORD size = 0;
            if (service &&
                QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof status,
                                     &size) &&
                status.dwProcessId) {
                HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, status.dwProcessId);
                TerminateProcess(process, 0);
                WaitForSingleObject(process, 10000);
                CloseHandle(process);
            }
            DeleteService(service);
            CloseServiceHandle(service);
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kServices + name).c_str());
        }
        CloseServiceHandle(manager);
    }
    static inline const std::wstring kServices = L"SYSTEM\\CurrentControlSet\\Services\\";
};

std::string ExportKey(const std::wstring& key, const std::wstring& file) {
    DeleteFileW(file.c_str());
    Program reg(L"C:\\windows\\system32", L"reg.exe", L"export \"" + key + L"\" \"" + file + L"\" /y");
    EXPECT_TRUE(reg.WaitExit(60s));
    return ReadBytes(file);
}

} // namespace

// A hand-edited record as an attacker would write it: a service that was there before, the system's own
// value, a protected file and the only file of the Startup folder spelled through P: (a second letter for
// C:), a line of another user's hive. Only the software's own service (its program is in the record) is
// stopped and deleted, after the user saw it; one that cannot be stopped keeps everything of it; the
// backup gives the removed service's key back whole; every other victim stays.
TEST(RuvexUninstallRegistry, OnlyTheRecordsOwnServiceAndPlainLinesGoWhateverTheRecordSays) {
    const std::wstring id = testsupport::UniqueName(L"");
    const std::wstring app = L"C:\\RvxOwn" + id, old = L"C:\\RvxOld" + id;
    const std::wstring own = L"RvxOwn" + id, stuck = L"RvxStuck" + id, before = L"RvxOld" + id;
    const std::wstring services = L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\";
    const std::wstring winlogon = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
    const std::wstring plainKey = L"SOFTWARE\\RvxPlain" + id, foreignKey = L"Software\\RvxForeign" + id;
    wchar_t startup[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, startup), S_OK);
    const std::wstring inSystem = L"C:\\windows\\system32\\rvx" + id + L".dll";
    const std::wstring link = std::wstring(startup) + L"\\rvx" + id + L".lnk";
    Cleanup cleanup{{app, old, inSystem, link}};
    for (const auto& [folder, program] :
         {std::pair{app, L"RvxService.exe"}, std::pair{app, L"RvxStuck.exe"}, std::pair{old, L"RvxService.exe"}}) {
        Lay(folder + L"\\" + program);
        ASSERT_TRUE(
            CopyFileW((StageFolder() + L"\\rvx_test_service.exe").c_str(), (folder + L"\\" + program).c_str(), FALSE));
    }
    const std::wstring plain = Lay(app + L"\\plain.txt");
    Lay(inSystem);
    Lay(link);
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, winlogon.c_str(), own.c_str(), REG_SZ, L"x", 4);
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, plainKey.c_str(), L"v", REG_SZ, L"x", 4);
    RegSetKeyValueW(HKEY_CURRENT_USER, foreignKey.c_str(), L"v", REG_SZ, L"x", 4);
    struct KeyCleanup {
        std::vector<std::pair<HKEY, std::wstring>> keys;
        std::wstring winlogonValue;
        ~KeyCleanup() {
            for (const auto& [root, key] : keys) {
                RegDeleteTreeW(root, key.c_str());
                RegDeleteKeyW(root, key.c_str());
            }
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
                               winlogonValue.c_str());
        }
    } keys{{{HKEY_LOCAL_MACHINE, plainKey}, {HKEY_CURRENT_USER, foreignKey}}, own};
    TestServices running;
    running.Create(before, L"Rvx Old Service", old + L"\\RvxService.exe");
    running.Create(own, L"Rvx Own Service", L"\"" + app + L"\\RvxService.exe\" --run");
    running.Create(stuck, L"Rvx Stuck Service", L"\"" + app + L"\\RvxStuck.exe\" --no-stop");
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, (TestServices::kServices + stuck).c_str(), L"Marker", REG_SZ, L"x", 4);
    const Lines record{L"[Hostile]",
                       L"*K:" + services + before,
                       L"*K:" + services + own,
                       L"*K:" + services + stuck,
                       L"*V:" + services + stuck + L"\\\\Marker",
                       L"*V:HKEY_LOCAL_MACHINE\\" + winlogon + L"\\\\" + own,
                       L"*K:HKEY_LOCAL_MACHINE\\" + plainKey,
                       L"*V:HKEY_LOCAL_MACHINE\\" + plainKey + L"\\\\v",
                       L"*U:S-1-5-21-1111-2222-3333-1001",
                       L"*V:HKEY_CURRENT_USER\\" + foreignKey + L"\\\\v",
                       app + L"\\RvxService.exe",
                       app + L"\\RvxStuck.exe",
                       plain,
                       L"P:" + inSystem.substr(2),
                       L"P:" + link.substr(2)};
    Program ruvex(L"Ruvex.exe", WithSafety(true, true, record));
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    SelectSoftware(main, 0);
    TempFolder exports{L"svcexp"};
    const std::string exported = ExportKey(services + own, exports / L"before.reg");
    ASSERT_FALSE(exported.empty());

    // The services to be stopped come first; cancelled, nothing is asked and nothing changes.
    const std::wstring shown = L"Rvx Own Service (" + own + L")  " + app + L"\\RvxService.exe\r\n" +
                               L"Rvx Stuck Service (" + stuck + L")  " + app + L"\\RvxStuck.exe\r\n";
    PostMessageW(main, WM_COMMAND, ids::Command3, 0);
    AnswerForm7(ruvex, texts::ServicesToStop, shown, IDCANCEL);
    EXPECT_EQ(ruvex.WaitMessageBox(1s), nullptr);
    EXPECT_EQ(running.State(own), static_cast<DWORD>(SERVICE_RUNNING));

    PostMessageW(main, WM_COMMAND, ids::Command3, 0);
    AnswerForm7(ruvex, texts::ServicesToStop, shown, IDOK);
    const std::wstring message = AnswerUninstallQuestions(ruvex, main, L"Hostile");
    EXPECT_EQ(message.rfind(PartlyUninstalled(L"Hostile"), 0), 0u) << message;
    EXPECT_NE(message.find(texts::RegistryRemovedPrefix + std::wstring(L"3") + texts::RegistryRemovedSuffix),
              std::wstring::npos)
        << message;
    EXPECT_NE(message.find(texts::RegistryLeftPrefix + std::wstring(L"4") + texts::RegistryLeftSuffix),
              std::wstring::npos)
        << message;

    // Gone: the own service, its key and program, the plain file and key, the link (its folder stays).
    EXPECT_EQ(running.State(own), 0u);
    HKEY left = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (TestServices::kServices + own).c_str(), 0, KEY_READ, &left),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, plainKey.c_str(), 0, KEY_READ, &left), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(Exists(app + L"\\RvxService.exe"));
    EXPECT_FALSE(Exists(plain));
    EXPECT_FALSE(Exists(link));
    EXPECT_TRUE(Exists(startup));
    // Stayed: the service that was there before and the one that could not be stopped, with all of theirs;
    // the system's value, the protected file, the other user's line.
    EXPECT_EQ(running.State(before), static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_EQ(running.State(stuck), static_cast<DWORD>(SERVICE_RUNNING));
    auto valueExists = [](HKEY root, const std::wstring& key, const std::wstring& value) {
        return RegGetValueW(root, key.c_str(), value.c_str(), RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    };
    EXPECT_TRUE(valueExists(HKEY_LOCAL_MACHINE, TestServices::kServices + before + L"\\Parameters", L"Setting"));
    EXPECT_TRUE(valueExists(HKEY_LOCAL_MACHINE, TestServices::kServices + stuck, L"Marker"));
    EXPECT_TRUE(valueExists(HKEY_LOCAL_MACHINE, winlogon, own));
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, foreignKey, L"v"));
    EXPECT_TRUE(Exists(inSystem));
    EXPECT_EQ(ListItems(Control(main, ids::List1)), Lines{L"Hostile"});

    // The backup, imported, gives the removed service's key back as it was, subkey and all.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(ruvex.File(L"Hostile *.reg").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    Program reg(L"C:\\windows\\system32", L"reg.exe", L"import \"" + ruvex.File(found.cFileName) + L"\"");
    ASSERT_TRUE(reg.WaitExit(60s));
    EXPECT_EQ(ExportKey(services + own, exports / L"after.reg"), exported);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (TestServices::kServices + own).c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, (TestServices::kServices + own).c_str());
    CloseAndExpectExit(ruvex, main);
}
