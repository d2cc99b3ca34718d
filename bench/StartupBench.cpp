// Times Ruvex.exe's start-up, from its start to an idle main window, against a bare window program that reads
// a file and shows a list, side by side in one run; then the start-up on a database of 200,000 lines with the
// missing-file check on, and the share of it that the check takes (the same start with the check off).
#include "BenchSupport.h"
#include "support/TempFolder.h"

#include <algorithm>

using namespace bench;

namespace {

struct Found {
    DWORD pid;
    const wchar_t* className;
    HWND window;
};

// Polled more finely than the e2e driver does: start-ups take well under a second.
HWND VisibleWindowOf(DWORD pid, const wchar_t* className) {
    Found found{pid, className, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* f = reinterpret_cast<Found*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            if (owner == f->pid && IsWindowVisible(hwnd) && std::wstring(name) == f->className) {
                f->window = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.window;
}

// Start to a visible window of that class that answers messages (its message loop runs: start-up is over).
double StartToIdle(const std::wstring& folder, const wchar_t* exe, const wchar_t* className) {
    std::wstring command = L"\"" + folder + L"\\" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    HWND window = nullptr;
    double seconds = Seconds([&] {
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) {
            Fail("a program did not start");
        }
        for (int i = 0; i < 60000 && !window; ++i) {
            window = VisibleWindowOf(pi.dwProcessId, className);
            if (!window) {
                Sleep(2);
            }
        }
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 600000, nullptr);
    });
    if (!window) {
        Fail("no window appeared");
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 1);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return seconds;
}

void Stage(const std::wstring& folder, const wchar_t* exe) {
    CopyFileW((e2e::StageFolder() + L"\\" + exe).c_str(), (folder + L"\\" + exe).c_str(), FALSE);
}

} // namespace

int main() {
    testsupport::TempFolder ruvexFolder(L"rvxstart"), bareFolder(L"rvxbare");
    Stage(ruvexFolder.path(), L"Ruvex.exe");
    Stage(bareFolder.path(), L"bare_list_app.exe");
    RunOptions options;
    options.drive = L"c:";
    e2e::WriteLines(ruvexFolder / L"option.dat", OptionLines(options));
    const std::vector<std::wstring> small{L"[Bench Soft]", L"C:\\windows\\win.ini"};
    e2e::WriteLines(ruvexFolder / L"uninstall.dat", small);
    e2e::WriteLines(bareFolder / L"uninstall.dat", small);
    const int rounds = RoundCount(5);
    std::vector<double> ruvexTimes, bareTimes;
    for (int round = 0; round < rounds; ++round) {
        double bare = StartToIdle(bareFolder.path(), L"bare_list_app.exe", L"BareList");
        double ours = StartToIdle(ruvexFolder.path(), L"Ruvex.exe", L"RuvexForm1");
        ruvexTimes.push_back(ours);
        bareTimes.push_back(bare);
        std::printf("start-up, round %d: bare %.3f s, Ruvex %.3f s\n", round + 1, bare, ours);
    }
    // A row, not a goal: the start-up stays where it was (0.33 s to an idle window in the last table).
    std::printf("| start-up to an idle main window, two-line database | %.2f s | %.2f s | %.2f | report (was 0.33 s) "
                "| |\n",
                Median(ruvexTimes), Median(bareTimes), Median(ruvexTimes) / Median(bareTimes));

    if (!DrivePresent(L"X:\\")) {
        Fail("drive X: is not mapped: run scripts/bench");
    }
    const std::wstring original = ruvexFolder / L"original.dat";
    e2e::WriteLines(original, MakeDatabase(500, 400));
    const std::wstring database = ruvexFolder / L"uninstall.dat";
    std::vector<double> on, off, again, againOff;
    const std::wstring cache = ruvexFolder / L"checkcache.dat";
    for (int round = 0; round < std::min(rounds, 3); ++round) {
        for (bool check : {true, false}) {
            options.startupCheck = check;
            e2e::WriteLines(ruvexFolder / L"option.dat", OptionLines(options));
            CopyFileW(original.c_str(), database.c_str(), FALSE);
            DeleteFileW(cache.c_str());
            (check ? on : off).push_back(StartToIdle(ruvexFolder.path(), L"Ruvex.exe", L"RuvexForm1"));
            // The second start: the database and the check's cache as the first start left them.
            (check ? again : againOff).push_back(StartToIdle(ruvexFolder.path(), L"Ruvex.exe", L"RuvexForm1"));
        }
        std::printf("start-up on 200,000 lines, round %d: check on %.2f s (next start %.2f s), check off %.2f s (next "
                    "start %.2f s)\n",
                    round + 1, on.back(), again.back(), off.back(), againOff.back());
    }
    char figure[96];
    double withCheck = Median(on), without = Median(off);
    std::snprintf(figure, sizeof figure, "%.2f s, of which the check %.0f %%", withCheck,
                  100.0 * (withCheck - without) / withCheck);
    std::printf("| start-up, 200,000-line database, missing-file check on | %s | | | ≤ 1.5 s | %s |\n", figure,
                withCheck <= 1.5 ? "met" : "missed");
    const double next = Median(again), nextOff = Median(againOff);
    std::snprintf(figure, sizeof figure, "%.2f s, of which the check %.0f %%", next, 100.0 * (next - nextOff) / next);
    std::printf("| start-up, 200,000-line database, missing-file check on, second start | %s | | | ≤ 1.0 s | %s |\n",
                figure, next <= 1.0 ? "met" : "missed");
    return 0;
}
