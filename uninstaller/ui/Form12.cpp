/*
 * Shows the kept runs in a modal list and lets the user put one back or destroy it. ShowRuns
 * copies the request, builds the window from the control table, sets the list's tab stops and
 * fills the list. Fill rereads the runs from the data folder after every action, so the list's
 * indexes and runs_ stay in step, and Selected maps the selection to an entry of runs_ for both
 * actions. ShowRuns returns whether any undo of the session restored files or removed a run.
 */
#include "uninstaller/ui/Form12.h"

#include "resources/RuvexTexts.h"
#include "uninstaller/ui/ControlIds.h"
#include "uninstaller/ui/FormatSize.h"

#include <commctrl.h>

#include <array>

namespace ruvex::ui {

namespace {

namespace id = ids::form12;

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

const std::array<win::ControlSpec, 5> kControls{{
    {WC_STATICW, id::Label1, texts::UndoLabel, WS_VISIBLE | SS_NOPREFIX, 120, 120, 7455, 255},
    {WC_LISTBOXW, id::List1, L"",
     WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS, 120, 480,
     7455, 3015},
    {WC_BUTTONW, id::Command1, texts::UndoButton, kButton | BS_DEFPUSHBUTTON, 3600, 3660, 1215, 375},
    {WC_BUTTONW, id::Command3, texts::DestroyButton, kButton, 4980, 3660, 1215, 375},
    {WC_BUTTONW, id::Command2, texts::CloseButton, kButton, 6360, 3660, 1215, 375},
}};

// "name<TAB>yyyy/mm/dd hh:mm:ss<TAB>n 個<TAB>size", the refused runs marked.
std::wstring RunText(const KeptRun& run) {
    // A run without a name shows "?", so its line still has a first column before the tab stops.
    std::wstring text = (run.name.empty() ? std::wstring(L"?") : run.name) + L"\t" + run.stamp + L"\t" +
                        std::to_wstring(run.kept) + texts::UndoFilesUnit + L"\t" + FormatSize(run.bytes);
    if (run.refusal != RunRefusal::None) {
        text += L"\t" + std::wstring(texts::UndoRefusedMark);
    }
    return text;
}

} // namespace

bool Form12::ShowRuns(HWND owner, const UndoRequest& request) {
    Form12 form;
    form.request_ = request;
    if (!form.CreateModal(owner, {L"RuvexForm12", texts::UndoCaption, 7695, 4155, kControls})) {
        return false;
    }
    // Tab stops in dialog units: the name, the date and time, the count, the size.
    const int stops[] = {130, 215, 255, 300};
    // The list was created with LBS_USETABSTOPS; without that style these stops are ignored.
    SendMessageW(GetDlgItem(form.hwnd(), id::List1), LB_SETTABSTOPS, 4, reinterpret_cast<LPARAM>(stops));
    form.Fill();
    form.RunModal(GetDlgItem(form.hwnd(), id::List1));
    return form.restored_;
}

void Form12::Fill() {
    runs_ = ListKeptRuns(request_.dataFolder);
    HWND list = GetDlgItem(hwnd(), id::List1);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const auto& run : runs_) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RunText(run).c_str()));
    }
    // Selecting the first run lets Enter (OnOK) act at once; with no runs both actions are
    // disabled, and Selected returning null is the remaining guard.
    if (!runs_.empty()) {
        SendMessageW(list, LB_SETCURSEL, 0, 0);
    }
    EnableWindow(GetDlgItem(hwnd(), id::Command1), !runs_.empty());
    EnableWindow(GetDlgItem(hwnd(), id::Command3), !runs_.empty());
}

const KeptRun* Form12::Selected() const {
    const LRESULT index = SendMessageW(GetDlgItem(hwnd(), id::List1), LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL returns LB_ERR (-1) when nothing is selected, which yields null here, as does
    // any index past runs_.
    return index >= 0 && static_cast<std::size_t>(index) < runs_.size() ? &runs_[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

void Form12::OnOK() {
    Command1_Click();
}

bool Form12::OnCommand(int controlId, int code, HWND control) {
    if (code == BN_CLICKED && controlId == id::Command1) {
        Command1_Click();
        return true;
    }
    if (code == BN_CLICKED && controlId == id::Command3) {
        Command3_Click();
        return true;
    }
    if (code == BN_CLICKED && controlId == id::Command2) {
        EndModal(IDCANCEL);
        return true;
    }
    return ModalWindow::OnCommand(controlId, code, control);
}

void Form12::Command1_Click() {
    const KeptRun* run = Selected();
    if (!run) {
        return;
    }
    if (MessageBoxW(hwnd(), (run->name + texts::UndoQuestionSuffix).c_str(), texts::BoxTitle,
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const UndoOutcome outcome = UndoKeptRun(*run, request_);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    // Once set, restored_ stays true: a later undo that fails does not take back what an earlier
    // one restored.
    restored_ = restored_ || outcome.restored > 0 || outcome.runRemoved;
    // A failed database write takes the place of the undo's own report, and the message names the
    // file that could not be written.
    std::wstring text = outcome.database ? UndoMessage(*run, outcome)
                                         : std::wstring(texts::CannotWrite) + L"\r\n" + outcome.database.path;
    MessageBoxW(hwnd(), text.c_str(), texts::BoxTitle,
                MB_OK | (outcome.refused == RunRefusal::None && outcome.database ? MB_ICONINFORMATION : MB_ICONERROR));
    // The list is refilled because the undo may have removed the run; run points into runs_ and is
    // not used after this.
    Fill();
}

void Form12::Command3_Click() {
    const KeptRun* run = Selected();
    if (!run) {
        return;
    }
    // A refused run is not destroyed. An outcome that holds only the refusal makes UndoMessage
    // give the same explanation the undo would.
    if (run->refusal != RunRefusal::None) {
        UndoOutcome refused;
        refused.refused = run->refusal;
        MessageBoxW(hwnd(), UndoMessage(*run, refused).c_str(), texts::BoxTitle, MB_OK | MB_ICONERROR);
        return;
    }
    // MB_DEFBUTTON2 makes Cancel the default, so pressing Enter does not destroy the run.
    if (MessageBoxW(hwnd(), (run->name + texts::DestroyQuestionSuffix).c_str(), texts::BoxTitle,
                    MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK) {
        return;
    }
    if (!DestroyKeptRun(*run)) {
        MessageBoxW(hwnd(), (std::wstring(texts::DestroyFailed) + L"\r\n" + run->folder).c_str(), texts::BoxTitle,
                    MB_OK | MB_ICONERROR);
    }
    Fill();
}

} // namespace ruvex::ui
