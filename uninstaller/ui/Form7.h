// Form7, the file-list confirmation: the files a command is about to act on, with OK and ｷｬﾝｾﾙ.
#pragma once

#include "base/win/ModalWindow.h"
#include "uninstaller/monitor/RunHost.h"

#include <string>
#include <vector>

namespace ruvex::ui {

class Form7 final : public win::ModalWindow {
public:
    // Shows label and the list (one path per line, each ending with CR LF) modally over owner; true only
    // when the user pressed OK.
    [[nodiscard]] static bool Confirm(HWND owner, const std::wstring& label, const std::wstring& list);
    // Shows label and the items in a list where several can be selected; the selected items when the user
    // pressed OK, nothing otherwise.
    [[nodiscard]] static std::vector<std::wstring> Pick(HWND owner, const std::wstring& label,
                                                        const std::vector<std::wstring>& items);
    // The files an uninstall found changed since they were recorded: 削除する, 残す (the default, Enter) or
    // ｷｬﾝｾﾙ (Esc and the close box: the whole uninstall).
    [[nodiscard]] static ChangedFilesAnswer AskChanged(HWND owner, const std::wstring& list);

private:
    void OnOK() override;
    bool OnCommand(int id, int code, HWND control) override;

    std::vector<std::size_t> picked_; // the indexes selected when OK was pressed
};

} // namespace ruvex::ui
