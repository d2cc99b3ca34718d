// The program ended by TerminateProcess at random moments while it rewrites the database: afterwards
// uninstall.dat holds the old or the new content, never a mix or a truncation, and the next start removes
// what the ended copy left and works.
#include "ManageSteps.h"

#include "support/TestKeys.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <thread>

using namespace e2e;
namespace ids = ruvex::ids;
namespace texts = ruvex::texts;

namespace {

using Lines = std::vector<std::wstring>;
using Clock = std::chrono::steady_clock;

// option.dat with the start-up check for deleted files on or off and the kept runs as given; nothing minimised.
void Options(const std::wstring& folder, bool startupCheck, bool keep) {
    WriteLines(folder + L"\\option.dat", {L"c:", L"NOTEPAD", L" 0 ", L" 1 ", L" 0 ", L" 0 ", L" 0 ", L" 0 ",
                                          startupCheck ? L" 0 " : L" 1 ", L" 0 ", L" 1 ", keep ? L" 1 " : L" 0 "});
}

enum class Kind { Untidy, Gone, Tidy };

// 600 records of 80 lines: bodies out of order with doubles and empty lines (the tidy rewrites them), or the
// same without empty lines, on a drive that is away (the check for deleted files keeps them); or files that
// are gone (it drops them).
Lines Database(Kind kind) {
    std::mt19937 random(7);
    Lines lines;
    for (int r = 0; r < 600; ++r) {
        lines.push_back(L"[Soft" + std::to_wstring(r) + L"]");
        for (int f = 0; f < 80; ++f) {
            lines.push_back(kind == Kind::Gone
                                ? L"C:\\rvx-kill-gone\\" + std::to_wstring(r) + L"\\" + std::to_wstring(f)
                                : L"Q:\\away\\" + std::to_wstring(random() % 100) + L".dat");
            if (kind == Kind::Untidy && f % 10 == 0) {
                lines.emplace_back();
            }
        }
    }
    return lines;
}

constexpr const wchar_t* kVictimKey = L"Software\\RvxKillVictim";

// A record whose 100 files lie in the folder and 20 registry keys with a value each, ahead of a tidy
// database: what an uninstall removes.
Lines Victim(const std::wstring& folder) {
    CreateDirectoryW((folder + L"\\victim").c_str(), nullptr);
    Lines lines{L"[Victim]"};
    for (int f = 0; f < 100; ++f) {
        lines.push_back(folder + L"\\victim\\" + std::to_wstring(f) + L".txt");
        WriteBytes(lines.back(), "installed");
    }
    for (int k = 0; k < 20; ++k) {
        const std::wstring key = kVictimKey + (L"\\" + std::to_wstring(k));
        HKEY made = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr);
        RegSetValueExW(made, L"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1"), 4);
        RegCloseKey(made);
        lines.push_back(L"*K:HKEY_CURRENT_USER\\" + key);
        lines.push_back(L"*V:HKEY_CURRENT_USER\\" + key + L"\\\\v");
    }
    Lines rest = Database(Kind::Tidy);
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

// The victim's files at their places and in the kept runs, where each must be named by its run's manifest.
int VictimFilesFound(const std::wstring& folder) {
    int found = 0;
    for (int f = 0; f < 100; ++f) {
        found += Exists(folder + L"\\victim\\" + std::to_wstring(f) + L".txt") ? 1 : 0;
    }
    WIN32_FIND_DATAW run{};
    HANDLE runs = FindFirstFileW((folder + L"\\quarantine\\2*").c_str(), &run);
    for (BOOL more = runs != INVALID_HANDLE_VALUE; more; more = FindNextFileW(runs, &run)) {
        const std::wstring runFolder = folder + L"\\quarantine\\" + run.cFileName;
        const std::vector<std::wstring> manifest = ReadLines(runFolder + L"\\manifest.txt");
        for (int n = 1; n <= 100; ++n) {
            const std::wstring line = L"F:" + std::to_wstring(n) + L":";
            const bool named = std::any_of(manifest.begin(), manifest.end(),
                                           [&](const std::wstring& l) { return l.starts_with(line); });
            found += Exists(runFolder + L"\\0\\" + std::to_wstring(n)) && named ? 1 : 0;
        }
    }
    if (runs != INVALID_HANDLE_VALUE) {
        FindClose(runs);
    }
    return found;
}

using Step = std::function<void(Program&, HWND)>;

struct Operation {
    const char* name;
    bool startupCheck;
    bool keep = false; // deleted files kept: after every kill each victim file is at its place or kept
    std::function<Lines(const std::wstring& folder)> database;
    // Starts the rewrite in a running copy (nothing: the start-up check does it).
    Step start;
    // Run to its end on every database laid, before the program that is killed starts.
    Step prepare = nullptr;
    // What the next start after each kill does with what the ended copy left; the database is then the new one.
    Step finish = nullptr;
};

bool NoTemporaryFiles(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\rvx*.tmp").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return true;
    }
    FindClose(find);
    return false;
}

// Closes what a step left open (the undo window) and then the program.
void CloseAll(Program& ruvex, HWND main) {
    for (HWND window : ruvex.TopWindows()) {
        if (window != main) {
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return ruvex.TopWindows().size() <= 1; }));
    CloseAndExpectExit(ruvex, main);
}

// Runs the step in the program in folder until the database is rewritten and the program said what it did; how
// long that took from the start, and the database then.
void RunToEnd(const std::wstring& folder, const Step& start, Clock::duration& span, std::string& fresh) {
    const std::wstring database = folder + L"\\uninstall.dat";
    const std::string old = ReadBytes(database);
    Clock::time_point t0 = Clock::now();
    Program ruvex(folder, L"Ruvex.exe", L"");
    HWND main = WaitMain(ruvex, 60s);
    ASSERT_NE(main, nullptr);
    if (start) {
        start(ruvex, main);
    }
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(database) != old; }, 120s));
    span = Clock::now() - t0;
    ASSERT_TRUE(WaitUntil([&] { return !ListItems(Control(main, ids::List1)).empty(); }, 60s));
    fresh = ReadBytes(database);
    if (HWND done = ruvex.WaitMessageBox(2s)) {
        Answer(done, IDOK); // the release, the uninstall and the undo say what they did
        WaitUntil([&] { return !IsWindow(done); });
    }
    CloseAll(ruvex, main);
}

// Runs the operation to its end once (its new content and how long it takes), then kills it at random
// moments in that span; the number of kills and of those that hit before the new content was written.
void KillAtRandomMoments(const Operation& op, int kills, int& tried, int& early) {
    SCOPED_TRACE(op.name);
    testsupport::TempFolder folder(L"kill");
    CopyFileW((StageFolder() + L"\\Ruvex.exe").c_str(), (folder / L"Ruvex.exe").c_str(), FALSE);
    auto lay = [&] {
        testsupport::RemoveTree(folder / L"quarantine");
        Options(folder.path(), op.startupCheck, op.keep);
        WriteLines(folder.path() + L"\\uninstall.dat", op.database(folder.path()));
        if (op.prepare) {
            Clock::duration took{};
            std::string prepared;
            RunToEnd(folder.path(), op.prepare, took, prepared);
        }
    };
    // The next start clears what the ended copies left, finishes what the operation asks, and lists the database.
    auto startAgain = [&](const std::string& fresh) {
        Program again(folder.path(), L"Ruvex.exe", L"");
        HWND main = WaitMain(again, 60s);
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return !ListItems(Control(main, ids::List1)).empty(); }, 60s));
        EXPECT_TRUE(NoTemporaryFiles(folder.path()));
        if (op.finish) {
            op.finish(again, main);
            EXPECT_EQ(ReadBytes(folder / L"uninstall.dat"), fresh);
        }
        CloseAll(again, main);
    };
    lay();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const std::string old = ReadBytes(folder / L"uninstall.dat");

    std::string fresh;
    Clock::duration span{};
    RunToEnd(folder.path(), op.start, span, fresh);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_NE(fresh, old);

    std::mt19937 random(static_cast<unsigned>(GetTickCount()));
    for (int k = 0; k < kills; ++k) {
        lay();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        // Every other kill lands near the moment the reference run rewrote the file.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
        auto at = std::chrono::milliseconds(k % 2 ? static_cast<long long>(random() % (ms + 1))
                                                  : ms * 9 / 10 + static_cast<long long>(random() % (ms / 5 + 1)));
        {
            Clock::time_point t0 = Clock::now();
            Program ruvex(folder.path(), L"Ruvex.exe", L"");
            if (op.start) {
                HWND main = WaitMain(ruvex, 60s);
                ASSERT_NE(main, nullptr);
                op.start(ruvex, main);
            }
            std::this_thread::sleep_until(t0 + at);
            ruvex.Kill();
            // What it started ends by itself, as on a user's machine; but a registry import caught in its start-up
            // by the kill never runs, and Wine keeps this test's output open while it holds the handles it
            // inherited.
            EndChildrenOf(ruvex.pid(), 5s);
        }
        const std::string now = ReadBytes(folder / L"uninstall.dat");
        ++tried;
        early += now == old ? 1 : 0;
        ASSERT_TRUE(now == old || now == fresh) << "kill " << k << " at " << at.count() << " ms: " << now.size()
                                                << " bytes, old " << old.size() << ", new " << fresh.size();
        if (op.keep) {
            ASSERT_EQ(VictimFilesFound(folder.path()), 100) << "kill " << k << " at " << at.count() << " ms";
        }
        if (op.finish) {
            startAgain(fresh);
        }
    }
    if (!op.finish) {
        startAgain(fresh);
    }
}

} // namespace

TEST(RuvexKill, TheDatabaseIsOldOrNewWhereverTheProgramIsEnded) {
    auto kind = [](Kind k) { return [k](const std::wstring&) { return Database(k); }; };
    // Answers the box that shows text (waiting for it: a box still closing is not it) until it is gone.
    auto answer = [](Program& ruvex, const std::wstring& text, int button) {
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            box = ruvex.WaitMessageBox(100ms);
            return box && MessageBoxText(box) == text;
        }));
        ASSERT_TRUE(WaitUntil([&] {
            Answer(box, button);
            return WaitUntil([&] { return !IsWindow(box); }, 2s);
        }));
    };
    auto selectAndPress = [&](Program& ruvex, HWND main, int command, const std::wstring& question) {
        ClickListItem(Control(main, ids::List1), 0);
        ASSERT_TRUE(WaitUntil([&] { return Enabled(main, command); }, 30s));
        Click(main, ids::Command(command));
        answer(ruvex, question, IDYES);
    };
    const Step keptUninstall = [&](Program& ruvex, HWND main) {
        selectAndPress(ruvex, main, 3, std::wstring(L"Victim") + texts::UninstallQuestionSuffix);
        answer(ruvex, texts::KeptNotice, IDOK);
    };
    const std::vector<Operation> operations{
        {"check for deleted files at start-up", true, false, kind(Kind::Gone), nullptr},
        {"refresh (tidy and check)", false, false, kind(Kind::Untidy),
         [](Program&, HWND main) { Click(main, ids::Command14); }},
        {"release", false, false, kind(Kind::Untidy),
         [&](Program& ruvex, HWND main) {
             selectAndPress(ruvex, main, 12, std::wstring(L"Soft0") + texts::ReleaseQuestionSuffix);
         }},
        {"uninstall", false, false, Victim,
         [&](Program& ruvex, HWND main) {
             selectAndPress(ruvex, main, 3, std::wstring(L"Victim") + texts::UninstallQuestionSuffix);
             answer(ruvex, texts::CannotUndo, IDOK);
         }},
        {"uninstall, deleted files kept", false, true, Victim, keptUninstall},
        // A fresh kept run of the victim each time, put back.
        {"undo of a kept run", false, true, Victim,
         [&](Program& ruvex, HWND main) {
             HWND form = OpenUndo(ruvex, main);
             ClickListItem(Control(form, ids::form12::List1), 0);
             Click(form, ids::form12::Command1);
             answer(ruvex, std::wstring(L"Victim") + texts::UndoQuestionSuffix, IDYES);
         },
         keptUninstall,
         // Whatever the ended copy left of the run is listed, and its undo finishes it: no run is left, so every
         // file is at its place.
         [&](Program& ruvex, HWND main) {
             HWND form = OpenUndo(ruvex, main);
             const Lines runs = ListItems(Control(form, ids::form12::List1));
             if (!runs.empty()) {
                 ASSERT_EQ(runs.size(), 1u);
                 EXPECT_TRUE(runs[0].starts_with(L"Victim\t")) << runs[0];
                 const std::wstring result = ActOnRun(ruvex, form, ids::form12::Command1);
                 EXPECT_TRUE(result.starts_with(L"Victim" + std::wstring(texts::UndoneSuffix))) << result;
             }
             EXPECT_TRUE(ListItems(Control(form, ids::form12::List1)).empty());
             EXPECT_EQ(VictimFilesFound(ruvex.folder()), 100);
         }},
    };
    int tried = 0;
    int early = 0;
    for (const auto& op : operations) {
        KillAtRandomMoments(op, op.finish ? 8 : 10, tried, early);
    }
    testsupport::DeleteTestKey(HKEY_CURRENT_USER, kVictimKey);
    std::printf("kill points tried: %d (%d before the rewrite, %d after)\n", tried, early, tried - early);
}
