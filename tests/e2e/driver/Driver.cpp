/*
 * Starts a program from a copy of its own and drives its windows for end-to-end tests. Two Program
 * constructors copy the staged executable and extra files into a new folder under the temp path,
 * which the object later deletes; the third starts a program already lying in a given folder.
 * Start then launches the process in that folder and waits for it to go idle. Window searches
 * enumerate top-level windows, keep those of the program's process id, and are polled through
 * WaitUntil every 30 ms until a match or the time-out. The free helpers press and read controls
 * through posted or time-limited messages, so a hung or modal program cannot block the test.
 */
#include "driver/Driver.h"

#include "base/codec.h"
#include "base/safefile.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <thread>

namespace e2e {

std::wstring StageFolder() {
    return L"C:\\ruvex-e2e";
}

Program::Program(const std::wstring& exeName, const std::wstring& arguments,
                 const std::vector<std::wstring>& extraFiles)
    : exe_(exeName), ownsFolder_(true) {
    // CopyIn sets folder_, so it must run before Start, which launches the program from that
    // folder and in it.
    CopyIn(extraFiles);
    Start(arguments);
}

Program::Program(const std::wstring& exeName, const std::function<void(const std::wstring& folder)>& prepare,
                 const std::wstring& arguments, const std::vector<std::wstring>& extraFiles)
    : exe_(exeName), ownsFolder_(true) {
    CopyIn(extraFiles);
    // prepare finds the copied files already in place and runs before the process can open any of
    // them.
    prepare(folder_);
    Start(arguments);
}

void Program::CopyIn(const std::vector<std::wstring>& extraFiles) {
    wchar_t temp[MAX_PATH + 1] = {};
    // The temp path ends in a backslash, so the unique name is appended without one.
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + testsupport::UniqueName(L"prog");
    CreateDirectoryW(folder_.c_str(), nullptr);
    // Copy results are not checked; a missing executable shows up as the CreateProcessW failure
    // that Start reports.
    CopyFileW((StageFolder() + L"\\" + exe_).c_str(), File(exe_).c_str(), FALSE);
    for (const auto& extra : extraFiles) {
        CopyFileW((StageFolder() + L"\\" + extra).c_str(), File(extra).c_str(), FALSE);
    }
}

// ownsFolder_ keeps its default of false here, so the destructor leaves the given folder in place.
Program::Program(const std::wstring& folder, const std::wstring& exeName, const std::wstring& arguments)
    : folder_(folder), exe_(exeName) {
    Start(arguments);
}

void Program::Start(const std::wstring& arguments) {
    // Quoting the path keeps a folder name with spaces from splitting the command line.
    std::wstring command = L"\"" + File(exe_) + L"\"";
    if (!arguments.empty()) {
        command += L" " + arguments;
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command buffer, hence the non-const data(); the working
    // directory is the program's folder, so relative file names resolve there.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &si, &pi)) {
        // Said here: the test would otherwise only see a window that never comes.
        ADD_FAILURE() << "cannot start " << command << ": error " << GetLastError();
        return;
    }
    // Only the process handle is kept; after a failed start process_ stays empty, so Running is
    // false, ExitCode gives STILL_ACTIVE and WaitExit returns true at once.
    CloseHandle(pi.hThread);
    process_.reset(pi.hProcess);
    pid_ = pi.dwProcessId;
    // Waits up to 10 s for the program to reach its input loop, so its first windows exist before
    // a test searches for them.
    WaitForInputIdle(pi.hProcess, 10000);
}

Program::~Program() {
    // Killing first lets the process release its files before the folder is removed.
    Kill();
    if (ownsFolder_) {
        // The process may hold its files for a moment after it ended.
        for (int i = 0; i < 50 && !RemoveTree(folder_); ++i) {
            // Up to 50 attempts 100 ms apart, about 5 s in all; after that the folder is left
            // behind.
            Sleep(100);
        }
    }
}

bool Program::Running() const {
    // A zero-time wait returns WAIT_TIMEOUT only while the process object is unsignalled, that is,
    // while the process still runs.
    return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

DWORD Program::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (process_) {
        GetExitCodeProcess(process_.get(), &code);
    }
    return code;
}

bool Program::WaitExit(Timeout timeout) {
    // No process counts as ended; the time-out in milliseconds goes straight to the wait.
    return !process_ || WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

namespace {

// The processes the parent started, with their program's file names (empty while one is still starting).
std::vector<PROCESSENTRY32W> ChildProcesses(DWORD parent) {
    std::vector<PROCESSENTRY32W> children;
    ruvex::FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    // If the snapshot fails, the loop never runs and the list is empty.
    for (BOOL more = snapshot && Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ParentProcessID == parent) {
            children.push_back(entry);
        }
    }
    return children;
}

} // namespace

void Program::Kill() {
    if (Running()) {
        // Ends the process with exit code 1, then waits up to 10 s so it is gone before the caller
        // goes on.
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), 10000);
    }
}

void EndChildrenOf(DWORD parent, Timeout grace) {
    // Children are waited on one after another, each for the full grace time: with a 2 s grace and
    // three children that never end, this takes about 6 s.
    for (const auto& entry : ChildProcesses(parent)) {
        // A child that cannot be opened gets no wait and is not terminated.
        ruvex::KernelHandle child(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
        if (child && WaitForSingleObject(child.get(), static_cast<DWORD>(grace.count())) == WAIT_TIMEOUT) {
            TerminateProcess(child.get(), 1);
        }
    }
}

DWORD ChildProcess(DWORD parent, const std::wstring& exeName) {
    for (const auto& entry : ChildProcesses(parent)) {
        // Names compare without regard to case; the first match in snapshot order wins.
        if (_wcsicmp(entry.szExeFile, exeName.c_str()) == 0) {
            return entry.th32ProcessID;
        }
    }
    return 0;
}

HWND VisibleWindowOf(DWORD pid) {
    std::pair<DWORD, HWND> search{pid, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<std::pair<DWORD, HWND>*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner == s->first && IsWindowVisible(hwnd)) {
                s->second = hwnd;
                // FALSE stops the enumeration at the first visible window of that process.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

std::vector<HWND> Program::TopWindows() const {
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid_, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == s->pid && IsWindowVisible(hwnd)) {
                s->found.push_back(hwnd);
            }
            // TRUE goes on, so every visible top-level window of the process is collected.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND Program::WaitWindow(const std::function<bool(HWND)>& match, Timeout timeout) const {
    HWND found = nullptr;
    // Each poll enumerates the windows afresh; if none matches before the time-out, found stays
    // nullptr.
    WaitUntil(
        [&] {
            for (HWND hwnd : TopWindows()) {
                if (match(hwnd)) {
                    found = hwnd;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

HWND Program::WaitWindowTitled(const std::wstring& title, Timeout timeout) const {
    return WaitWindow([&](HWND hwnd) { return WindowText(hwnd) == title; }, timeout);
}

HWND Program::WaitWindowOfClass(const std::wstring& className, Timeout timeout) const {
    return WaitWindow([&](HWND hwnd) { return ClassName(hwnd) == className; }, timeout);
}

HWND Program::WaitMessageBox(Timeout timeout) const {
    // #32770 is the class of every standard dialog, so a dialog that is not a message box matches
    // as well.
    return WaitWindow([](HWND hwnd) { return ClassName(hwnd) == L"#32770"; }, timeout);
}

std::wstring WindowText(HWND hwnd) {
    wchar_t buffer[4096] = {};
    DWORD_PTR n = 0;
    // SMTO_ABORTIFHUNG with a 5 s limit keeps a hung window from blocking; if the call fails, n
    // stays 0 and the text is empty.
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &n);
    return std::wstring(buffer, n);
}

std::wstring ClassName(HWND hwnd) {
    wchar_t buffer[256] = {};
    int n = GetClassNameW(hwnd, buffer, 256);
    // GetClassNameW returns 0 on failure, which gives an empty name.
    return std::wstring(buffer, n > 0 ? n : 0);
}

HWND Control(HWND parent, int id) {
    return GetDlgItem(parent, id);
}

void Click(HWND button) {
    // Posting returns at once, so a click that opens a modal box does not block the test.
    PostMessageW(button, BM_CLICK, 0, 0);
}
void Click(HWND parent, int id) {
    Click(Control(parent, id));
}

void SetText(HWND control, const std::wstring& text) {
    // The call gives up after 5 s, and its outcome is not checked.
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
}

bool IsEnabled(HWND hwnd) {
    return IsWindowEnabled(hwnd) != FALSE;
}
bool IsVisible(HWND hwnd) {
    return IsWindowVisible(hwnd) != FALSE;
}

std::vector<std::wstring> ListItems(HWND list) {
    std::vector<std::wstring> items;
    DWORD_PTR count = 0;
    SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
    // If LB_GETCOUNT fails, count stays 0 and the list comes back empty.
    for (LRESULT i = 0; i < static_cast<LRESULT>(count); ++i) {
        DWORD_PTR length = 0;
        SendMessageTimeoutW(list, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 5000, &length);
        // One extra character holds the terminator that LB_GETTEXT writes.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        DWORD_PTR got = 0;
        SendMessageTimeoutW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &got);
        // LB_ERR, as for an index that no longer exists, gives an empty entry; otherwise the text
        // is cut to the number of characters copied.
        text.resize(got == static_cast<DWORD_PTR>(LB_ERR) ? 0 : got);
        items.push_back(text);
    }
    return items;
}

std::wstring MessageBoxText(HWND box) {
    // The message of a standard message box is its static control 0xFFFF.
    HWND text = GetDlgItem(box, 0xFFFF);
    return text ? WindowText(text) : std::wstring();
}

void Answer(HWND box, int buttonId) {
    HWND button = GetDlgItem(box, buttonId);
    if (button) {
        Click(button);
    } else {
        // Without a control of that id, the box gets the WM_COMMAND that a pressed button would
        // send it.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
    }
}

bool WaitUntil(const std::function<bool()>& condition, Timeout timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The condition is checked before the clock, so it runs at least once even with a zero
        // time-out, and once more after the last sleep before the wait gives up.
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(30ms);
    }
}

bool Exists(const std::wstring& path) {
    // Folders count as existing too.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadBytes(const std::wstring& path) {
    // A failed read is not reported; the caller gets whatever ReadFileBytes left in this string.
    std::string bytes;
    (void)ruvex::ReadFileBytes(path, bytes);
    return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    (void)ruvex::ReplaceFileContents(path, bytes);
}

std::vector<std::wstring> ReadLines(const std::wstring& path) {
    return ruvex::ReadFileLines(path).lines;
}

std::vector<std::wstring> RecordLines(const std::wstring& path) {
    std::vector<std::wstring> lines;
    for (auto& line : ReadLines(path)) {
        // Fingerprint lines start with *F:, so every other line of the database is kept, in order.
        if (!line.starts_with(L"*F:")) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::vector<std::wstring> FingerprintedPaths(const std::wstring& path) {
    std::vector<std::wstring> paths;
    for (const auto& line : ReadLines(path)) {
        // "*F:" size ":" time ":" path
        if (std::size_t second = line.find(L':', line.find(L':', 3) + 1);
            line.starts_with(L"*F:") && second != std::wstring::npos) {
            // For *F:123:456:C:\x, the first colon from index 3 is at 6 and the next at 10, so the
            // path C:\x is taken from index 11 on, and colons inside the path do not matter.
            paths.push_back(line.substr(second + 1));
        }
    }
    return paths;
}

void WriteLines(const std::wstring& path, const std::vector<std::wstring>& lines) {
    (void)ruvex::ReplaceFileLines(path, lines);
}

} // namespace e2e
