/*
 * Form7 shows a file list in a fresh modal window built from one of three layouts that share the
 * label and the two buttons. Confirm shows the list as read-only text, Pick shows it as a
 * multi-select list box, and AskChanged shows the text with an extra Command3 button. OnOK records
 * the selected list indexes in picked_ when the list box exists, and Pick maps them back to items.
 * OnCommand ends the run with Command3's id, so AskChanged can tell that button from OK.
 */
#include "uninstaller/ui/Form7.h"

#include "resources/RuvexTexts.h"
#include "uninstaller/ui/ControlIds.h"

#include <commctrl.h>

#include <array>

namespace ruvex::ui {

namespace {

namespace id = ids::form7;

// The other layouts reuse these entries by index: 0 is the label, 1 the text, 2 OK and 3 Cancel.
const std::array<win::ControlSpec, 4> kControls{{
    {WC_STATICW, id::Label1, L"", WS_VISIBLE | SS_NOPREFIX, 120, 120, 6255, 255},
    {WC_EDITW, id::Text1, L"",
     WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
         ES_AUTOHSCROLL,
     120, 480, 6255, 3015},
    {WC_BUTTONW, id::Command1, texts::Ok, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 3960, 3660, 1095, 375},
    {WC_BUTTONW, id::Command2, texts::Cancel, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 5280, 3660, 1095, 375},
}};

// The same window with a list to choose from in place of the text.
const std::array<win::ControlSpec, 4> kPickControls{{
    kControls[0],
    {WC_LISTBOXW, id::List1, L"",
     WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT, 120, 480,
     6255, 3015},
    kControls[2],
    kControls[3],
}};

// Command1 keeps the default-button style under its KeepThem text, so Enter keeps the files.
const std::array<win::ControlSpec, 5> kChangedControls{{
    kControls[0],
    kControls[1],
    {WC_BUTTONW, id::Command3, texts::DeleteThemToo, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 2640, 3660, 1095, 375},
    {WC_BUTTONW, id::Command1, texts::KeepThem, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 3960, 3660, 1095, 375},
    kControls[3],
}};

} // namespace

// A window that cannot be created gives the same empty result as cancelling.
std::vector<std::wstring> Form7::Pick(HWND owner, const std::wstring& label, const std::vector<std::wstring>& items) {
    Form7 form;
    if (!form.CreateModal(owner, {L"RuvexForm7", texts::FileListCaption, 6495, 4155, kPickControls})) {
        return {};
    }
    HWND list = GetDlgItem(form.hwnd(), id::List1);
    win::SetText(GetDlgItem(form.hwnd(), id::Label1), label);
    for (const auto& item : items) {
        // The list box has no sort style, so list index i is items[i].
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    win::ScrollListToWidest(list, items);
    // Only OK takes what is selected; the close box, Esc and a quit take nothing.
    if (form.RunModal(list) != IDOK) {
        return {};
    }
    std::vector<std::wstring> picked;
    for (std::size_t i : form.picked_) {
        picked.push_back(items[i]);
    }
    return picked;
}

bool Form7::Confirm(HWND owner, const std::wstring& label, const std::wstring& list) {
    Form7 form;
    if (!form.CreateModal(owner, {L"RuvexForm7", texts::FileListCaption, 6495, 4155, kControls})) {
        return false;
    }
    HWND text1 = GetDlgItem(form.hwnd(), id::Text1);
    // A limit of zero lifts the edit control's default text limit, so a long file list is shown
    // whole.
    SendMessageW(text1, EM_SETLIMITTEXT, 0, 0);
    win::SetText(GetDlgItem(form.hwnd(), id::Label1), label);
    win::SetText(text1, list);
    // The close box, Esc and a quit end the run with IDCANCEL: only OK confirms.
    return form.RunModal(GetDlgItem(form.hwnd(), id::Command1)) == IDOK;
}

ChangedFilesAnswer Form7::AskChanged(HWND owner, const std::wstring& list) {
    Form7 form;
    if (!form.CreateModal(owner, {L"RuvexForm7", texts::FileListCaption, 6495, 4155, kChangedControls})) {
        return ChangedFilesAnswer::Cancel;
    }
    HWND text1 = GetDlgItem(form.hwnd(), id::Text1);
    SendMessageW(text1, EM_SETLIMITTEXT, 0, 0);
    win::SetText(GetDlgItem(form.hwnd(), id::Label1), texts::ChangedFilesLabel);
    win::SetText(text1, list);
    switch (form.RunModal(GetDlgItem(form.hwnd(), id::Command1))) {
    case IDOK:
        return ChangedFilesAnswer::KeepThem;
    // This is the id OnCommand passed to EndModal.
    case id::Command3:
        return ChangedFilesAnswer::DeleteThem;
    default:
        return ChangedFilesAnswer::Cancel;
    }
}

bool Form7::OnCommand(int controlId, int code, HWND control) {
    // Only a click on Command3 is handled here; everything else goes to ModalWindow.
    if (controlId == id::Command3 && code == BN_CLICKED) {
        EndModal(id::Command3);
        return true;
    }
    return ModalWindow::OnCommand(controlId, code, control);
}

void Form7::OnOK() {
    // Only the Pick layout has List1. The indexes go into picked_ in ascending order, and an
    // LB_GETSEL error (negative) counts as unselected.
    if (HWND list = GetDlgItem(hwnd(), id::List1)) {
        const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            if (SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
                picked_.push_back(static_cast<std::size_t>(i));
            }
        }
    } else {
        // The other layouts clear their text before closing.
        win::SetText(GetDlgItem(hwnd(), id::Text1), L"");
    }
    EndModal(IDOK);
}

} // namespace ruvex::ui
