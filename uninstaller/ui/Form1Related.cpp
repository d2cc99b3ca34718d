// Form1's commands on the related files of the selected software: add (Command9), release (Command10) and
// delete (Command13), each showing the files in Form7 before anything changes.
#include "uninstaller/ui/Form1.h"

#include "resources/RuvexTexts.h"
#include "uninstaller/manage/related.h"
#include "uninstaller/monitor/database.h"
#include "uninstaller/monitor/tidy.h"
#include "uninstaller/ui/Form6.h"
#include "uninstaller/ui/Form7.h"
#include "uninstaller/ui/MessagePump.h"

namespace ruvex::ui {

// Command9 adds files to the selected software's record. Form6 does the choosing, and the lines it
// adds are then tidied and written before the lists are shown again.
void Form1::Command9_Click() {
    if (List1.ListIndex() < 0) {
        return;
    }
    const std::wstring drive = form2_.Settings().drive;
    // The drive is the first character of the settings' drive text, or C when that text is empty.
    // The lambda reads quitting_ each time it is called, so the chooser sees a quit that starts
    // while it is open.
    Form6::Choose(hwnd(), List1.SelectedText(), drive.empty() ? L'C' : drive[0], [this] { return quitting_; });
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The added lines stand right after their header until this tidy sorts the record.
    ReportWrite(Seiri(DataFolder, *this), DatabasePath(DataFolder));
    SoftHyouji();
}

void Form1::Command10_Click() {
    if (List1.ListIndex() < 0) {
        return;
    }
    SetCursorWait(true);
    const std::wstring name = List1.SelectedText();
    // The bar's maximum is one more than the file count, and its position is set to i + 2 on every
    // 20th file. With 45 files the maximum is 46 and the positions are 2, 22 and 42.
    CProgBar32::SetMax(static_cast<double>(List2.Count() + 1));
    form10_.WaitProgressBar().SetProgBarPos(0);
    form10_.Show(form10_.Label());
    PaintPending();
    std::vector<std::wstring> kept;
    std::wstring list;
    std::size_t count = 0;
    const std::vector<std::size_t> selected = List2.SelectedIndexes();
    // List2 is walked once beside the selected indexes, which must come in ascending order. A
    // selected file goes into the Form7 text and the count; every other file goes into kept.
    for (std::size_t i = 0, next = 0; i < List2.Count(); ++i) {
        if (i % 20 == 0) {
            form10_.WaitProgressBar().SetProgBarPos(static_cast<double>(i + 2));
        }
        if (next < selected.size() && selected[next] == i) {
            ++next;
            ++count;
            list += List2.Item(i) + L"\r\n";
        } else {
            kept.push_back(List2.Item(i));
        }
    }
    SetCursorWait(false);
    form10_.PMax();
    form10_.Unload();
    // Cancelling refreshes the lists and changes nothing.
    if (!Form7::Confirm(hwnd(), texts::AboveFilesPrefix + name + texts::ReleaseFilesSuffix, list)) {
        SoftHyouji();
        return;
    }
    SetCursorWait(true);
    form10_.Show(form10_.Label());
    PaintPending();
    // Only the unselected files are passed, not the released ones.
    FileResult released = ReleaseRelatedFiles(DataFolder, name, kept);
    form10_.PMax();
    form10_.Unload();
    SetCursorWait(false);
    // The count message appears only when the record was written.
    if (ReportWrite(released, DatabasePath(DataFolder))) {
        Message(name + texts::ReleasedFilesMiddle + std::to_wstring(count) + texts::ReleasedFilesSuffix,
                texts::BoxTitle, MessageKind::Information);
    }
    SoftHyouji();
}

// Command13 deletes the selected files from disk. The files go to the call as a vector and to
// Form7 as CR LF lines.
void Form1::Command13_Click() {
    SetCursorWait(true);
    std::vector<std::wstring> files;
    std::wstring list;
    for (std::size_t i : List2.SelectedIndexes()) {
        files.push_back(List2.Item(i));
        list += List2.Item(i) + L"\r\n";
    }
    SetCursorWait(false);
    if (!Form7::Confirm(hwnd(), texts::DeleteFilesLabel, list)) {
        SoftHyouji();
        return;
    }
    // Check11 picks the warning text and whether the deleted files are handed over to be kept.
    const bool keep = form2_.IsChecked(Check::Check11);
    // Any answer but OK, including the default Cancel, returns without refreshing the lists.
    if (Ask(keep ? texts::KeptNotice : texts::CannotUndo, texts::BoxTitle, QuestionKind::OkCancelDefaultCancel) !=
        Answer::Ok) {
        return;
    }
    SetCursorWait(true);
    // kept is always built, but it is passed only when Check11 is on; otherwise nullptr goes.
    const KeepDeleted kept{List1.SelectedText(), fingerprintLines_};
    DeleteOutcome outcome = DeleteRecordedFiles(DataFolder, files, keep ? &kept : nullptr);
    SetCursorWait(false);
    // When writing fails, the message and the missing-file check are skipped.
    if (!ReportWrite(outcome.database, DatabasePath(DataFolder))) {
        SoftHyouji();
        return;
    }
    Message(DeletedMessage(outcome), texts::BoxTitle, MessageKind::Information);
    // The deleted files' lines leave every record through the missing-file check; folders stay.
    ReportKilled();
    SoftHyouji();
}

} // namespace ruvex::ui
