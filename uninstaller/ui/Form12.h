// Form12, the kept runs (元に戻す...): each run with its name, date and time, number of files and size,
// newest first; 元に戻す puts one back, 完全に削除 destroys it, 閉じる closes.
#pragma once

#include "base/win/ModalWindow.h"
#include "uninstaller/manage/undo.h"

#include <vector>

namespace ruvex::ui {

class Form12 final : public win::ModalWindow {
public:
    // Modal over owner; true when a run was put back (the database then wants its tidy and the lists).
    static bool ShowRuns(HWND owner, const UndoRequest& request);

private:
    bool OnCommand(int id, int code, HWND control) override;
    void OnOK() override; // Enter: 元に戻す
    void Fill();
    void Command1_Click(); // 元に戻す
    void Command3_Click(); // 完全に削除
    [[nodiscard]] const KeptRun* Selected() const;

    UndoRequest request_;
    std::vector<KeptRun> runs_;
    bool restored_ = false;
};

} // namespace ruvex::ui
