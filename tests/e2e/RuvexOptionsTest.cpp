// The options dialog and option.dat, the tool tips, the file viewer and the editor chooser.
#include "RuvexWindows.h"

#include "driver/RemoteText.h"
#include "support/TempFolder.h"

#include <commctrl.h>

using namespace e2e;
namespace ids = ruvex::ids;
namespace texts = ruvex::texts;

namespace {

using Lines = std::vector<std::wstring>;

// The twelve lines that follow the drive and editor lines in option.dat after a fresh start: ten
// check values written padded with spaces, then two unpadded numbers.
const Lines kDefaultChecks{L" 0 ", L" 1 ", L" 0 ", L" 1 ", L" 1 ", L" 0 ",
                           L" 0 ", L" 0 ", L" 1 ", L" 1 ", L"30",  L"2048"};

// The returned preparer writes option.dat into the program's folder before it starts; `lines` is
// captured by value, so the lambda does not depend on the caller's vector.
std::function<void(const std::wstring&)> WithOptionLines(Lines lines) {
    return [lines](const std::wstring& folder) { WriteLines(folder + L"\\option.dat", lines); };
}

// Returns null if no window of class RuvexForm2 appears within WaitWindow's wait.
HWND OpenOptions(Program& ruvex, HWND main) {
    Click(main, ids::Command7);
    return ruvex.WaitWindow([](HWND w) { return ClassName(w) == L"RuvexForm2"; });
}

// SendMessageTimeoutW with SMTO_ABORTIFHUNG and a 5-second limit keeps a hung program from
// blocking the test; on failure `state` stays 0, which reads as unchecked, as does
// BST_INDETERMINATE.
bool Checked(HWND dialog, int id) {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(Control(dialog, id), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
    return state == BST_CHECKED;
}

// Drops the drive and editor lines; callers assert the 14-line size first, so `begin() + 2` stays
// within the vector.
Lines CheckLines(const Lines& file) {
    return Lines(file.begin() + 2, file.end());
}

} // namespace

// With no option.dat prepared, the program writes the defaults at start-up; OK then writes what
// the dialog shows.
TEST(RuvexOptions, FirstStartWritesTheDefaultsAndOkWritesTheDialog) {
    Program ruvex(L"Ruvex.exe");
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    Lines file = ReadLines(ruvex.File(L"option.dat"));
    ASSERT_EQ(file.size(), 14u);
    EXPECT_EQ(file[0].substr(0, 2), L"c:");
    EXPECT_EQ(file[1], L"NOTEPAD");
    EXPECT_EQ(CheckLines(file), kDefaultChecks);

    HWND dialog = OpenOptions(ruvex, main);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(dialog), L"Ruvex -OPTION-");
    EXPECT_FALSE(IsEnabled(main)) << "the dialog is modal";
    Click(dialog, ids::form2::Check1);
    Click(dialog, ids::form2::Check5); // unticks Check2
    Click(dialog, ids::form2::Check10);
    // The clicks are handled by the other process, so the test polls until the boxes settle.
    ASSERT_TRUE(WaitUntil([&] {
        return Checked(dialog, ids::form2::Check5) && !Checked(dialog, ids::form2::Check2) &&
               !Checked(dialog, ids::form2::Check10);
    }));
    SetText(Control(dialog, ids::form2::Text1), L"C:\\Tools\\ed.exe");
    // The rule file is made with its comment lines and handed to the editor shown (here one that is not there).
    Click(dialog, ids::form2::Command5);
    HWND box = ruvex.WaitMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), texts::EditorNotStarted);
    Answer(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(ReadLines(ruvex.File(L"exclude.txt")),
              (Lines{texts::RuleFileHeader1, texts::RuleFileHeader2, texts::RuleFileHeader3, texts::RuleFileHeader4}));
    // Command1 is OK: the dialog hides and the main window is enabled again.
    Click(dialog, ids::form2::Command1);
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(dialog) && IsEnabled(main); }));
    file = ReadLines(ruvex.File(L"option.dat"));
    ASSERT_EQ(file.size(), 14u);
    EXPECT_EQ(file[1], L"C:\\Tools\\ed.exe");
    // Against kDefaultChecks, four values flip (the first, second, third and ninth); the two
    // numbers stay 30 and 2048.
    EXPECT_EQ(CheckLines(file),
              (Lines{L" 1 ", L" 0 ", L" 1 ", L" 1 ", L" 1 ", L" 0 ", L" 0 ", L" 0 ", L" 0 ", L" 1 ", L"30", L"2048"}));
    CloseAndExpectExit(ruvex, main);
}

TEST(RuvexOptions, CancelAfterDefaultsPutsTheOpeningValuesBackAndRewritesTheFile) {
    // A ten-line file whose eight check values are unpadded ("1", "0").
    Program ruvex(L"Ruvex.exe", WithOptionLines({L"C:", L"vi", L"1", L"0", L"1", L"0", L"0", L"1", L"1", L"0"}));
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    HWND dialog = OpenOptions(ruvex, main);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog, ids::form2::Text1), L"vi");
    EXPECT_TRUE(Checked(dialog, ids::form2::Check1));
    // Command2 loads the defaults into the dialog (NOTEPAD, Check1 off, Check2 on) without writing
    // yet.
    Click(dialog, ids::form2::Command2);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(dialog, ids::form2::Text1) == L"NOTEPAD"; }));
    EXPECT_FALSE(Checked(dialog, ids::form2::Check1));
    EXPECT_TRUE(Checked(dialog, ids::form2::Check2));
    // Command4 cancels and writes the values the dialog opened with.
    Click(dialog, ids::form2::Command4);
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(dialog); }));
    Lines file = ReadLines(ruvex.File(L"option.dat"));
    ASSERT_EQ(file.size(), 14u);
    // Rewritten: the drive now as the drive list shows it, the values as they were (a file of ten lines
    // records the registry).
    EXPECT_EQ(file[0].substr(0, 2), L"c:");
    EXPECT_EQ(file[1], L"vi");
    // The first eight values are the file's 1,0,1,0,0,1,1,0, now padded; the last four (1, 1, 30,
    // 2048) are the defaults' own, because the ten-line file had no such lines.
    EXPECT_EQ(CheckLines(file),
              (Lines{L" 1 ", L" 0 ", L" 1 ", L" 0 ", L" 0 ", L" 1 ", L" 1 ", L" 0 ", L" 1 ", L" 1 ", L"30", L"2048"}));
    CloseAndExpectExit(ruvex, main);
}

// Nine lines, one fewer than the ten accepted above: the whole file, editor included, is replaced
// by the defaults.
TEST(RuvexOptions, ANineLineFileIsReplacedByTheDefaults) {
    Program ruvex(L"Ruvex.exe",
                  WithOptionLines({L"c:", L"vi", L" 1 ", L" 1 ", L" 1 ", L" 1 ", L" 1 ", L" 1 ", L" 1 "}));
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    Lines file = ReadLines(ruvex.File(L"option.dat"));
    ASSERT_EQ(file.size(), 14u);
    EXPECT_EQ(file[1], L"NOTEPAD");
    EXPECT_EQ(CheckLines(file), kDefaultChecks);
    CloseAndExpectExit(ruvex, main);
}

TEST(RuvexOptions, ToolTipsVanishAndComeBackWithTheirCheckBox) {
    Program ruvex(L"Ruvex.exe");
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(ToolTipText(ruvex, Control(main, ids::Command1)), texts::TipCommand1);
    EXPECT_EQ(ToolTipText(ruvex, Control(main, ids::Command13)), texts::TipCommand13);
    HWND dialog = OpenOptions(ruvex, main);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ToolTipText(ruvex, Control(dialog, ids::form2::Check9)), texts::TipCheck9);
    EXPECT_EQ(ToolTipText(ruvex, Control(dialog, ids::form2::Drive2)), texts::TipDrive);

    Click(dialog, ids::form2::Check9);
    // Check9 turns off the tips of both the main window and the dialog; the change is polled on
    // Command1's tip, then the others are checked once.
    ASSERT_TRUE(WaitUntil([&] { return ToolTipText(ruvex, Control(main, ids::Command1)).empty(); }));
    EXPECT_EQ(ToolTipText(ruvex, Control(dialog, ids::form2::Check9)), L"");
    EXPECT_EQ(ToolTipText(ruvex, Control(dialog, ids::form2::Text1)), L"");
    EXPECT_EQ(ToolTipText(ruvex, Control(main, ids::Command4)), L"");

    Click(dialog, ids::form2::Check9);
    ASSERT_TRUE(WaitUntil([&] { return !ToolTipText(ruvex, Control(main, ids::Command1)).empty(); }));
    EXPECT_EQ(ToolTipText(ruvex, Control(dialog, ids::form2::Check4)), texts::TipCheck4);
    // The dialog is closed with OK first, since the main window stays disabled while it is open.
    Click(dialog, ids::form2::Command1);
    CloseAndExpectExit(ruvex, main);
}

namespace {

// Starts the program with a three-line three.txt, a 1000-line big.txt, one uninstall.dat record
// listing big.txt then three.txt, and a ten-line option.dat naming `editor`.
struct ViewerFixture {
    std::unique_ptr<Program> ruvex;
    HWND main = nullptr;
    std::wstring small, big;

    explicit ViewerFixture(const std::wstring& editor = L"NOTEPAD") {
        // The preparer captures by reference, so the paths it builds are kept in `small` and `big`
        // for the tests to compare with.
        ruvex = std::make_unique<Program>(L"Ruvex.exe", [&](const std::wstring& folder) {
            small = folder + L"\\three.txt";
            big = folder + L"\\big.txt";
            WriteLines(small, {L"一行目", L"second", L"third"});
            Lines lines;
            for (int i = 1; i <= 1000; ++i) {
                lines.push_back(L"line " + std::to_wstring(i));
            }
            WriteLines(big, lines);
            WriteLines(folder + L"\\uninstall.dat", {L"[Viewer Test]", big, small});
            WriteLines(folder + L"\\option.dat",
                       {L"c:", editor, L" 0 ", L" 1 ", L" 0 ", L" 1 ", L" 0 ", L" 0 ", L" 0 ", L" 0 "});
        });
        main = WaitMain(*ruvex);
    }
    // Shows List2's entry index in the viewer; the viewer window.
    HWND View(int index) {
        // The first software is selected; its record holds two files, so List2 must show two
        // entries before one can be picked.
        ClickListItem(Control(main, ids::List1), 0);
        if (!WaitUntil([&] { return ListItems(Control(main, ids::List2)).size() == 2; })) {
            return nullptr;
        }
        ClickListItem(Control(main, ids::List2), index);
        // Command15 is clicked only once it is enabled; any timeout makes View return null.
        if (!WaitUntil([&] { return Enabled(main, 15); })) {
            return nullptr;
        }
        Click(main, ids::Command15);
        return ruvex->WaitWindow([](HWND w) { return ClassName(w) == L"RuvexForm9"; });
    }
};

} // namespace

TEST(RuvexViewer, ShowsAShortFileWithItsEndMarkAndALongOneCutAt400Lines) {
    ViewerFixture f;
    ASSERT_NE(f.main, nullptr);
    // Index 1 is three.txt, the record's second file.
    HWND viewer = f.View(1); // the record's files in file order: big.txt, three.txt
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(WindowText(viewer), L"Ruvex -FILE INFORMATION-");
    // The short file's lines are joined with CRLF and "[END]" follows the last.
    EXPECT_EQ(TextOf(viewer, ids::form9::Text1), L"一行目\r\nsecond\r\nthird\r\n[END]");
    EXPECT_EQ(TextOf(viewer, ids::form9::Text2), L"表示中ﾌｧｲﾙ  [" + f.small + L"]");
    Click(viewer, ids::form9::Command1);
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(viewer); }));

    viewer = f.View(0);
    ASSERT_NE(viewer, nullptr);
    std::wstring shown = TextOf(viewer, ids::form9::Text1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), L'\n'), 400);
    EXPECT_EQ(shown.find(L"[END]"), std::wstring::npos);
    EXPECT_EQ(shown.substr(shown.size() - 10), L"line 400\r\n");
    Click(viewer, ids::form9::Command1);
    CloseAndExpectExit(*f.ruvex, f.main);
}

TEST(RuvexViewer, EditWithAMissingEditorWarnsAndKeepsTheViewerOpen) {
    // An editor path in a folder that does not exist, so starting it fails.
    ViewerFixture f(L"C:\\no such folder\\editor.exe");
    ASSERT_NE(f.main, nullptr);
    HWND viewer = f.View(1);
    ASSERT_NE(viewer, nullptr);
    Click(viewer, ids::form9::Command2);
    HWND box = f.ruvex->WaitMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), texts::EditorNotStarted);
    Answer(box, IDOK);
    // WaitMessageBox(0ms) checks without waiting, so the loop ends as soon as no box is left.
    ASSERT_TRUE(WaitUntil([&] { return f.ruvex->WaitMessageBox(0ms) == nullptr; }));
    EXPECT_TRUE(IsVisible(viewer));
    Click(viewer, ids::form9::Command1);
    CloseAndExpectExit(*f.ruvex, f.main);
}

TEST(RuvexOptions, TheEditorChooserPutsARootProgramWithOneBackslash) {
    // A unique upper-case name ending in .EXE is used, so this file can be found in the chooser's
    // list among the root's other programs.
    const std::wstring name = L"RVX" + testsupport::UniqueName(L"ED") + L".EXE";
    const std::wstring program = L"C:\\" + name;
    // Two bytes are enough for the file to be listed; it is never run.
    WriteBytes(program, "MZ");
    Program ruvex(L"Ruvex.exe");
    HWND main = WaitMain(ruvex);
    ASSERT_NE(main, nullptr);
    HWND dialog = OpenOptions(ruvex, main);
    ASSERT_NE(dialog, nullptr);
    Click(dialog, ids::form2::Command3);
    HWND chooser = ruvex.WaitWindow([](HWND w) { return ClassName(w) == L"RuvexForm5"; });
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(WindowText(chooser), L"Ruvex -EDITOR CHOOSE-");
    HWND files = Control(chooser, ids::form5::File1);
    Lines programs = ListItems(files);
    auto at = std::find(programs.begin(), programs.end(), name);
    ASSERT_NE(at, programs.end());
    for (const auto& p : programs) {
        // Every entry must end in ".exe", case ignored; the chooser lists programs only.
        EXPECT_EQ(_wcsicmp(p.substr(p.size() - 4).c_str(), L".exe"), 0) << p;
    }
    // The entry is selected and a double click is posted as LBN_DBLCLK from File1, so Text1
    // receives "C:\" plus the name with a single backslash.
    SendMessageW(files, LB_SETCURSEL, static_cast<WPARAM>(at - programs.begin()), 0);
    PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(ids::form5::File1, LBN_DBLCLK), reinterpret_cast<LPARAM>(files));
    // After the choice the chooser hides and the path appears in the options dialog.
    ASSERT_TRUE(WaitUntil([&] { return TextOf(dialog, ids::form2::Text1) == program; }));
    EXPECT_FALSE(IsVisible(chooser));
    // The options dialog is cancelled so that the main window can be closed.
    Click(dialog, ids::form2::Command4);
    CloseAndExpectExit(ruvex, main);
    DeleteFileW(program.c_str());
}
