// Where an install check spends its time, the engine alone on C: and X: in partial mode with the registry
// recorded: a preparation leaves the walk cache, an "installation" adds 200 folders of ten files each on X:,
// and the check is timed phase by phase (each phase from its label to the next) up to the name prompt,
// against the bare one-thread walk of the same drives in the same state, side by side in one run.
#include "BenchSupport.h"
#include "base/safefile.h"
#include "support/TempFolder.h"
#include "uninstaller/monitor/run.h"

using namespace bench;

namespace {

std::string Utf8(const std::wstring& text) {
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// A quiet host that notes the moment of every label and of the name prompt.
class PhaseClock final : public QuietHost {
public:
    std::vector<std::pair<std::wstring, double>> marks;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    void Mark(std::wstring_view what) {
        if (marks.empty() || marks.back().first != what) {
            marks.emplace_back(what, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    void SetWaitLabel(std::wstring_view text) override {
        // The walk's level labels are one phase.
        Mark(text.find(L"No.") != std::wstring_view::npos ? L"the walk (with the cache)" : text);
    }
    std::wstring SoftwareName() override {
        Mark(L"name prompt");
        return {};
    }
};

} // namespace

int main() {
    if (!DrivePresent(L"X:\\")) {
        Fail("drive X: is not mapped: run scripts/bench");
    }
    testsupport::TempFolder data(L"rvxinspect");
    ruvex::MonitorRequest request;
    request.settings.windowsFolder = request.windowsFolder = L"C:\\windows";
    request.settings.systemFolder = L"C:\\windows\\system32";
    request.settings.secondDrive = L"x:";
    request.settings.startMenu = request.settings.desktop = request.settings.sendTo = L"\\";
    request.settings.dataFolder = data.path();
    PhaseClock prepared;
    if (ruvex::RunPreparation(request, prepared).outcome != ruvex::RunOutcome::Completed) {
        Fail("the preparation did not complete");
    }
    std::vector<std::wstring> added;
    for (int i = 0; i < 200; ++i) {
        added.push_back(L"x:\\rvx-bench-new" + std::to_wstring(i));
        CreateDirectoryW(added.back().c_str(), nullptr);
        for (int f = 0; f < 10; ++f) {
            (void)ruvex::ReplaceFileContents(added.back() + L"\\file" + std::to_wstring(f) + L".dll", "x");
        }
    }
    const double bareBefore = Seconds([] { (void)BareWalk({L"C:\\", L"x:\\"}, false); });
    PhaseClock clock;
    (void)ruvex::RunInspection(request, clock);
    const double bareAfter = Seconds([] { (void)BareWalk({L"C:\\", L"x:\\"}, false); });
    for (const auto& folder : added) {
        for (int f = 0; f < 10; ++f) {
            DeleteFileW((folder + L"\\file" + std::to_wstring(f) + L".dll").c_str());
        }
        RemoveDirectoryW(folder.c_str());
    }
    const double bare = (bareBefore + bareAfter) / 2;
    std::printf("install check profile: bare walks %.2f s and %.2f s\n", bareBefore, bareAfter);
    for (std::size_t k = 0; k + 1 < clock.marks.size(); ++k) {
        const double seconds = clock.marks[k + 1].second - clock.marks[k].second;
        std::printf("| install check, engine alone (X:): %s | %.2f s | %.2f s | %.3f | profile | |\n",
                    Utf8(clock.marks[k].first).c_str(), seconds, bare, seconds / bare);
    }
    const double whole = clock.marks.back().second;
    std::printf("| install check, engine alone (X:): press to name prompt | %.2f s | %.2f s | %.3f | profile | |\n",
                whole, bare, whole / bare);
    return 0;
}
