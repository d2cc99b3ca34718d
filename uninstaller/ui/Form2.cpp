/*
 * Form2 is the options dialog, which keeps its settings in option.dat. Load reads that file into
 * read_, or writes defaults when the file is unusable. Until the window exists, Settings and
 * IsChecked answer from read_. CreateWindowNow builds the controls from kControls and applies
 * read_, and from then on the controls are the settings. ShowModal snapshots them into backup_ for
 * ｷｬﾝｾﾙ, and both OK and ｷｬﾝｾﾙ end in OnOK, which writes option.dat and calls Closed. The close
 * box destroys the window and clears loaded_, so the next use reads the file again.
 */
#include "uninstaller/ui/Form2.h"

#include "resources/RuvexTexts.h"
#include "uninstaller/ui/ControlIds.h"
#include "uninstaller/ui/DriveList.h"
#include "uninstaller/ui/Form5.h"
#include "uninstaller/ui/Form9.h"
#include "uninstaller/monitor/exclusion.h"
#include "base/safefile.h"
#include "uninstaller/ui/Globals.h"

#include <commctrl.h>

#include <array>
#include <cwctype>

namespace ruvex::ui {

namespace {

namespace id = ids::form2;

// The check boxes, top to bottom, in the order of the option file's lines 3 to 11.
constexpr std::array<int, CheckCount> kChecks{id::Check1, id::Check2, id::Check5, id::Check6,  id::Check8,
                                              id::Check3, id::Check4, id::Check9, id::Check10, id::Check11};

constexpr DWORD kCheckStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

const std::array<win::ControlSpec, 24> kControls{{
    {WC_STATICW, id::Label2, texts::OptionDriveLabel, WS_VISIBLE | SS_NOPREFIX | SS_NOTIFY, 120, 120, 3255, 195},
    // The user's rules of what a record leaves out, opened in the chosen editor.
    {WC_BUTTONW, id::Command5, texts::OptionRules, kButtonStyle, 3480, 60, 1215, 270},
    {WC_COMBOBOXW, id::Drive2, L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 120, 360, 4575, 2400},
    {WC_STATICW, id::Label1, texts::OptionEditorLabel, WS_VISIBLE | SS_NOPREFIX | SS_NOTIFY, 120, 720, 4575, 195},
    {WC_EDITW, id::Text1, L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 120, 960, 3855, 285},
    {WC_BUTTONW, id::Command3, texts::OptionSearch, kButtonStyle, 4080, 960, 615, 255},
    // Check boxes at left 120 and tops 120 to 3000 of the frame's area.
    {WC_BUTTONW, id::Check1, texts::CheckSearchAllFolders, kCheckStyle, 240, 1440, 4335, 255},
    {WC_BUTTONW, id::Check2, texts::CheckMaximiseWhenReady, kCheckStyle, 240, 1800, 4335, 255},
    {WC_BUTTONW, id::Check5, texts::CheckMinimiseWhenReady, kCheckStyle, 240, 2160, 4335, 255},
    {WC_BUTTONW, id::Check6, texts::CheckSafety, kCheckStyle, 240, 2520, 4335, 255},
    {WC_BUTTONW, id::Check8, texts::CheckMinimiseDuringRun, kCheckStyle, 240, 2880, 4335, 255},
    {WC_BUTTONW, id::Check3, texts::CheckNoProgress, kCheckStyle, 240, 3240, 4335, 255},
    {WC_BUTTONW, id::Check4, texts::CheckNoStartupCheck, kCheckStyle, 240, 3600, 4335, 255},
    {WC_BUTTONW, id::Check9, texts::CheckNoToolTips, kCheckStyle, 240, 3960, 4335, 255},
    {WC_BUTTONW, id::Check10, texts::CheckRecordRegistry, kCheckStyle, 240, 4320, 4335, 255},
    {WC_BUTTONW, id::Check11, texts::CheckKeepDeleted, kCheckStyle, 240, 4680, 4335, 255},
    // The frame comes after its check boxes, so that it does not paint over them.
    {WC_BUTTONW, id::Frame, L"", WS_VISIBLE | BS_GROUPBOX, 120, 1320, 4575, 3855},
    {WC_STATICW, id::KeepDaysLabel, texts::KeepDaysLabel, WS_VISIBLE | SS_NOPREFIX, 240, 5310, 2775, 255},
    {WC_EDITW, id::KeepDays, L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, 3120, 5280, 1095,
     285},
    {WC_STATICW, id::KeepSizeLabel, texts::KeepSizeLabel, WS_VISIBLE | SS_NOPREFIX, 240, 5670, 2775, 255},
    {WC_EDITW, id::KeepSize, L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, 3120, 5640, 1095,
     285},
    {WC_BUTTONW, id::Command2, texts::OptionDefaults, kButtonStyle, 120, 6060, 1215, 375},
    {WC_BUTTONW, id::Command1, texts::OptionOk, kButtonStyle | BS_DEFPUSHBUTTON, 2160, 6060, 1215, 375},
    {WC_BUTTONW, id::Command4, texts::OptionCancel, kButtonStyle, 3480, 6060, 1215, 375},
}};

// The initial drive of a drive list: the current drive.
wchar_t CurrentDrive() {
    // When the call writes nothing, the buffer stays zeroed and the drive falls back to C.
    // Otherwise the first character is upper-cased, so "d:\work" gives D.
    wchar_t folder[MAX_PATH + 1] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder[0] ? static_cast<wchar_t>(std::towupper(folder[0])) : L'C';
}

} // namespace

// loaded_ is set before anything else, and every path returns true. When the read succeeds,
// ReadOptionFile has already checked that the drive line is non-empty.
bool Form2::Load(HWND owner) {
    owner_ = owner;
    loaded_ = true;
    std::optional<Options> read = ReadOptionFile(DataFolder);
    if (read) {
        d2_ = static_cast<wchar_t>(std::towupper(read->drive[0]));
        read_ = *read;
    } else {
        // Missing, short or unusable: the defaults, written at once.
        DeleteFileW(OptionFilePath(DataFolder).c_str());
        d2_ = CurrentDrive();
        read_ = Options{};
    }
    // The drive as the list would show it selected.
    read_.drive = DriveShownSelected(read_.drive.empty() ? d2_ : read_.drive[0]);
    // Only a failed read writes the file, and a failure to write is ignored.
    if (!read) {
        (void)WriteOptionFile(DataFolder, read_);
    }
    EditorPath = read_.editor;
    return true;
}

// This runs only while there is no window. The drive list must be filled before Apply, because
// Apply selects the drive in it. The enabled state recorded by EnableDriveAndMode while there was
// no window is applied here.
bool Form2::CreateWindowNow() {
    if (!CreateModal(owner_, {L"RuvexForm2", texts::OptionCaption, 4815, 6555, kControls})) {
        return false;
    }
    smallFont_ = win::Font(win::kUiFace, 8, Dpi());
    KeepScaled(smallFont_);
    // Only the search button gets the 8-point font.
    SendMessageW(GetDlgItem(hwnd(), id::Command3), WM_SETFONT, reinterpret_cast<WPARAM>(smallFont_.get()), FALSE);
    FillDriveList(GetDlgItem(hwnd(), id::Drive2));
    tips_.Create(hwnd());
    Apply(read_);
    win::Enable(GetDlgItem(hwnd(), id::Drive2), driveAndModeEnabled_);
    win::Enable(GetDlgItem(hwnd(), id::Check1), driveAndModeEnabled_);
    SetToolTips(read_.Get(Check::Check9));
    return true;
}

// The checks are set in kChecks order, and SetCheck lets a later check clear an earlier one. With
// both Check2 and Check5 on in options, Check2 is set and then cleared when Check5 is set.
void Form2::Apply(const Options& options) {
    SelectDrive(options.drive.empty() ? d2_ : options.drive[0]);
    win::SetText(GetDlgItem(hwnd(), id::Text1), options.editor);
    for (std::size_t c = 0; c < CheckCount; ++c) {
        SetCheck(kChecks[c], options.checks[c]);
    }
    win::SetText(GetDlgItem(hwnd(), id::KeepDays), std::to_wstring(options.keepDays));
    win::SetText(GetDlgItem(hwnd(), id::KeepSize), std::to_wstring(options.keepMegabytes));
}

void Form2::SelectDrive(wchar_t letter) {
    SelectDriveInList(GetDlgItem(hwnd(), id::Drive2), letter);
}

// d2_ is passed to SelectedDriveInList as its fallback.
wchar_t Form2::SelectedDrive() const {
    return SelectedDriveInList(GetDlgItem(hwnd(), id::Drive2), d2_);
}

// Calling this may read option.dat, and without a window it returns read_ unchanged.
Options Form2::Settings() {
    if (!Loaded()) {
        Load(owner_);
    }
    if (!hwnd()) {
        return read_;
    }
    Options o;
    o.drive = win::GetText(GetDlgItem(hwnd(), id::Drive2));
    o.editor = win::GetText(GetDlgItem(hwnd(), id::Text1));
    for (std::size_t c = 0; c < CheckCount; ++c) {
        o.checks[c] = SendMessageW(GetDlgItem(hwnd(), kChecks[c]), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // An empty or overlong box keeps what was there.
    auto number = [&](int control, unsigned fallback) {
        const std::wstring text = win::GetText(GetDlgItem(hwnd(), control));
        return text.empty() || text.size() > 7 ? fallback
                                               : static_cast<unsigned>(std::wcstoul(text.c_str(), nullptr, 10));
    };
    o.keepDays = number(id::KeepDays, read_.keepDays);
    o.keepMegabytes = number(id::KeepSize, read_.keepMegabytes);
    return o;
}

// Each call goes through Settings, so it may load the file and reads the live controls once the
// window exists.
bool Form2::IsChecked(Check c) {
    return Settings().Get(c);
}

// The flag is stored even without a window, so that CreateWindowNow can apply it later.
void Form2::EnableDriveAndMode(bool enabled) {
    if (!Loaded()) {
        Load(owner_);
    }
    driveAndModeEnabled_ = enabled;
    if (!hwnd()) {
        return;
    }
    win::Enable(GetDlgItem(hwnd(), id::Drive2), enabled);
    win::Enable(GetDlgItem(hwnd(), id::Check1), enabled);
}

void Form2::SetCheck(int control, bool on) {
    SendMessageW(GetDlgItem(hwnd(), control), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    // Maximise and minimise at the end of a preparation exclude each other.
    if (on && (control == id::Check2 || control == id::Check5)) {
        int other = control == id::Check2 ? id::Check5 : id::Check2;
        SendMessageW(GetDlgItem(hwnd(), other), BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Form2::Capture() {
    backup_ = Settings();
}

// A new snapshot is taken at each showing, so ｷｬﾝｾﾙ restores the values the dialog opened with.
void Form2::ShowModal() {
    if ((!Loaded() && !Load(owner_)) || (!hwnd() && !CreateWindowNow())) {
        return;
    }
    Capture();
    RunModal(GetDlgItem(hwnd(), id::Command1));
}

// A failed write shows the path and error but still closes the dialog. EditorPath is updated
// either way.
void Form2::OnOK() {
    FileResult written = WriteOptionFile(DataFolder, Settings());
    if (!written) {
        std::wstring text = OptionFilePath(DataFolder) + L"\r\n" + ErrorText(written.error);
        MessageBoxW(hwnd(), text.c_str(), texts::BoxTitle, MB_OK | MB_ICONWARNING);
    }
    EditorPath = win::GetText(GetDlgItem(hwnd(), id::Text1));
    EndModal(IDOK);
    // The owner is repainted before Closed runs.
    if (owner_) {
        UpdateWindow(owner_);
    }
    if (Closed) {
        Closed();
    }
}

// ResetToDefaults leaves the drive alone. The defaults reach only the controls and the tool tips;
// nothing is written until OK.
void Form2::Command2_Click() {
    Options o = Settings();
    o.ResetToDefaults();
    Apply(o);
    SetToolTips(o.Get(Check::Check9));
}

void Form2::Command5_Click() {
    const std::wstring path = RuleFilePath(DataFolder);
    // A missing rules file is first created with its four header lines.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        (void)ReplaceFileLines(
            path, {texts::RuleFileHeader1, texts::RuleFileHeader2, texts::RuleFileHeader3, texts::RuleFileHeader4});
    }
    const std::wstring editor = win::GetText(GetDlgItem(hwnd(), id::Text1));
    // The path is quoted so that spaces survive. An empty editor box uses notepad.
    if (!StartEditor(editor.empty() ? std::wstring(L"notepad") : editor, L"\"" + path + L"\"")) {
        MessageBoxW(hwnd(), texts::EditorNotStarted, texts::AppTitle, MB_OK | MB_ICONWARNING);
    }
}

void Form2::Command3_Click() {
    std::wstring chosen;
    // Form5 starts at the drive shown in the list, and the box changes only when a choice was
    // made.
    if (Form5::Choose(hwnd(), SelectedDrive(), chosen)) {
        win::SetText(GetDlgItem(hwnd(), id::Text1), chosen);
    }
}

// ｷｬﾝｾﾙ puts the opening values back and then closes as OK does: option.dat is written again.
void Form2::OnCancel() {
    // d2_ follows the restored drive, so later fallbacks in SelectedDrive and Drive2_Change use
    // it.
    d2_ = backup_.drive.empty() ? d2_ : static_cast<wchar_t>(std::towupper(backup_.drive[0]));
    Apply(backup_);
    SetToolTips(backup_.Get(Check::Check9));
    OnOK();
}

// The close box unloads the dialog without writing (the one difference from ｷｬﾝｾﾙ); the next use
// loads it again from option.dat.
void Form2::OnClose() {
    // Closed is not called, and clearing loaded_ makes the next Settings, IsChecked or ShowModal
    // reload from option.dat, dropping unsaved edits.
    EndModal(IDCANCEL);
    DestroyWindow(hwnd());
    loaded_ = false;
}

void Form2::Drive2_Change() {
    wchar_t letter = SelectedDrive();
    // A drive that is not ready is replaced by d2_. A ready drive does not update d2_.
    if (!DriveReady(hwnd(), letter)) {
        SelectDrive(d2_);
    }
}

void Form2::SetToolTips(bool off) {
    // Without a callback this does nothing.
    if (ToolTipsChanged) {
        ToolTipsChanged(off);
    }
}

bool Form2::OnCommand(int control, int code, HWND) {
    switch (control) {
    case id::Command2:
        Command2_Click();
        return true;
    case id::Command3:
        Command3_Click();
        return true;
    case id::Command5:
        Command5_Click();
        return true;
    case id::Drive2:
        if (code == CBN_SELCHANGE) {
            Drive2_Change();
        }
        return true;
    // Re-running SetCheck with the box's new state lets a click on one of the pair clear the
    // other.
    case id::Check2:
    case id::Check5:
        if (code == BN_CLICKED) {
            SetCheck(control, SendMessageW(GetDlgItem(hwnd(), control), BM_GETCHECK, 0, 0) == BST_CHECKED);
        }
        return true;
    case id::Check9:
        if (code == BN_CLICKED) {
            SetToolTips(SendMessageW(GetDlgItem(hwnd(), id::Check9), BM_GETCHECK, 0, 0) == BST_CHECKED);
        }
        return true;
    default:
        // Any other control returns false.
        return false;
    }
}

} // namespace ruvex::ui
