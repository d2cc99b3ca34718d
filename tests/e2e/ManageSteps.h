// The steps the e2e tests of the record commands share: options, selecting a software, the uninstall's two
// questions and its result message.
#pragma once

#include "RuvexWindows.h"

#include <string>
#include <vector>

namespace e2e {

// option.dat with the safety option (Check6), the start-up check for deleted files (off when Check4 is on) and
// the kept runs (Check11) as given; the watched drive c:, nothing minimised.
inline std::function<void(const std::wstring&)> WithSafety(bool check6, bool skipStartupCheck,
                                                           std::vector<std::wstring> database, bool keep = false) {
    return [=](const std::wstring& folder) {
        auto flag = [](bool on) { return on ? L" 1 " : L" 0 "; };
        WriteLines(folder + L"\\option.dat", {L"c:", L"NOTEPAD", L" 0 ", L" 1 ", L" 0 ", flag(check6), L" 0 ", L" 0 ",
                                              flag(skipStartupCheck), L" 0 ", L" 1 ", flag(keep)});
        WriteLines(folder + L"\\uninstall.dat", database);
    };
}

// Waits until the main window has finished what it was doing (its thread answers again).
inline void Settle(HWND main) {
    WaitUntil([&] { return SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr) != 0; });
}

// Clicks the software at index of List1 and waits until its record is loaded.
inline void SelectSoftware(HWND main, int index) {
    HWND list1 = Control(main, ruvex::ids::List1);
    ClickListItem(list1, index);
    ASSERT_TRUE(WaitUntil([&] { return SelectedIndexes(list1) == std::vector<int>{index}; }));
    Settle(main);
    ASSERT_TRUE(WaitUntil([&] { return Enabled(main, 3) && !IsVisible(Control(main, ruvex::ids::Label15)); }));
}

// The default button of a message box: the one drawn as the default (Wine's boxes answer DM_GETDEFID with IDOK).
inline int DefaultButton(HWND box) {
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
        HWND button = GetDlgItem(box, id);
        if (button && (Style(button) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return id;
        }
    }
    return 0;
}

// The file list shown before a command acts: its label and its text; then OK, Cancel or the close box.
inline void AnswerForm7(const Program& ruvex, const std::wstring& label, const std::wstring& list, int how) {
    HWND form7 = ruvex.WaitWindowOfClass(L"RuvexForm7");
    ASSERT_NE(form7, nullptr);
    EXPECT_EQ(WindowText(form7), L"Ruvex -FILE INFORMATION-");
    EXPECT_EQ(TextOf(form7, ruvex::ids::form7::Label1), label);
    EXPECT_EQ(TextOf(form7, ruvex::ids::form7::Text1), list);
    if (how == WM_CLOSE) {
        PostMessageW(form7, WM_CLOSE, 0, 0);
    } else {
        Click(form7, how == IDOK ? ruvex::ids::form7::Command1 : ruvex::ids::form7::Command2);
    }
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(form7) || !IsVisible(form7); }));
}

// Answers the uninstall's two questions with Yes and OK (the second says that the files are kept when they
// are), then does what comes before the result (the changed-file question: false when it cancels); the result
// message's text.
inline std::wstring AnswerUninstallQuestions(Program& ruvex, HWND main, const std::wstring& name,
                                             const std::function<bool()>& before = {}, bool kept = false) {
    HWND ask = ruvex.WaitMessageBox();
    if (!ask) {
        return L"(no question)";
    }
    EXPECT_EQ(MessageBoxText(ask), name + ruvex::texts::UninstallQuestionSuffix);
    EXPECT_EQ(WindowText(ask), L"Ruvex");
    EXPECT_EQ(DefaultButton(ask), IDNO);
    Answer(ask, IDYES);
    WaitUntil([&] { return !IsWindow(ask); });
    HWND sure = ruvex.WaitMessageBox();
    if (!sure) {
        return L"(no second question)";
    }
    EXPECT_EQ(MessageBoxText(sure), kept ? ruvex::texts::KeptNotice : ruvex::texts::CannotUndo);
    EXPECT_EQ(DefaultButton(sure), IDCANCEL);
    Answer(sure, IDOK);
    WaitUntil([&] { return !IsWindow(sure); });
    if (before && !before()) {
        return L"(cancelled)";
    }
    HWND done = ruvex.WaitMessageBox(std::chrono::seconds(60));
    if (!done) {
        return L"(no message)";
    }
    std::wstring text = MessageBoxText(done);
    EXPECT_EQ(WindowText(done), L"Ruvex");
    Answer(done, IDOK);
    WaitUntil([&] { return !IsWindow(done); });
    Settle(main);
    return text;
}

// Starts the uninstall of the selected software through a command id (the button's, which the menu entry
// shares, or the pop-up entry's) and answers as AnswerUninstallQuestions does; the result message's text.
inline std::wstring UninstallSelected(Program& ruvex, HWND main, const std::wstring& name,
                                      int command = ruvex::ids::Command3, const std::function<bool()>& before = {},
                                      bool kept = false) {
    PostMessageW(main, WM_COMMAND, static_cast<WPARAM>(command), 0);
    return AnswerUninstallQuestions(ruvex, main, name, before, kept);
}

// The kept runs' folders under the data folder, and the file numbered n in one.
inline std::vector<std::wstring> KeptRuns(const Program& ruvex) {
    std::vector<std::wstring> runs;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(ruvex.File(L"quarantine\\2*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            runs.push_back(ruvex.File(L"quarantine\\") + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return runs;
}

// Opens 元に戻す... by its menu entry's command, or by its shortcut key Ctrl+Z (only where the test runs alone:
// keys go to the foreground window); the window.
inline HWND OpenUndo(Program& ruvex, HWND main, bool byKey = false) {
    if (byKey) {
        PressCtrlKey(main, 'Z');
    } else {
        PostMessageW(main, WM_COMMAND, ruvex::ids::mnuUndo, 0);
    }
    HWND form = ruvex.WaitWindowOfClass(L"RuvexForm12");
    EXPECT_NE(form, nullptr) << "the undo window";
    return form;
}

// Presses 元に戻す (or 完全に削除) on the selected run, answers its question and its result; the result's text.
inline std::wstring ActOnRun(Program& ruvex, HWND form, int button) {
    Click(form, button);
    HWND ask = ruvex.WaitMessageBox();
    if (!ask) {
        return L"(no question)";
    }
    Answer(ask, button == ruvex::ids::form12::Command1 ? IDYES : IDOK);
    WaitUntil([&] { return !IsWindow(ask); });
    if (button != ruvex::ids::form12::Command1) {
        return {};
    }
    HWND done = ruvex.WaitMessageBox(std::chrono::seconds(60));
    if (!done) {
        return L"(no result)";
    }
    std::wstring text = MessageBoxText(done);
    Answer(done, IDOK);
    WaitUntil([&] { return !IsWindow(done); });
    return text;
}

// The partial result message.
inline std::wstring PartlyUninstalled(const std::wstring& name) {
    return name + ruvex::texts::PartlyUninstalledSuffix + L"\n\r\n\r" + ruvex::texts::LeftBehindReason;
}

// Files and folders a test lays outside its temporary folder, removed however the test ends.
struct Cleanup {
    std::vector<std::wstring> paths;
    ~Cleanup() {
        for (const auto& path : paths) {
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(path.c_str())) {
                RemoveTree(path);
            }
        }
    }
};

// Lays a file (and its folders) holding bytes.
inline std::wstring Lay(const std::wstring& path, const std::string& bytes = "installed") {
    for (auto slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1)) {
        CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    }
    WriteBytes(path, bytes);
    return path;
}

} // namespace e2e
