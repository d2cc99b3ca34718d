// Times the uninstall of a record of 20,000 files in 2,000 folders, from the answer to its last question to
// the result message, against deleting the same files and removing the same folders bare; the same uninstall
// with the deleted files kept against it without; and the undo of that kept run (from the answer to its
// question to the result) against the uninstall that kept it. Side by side in one run, the files laid anew
// before each.
#include "BenchSupport.h"
#include "support/TempFolder.h"

#include "resources/RuvexTexts.h"

using namespace e2e;
using namespace bench;

namespace {

constexpr int kFolders = 2000;
constexpr int kPerFolder = 10;

// The record's files, laid in root; its lines, header first.
std::vector<std::wstring> Lay(const std::wstring& root) {
    std::vector<std::wstring> lines{L"[Bench ｱﾝｲﾝｽﾄｰﾙ]"};
    CreateDirectoryW(root.c_str(), nullptr);
    for (int f = 0; f < kFolders; ++f) {
        std::wstring folder = root + L"\\フォルダ" + std::to_wstring(f);
        CreateDirectoryW(folder.c_str(), nullptr);
        for (int k = 0; k < kPerFolder; ++k) {
            lines.push_back(folder + L"\\file" + std::to_wstring(k) + L".dat");
            WriteBytes(lines.back(), "installed");
        }
    }
    return lines;
}

// The baseline: the same deletions and folder removals, nothing else.
void DeleteBare(const std::vector<std::wstring>& lines) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SetFileAttributesW(lines[i].c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(lines[i].c_str());
    }
    for (std::size_t i = 1; i < lines.size(); i += kPerFolder) {
        RemoveDirectoryW(ruvex::FolderPart(lines[i]).c_str());
    }
}

HWND Box(const Program& ruvex) {
    HWND box = ruvex.WaitMessageBox(std::chrono::minutes(5));
    if (!box) {
        Fail("no message box");
    }
    return box;
}

// The uninstall of the record, from the answer to the second question to the result message; its text.
double TimedUninstall(Program& ruvex, HWND main, std::wstring& said) {
    ClickListItem(Control(main, ruvex::ids::List1), 0);
    if (!WaitUntil([&] { return IsEnabled(Control(main, ruvex::ids::Command3)); }, std::chrono::minutes(1))) {
        Fail("the record was not selected");
    }
    Click(main, ruvex::ids::Command3);
    HWND ask = Box(ruvex);
    Answer(ask, IDYES);
    WaitUntil([&] { return !IsWindow(ask); });
    HWND sure = Box(ruvex);
    HWND done = nullptr;
    double seconds = Seconds([&] {
        Answer(sure, IDOK);
        WaitUntil([&] { return !IsWindow(sure); });
        done = Box(ruvex);
    });
    said = MessageBoxText(done);
    Answer(done, IDOK);
    WaitUntil([&] { return !IsWindow(done); });
    return seconds;
}

// The undo of the newest kept run, from the answer to its question to the result message.
double TimedUndo(Program& ruvex, HWND main) {
    PressCtrlKey(main, 'Z');
    HWND form = ruvex.WaitWindowOfClass(L"RuvexForm12", std::chrono::minutes(1));
    if (!form) {
        Fail("no undo window");
    }
    Click(form, ruvex::ids::form12::Command1);
    HWND ask = Box(ruvex);
    HWND done = nullptr;
    double seconds = Seconds([&] {
        Answer(ask, IDYES);
        WaitUntil([&] { return !IsWindow(ask); });
        done = Box(ruvex);
    });
    Answer(done, IDOK);
    WaitUntil([&] { return !IsWindow(done); });
    Click(form, ruvex::ids::form12::Command2);
    return seconds;
}

} // namespace

int main() {
    const int rounds = RoundCount(3);
    Rounds measured, kept, undone;
    for (int round = 0; round < rounds; ++round) {
        testsupport::TempFolder work(L"bench-uninstall");
        const std::wstring root = work / L"installed";
        double bare = Seconds([&, lines = Lay(root)] { DeleteBare(lines); });
        double times[2] = {};
        for (bool keep : {false, true}) {
            RunOptions options;
            options.startupCheck = false;
            options.keep = keep;
            const std::vector<std::wstring> lines = Lay(root);
            Started started = StartRuvex(options, lines);
            std::wstring said;
            times[keep] = TimedUninstall(*started.program, started.main, said);
            bool gone = GetFileAttributesW((root + L"\\フォルダ0").c_str()) == INVALID_FILE_ATTRIBUTES;
            std::printf("uninstall of %d files in %d folders, round %d, kept %s: %.2f s (%s, folders %s)\n",
                        kFolders * kPerFolder, kFolders, round + 1, keep ? "on" : "off", times[keep],
                        said == std::wstring(L"Bench ｱﾝｲﾝｽﾄｰﾙ") + ruvex::texts::UninstalledSuffix ? "complete"
                                                                                                  : "partial",
                        gone ? "removed" : "left");
            if (keep) {
                double back = TimedUndo(*started.program, started.main);
                bool whole = GetFileAttributesW(lines.back().c_str()) != INVALID_FILE_ATTRIBUTES;
                std::printf("undo of it: %.2f s (%s)\n", back, whole ? "files back" : "files missing");
                undone.Add(back, times[1]);
            }
        }
        measured.Add(times[0], bare);
        kept.Add(times[1], times[0]);
        std::printf("round %d: bare %.2f s\n", round + 1, bare);
    }
    measured.Print("uninstall of 20,000 files in 2,000 folders", 2.0);
    kept.Print("uninstall of 20,000 files, deleted files kept against not kept", 1.2);
    undone.Print("undo of that uninstall, against the uninstall that kept it", 1.5);
    return 0;
}
