/*
 * Lays out windows from twips tables at the window's DPI, sizes and centres windows, and makes
 * fonts that can be rebuilt at another DPI. DpiLayout records each created control with a copy of
 * its spec, and each kept font by pointer only, so those fonts must stay alive while the layout is
 * used. On a DPI change, Apply moves the controls to their twips rectangles again and replaces
 * each kept font with one made at the new DPI. It then hands the new font to every child that
 * showed the old one. Small helpers read and set text, enable controls and widen a list box's
 * scroll range.
 */
#include "base/win/Window.h"

#include <algorithm>
#include <utility>

namespace ruvex::win {

int TwipsToPixels(int twips, UINT dpi) noexcept {
    // MulDiv rounds and keeps a 64-bit intermediate: 300 twips at 96 dpi gives 20 pixels, and at
    // 144 dpi gives 30.
    return MulDiv(twips, static_cast<int>(dpi), 1440);
}

UINT DpiOf(HWND hwnd) noexcept {
    // GetDpiForWindow exists from Windows 10 on; look it up so the program still starts on older systems.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Static, so the lookup runs once per process.
    static auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    // A null window or a missing function gives 0, which falls back to the screen's logical DPI,
    // then to 96 if that is 0 too.
    UINT dpi = (getDpi && hwnd) ? getDpi(hwnd) : 0;
    if (dpi == 0) {
        ScopedGetDC screen(nullptr);
        dpi = static_cast<UINT>(GetDeviceCaps(screen.get(), LOGPIXELSX));
    }
    return dpi ? dpi : 96;
}

HWND CreateControl(HWND parent, const ControlSpec& c, HFONT font, UINT dpi) {
    // The control id travels in the HMENU slot, as child windows take it.
    HWND hwnd = CreateWindowExW(
        c.exStyle, c.className, c.caption ? c.caption : L"", WS_CHILD | c.style, TwipsToPixels(c.left, dpi),
        TwipsToPixels(c.top, dpi), TwipsToPixels(c.width, dpi), TwipsToPixels(c.height, dpi), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), GetModuleHandleW(nullptr), nullptr);
    if (hwnd && font) {
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return hwnd;
}

void PlaceControl(HWND control, int left, int top, int width, int height) {
    // The parent's current DPI is read on each call, not the DPI a DpiLayout recorded.
    UINT dpi = DpiOf(GetParent(control));
    MoveWindow(control, TwipsToPixels(left, dpi), TwipsToPixels(top, dpi), TwipsToPixels(width, dpi),
               TwipsToPixels(height, dpi), TRUE);
}

void SetClientSizeTwips(HWND hwnd, int width, int height) {
    UINT dpi = DpiOf(hwnd);
    RECT r{0, 0, TwipsToPixels(width, dpi), TwipsToPixels(height, dpi)};
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    // Grows the client rectangle by the frame, caption and menu bar of this style, so the window
    // size set below yields the asked client area.
    AdjustWindowRectEx(&r, style, GetMenu(hwnd) != nullptr, exStyle);
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CenterOnScreen(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Font::Font(const wchar_t* face, int points, UINT dpi, int weight) : face_(face), points_(points), weight_(weight) {
    LOGFONTW lf{};
    // A negative height asks for the character height, not the cell height: 9 points at 96 dpi
    // gives -12.
    lf.lfHeight = -MulDiv(points, static_cast<int>(dpi), 72);
    lf.lfWeight = weight;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    handle_.reset(CreateFontIndirectW(&lf));
}

void DpiLayout::Reset(UINT dpi) {
    dpi_ = dpi;
    // Forgets the controls and fonts without destroying them; BaseWindow calls this on WM_NCCREATE
    // and WM_NCDESTROY.
    placed_.clear();
    fonts_.clear();
}

void DpiLayout::AddControls(HWND parent, std::span<const ControlSpec> controls, Font& font) {
    Keep(font);
    for (const ControlSpec& c : controls) {
        // The table is copied: some are made on the fly (a page's frame, the version label).
        if (HWND control = CreateControl(parent, c, font.get(), dpi_)) {
            placed_.push_back({control, c});
        }
    }
}

void DpiLayout::Keep(Font& font) {
    // A font shared by several tables is kept once, so Apply rebuilds it once.
    if (std::find(fonts_.begin(), fonts_.end(), &font) == fonts_.end()) {
        fonts_.push_back(&font);
    }
}

// As Windows Terminal's base window does: the new DPI is taken from the message (the window's own DPI
// may not have changed yet when the message is sent), every control of the tables is moved to its twips
// rectangle at that DPI, every kept font is made again and handed to the controls that showed the old
// one, and the window takes the rectangle Windows suggests. The window's WM_SIZE follows from that.
void DpiLayout::Apply(HWND window, UINT dpi, const RECT& suggested) {
    // A zero DPI from the message would shrink every control to nothing, so the layout is left as
    // it is.
    if (dpi == 0) {
        return;
    }
    dpi_ = dpi;
    for (const Placed& p : placed_) {
        if (IsWindow(p.control)) {
            // FALSE: no repaint per control; RedrawWindow below repaints everything at once.
            MoveWindow(p.control, TwipsToPixels(p.spec.left, dpi), TwipsToPixels(p.spec.top, dpi),
                       TwipsToPixels(p.spec.width, dpi), TwipsToPixels(p.spec.height, dpi), FALSE);
        }
    }
    for (Font* font : fonts_) {
        // The old font lives in old until this iteration ends, so its handle stays valid while
        // children are compared with it.
        Font old = std::exchange(*font, font->At(dpi));
        struct Swap {
            HFONT from, to;
        } swap{old.get(), font->get()};
        EnumChildWindows(
            window,
            [](HWND child, LPARAM lp) -> BOOL {
                const auto& s = *reinterpret_cast<const Swap*>(lp);
                // Only children showing the old handle get the new one; controls with any other
                // font are left alone.
                if (reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)) == s.from) {
                    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(s.to), FALSE);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&swap));
    }
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

std::wstring GetText(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    // The count actually copied is used, as the text may change between the two calls; a failure
    // gives an empty string.
    n = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return text;
}

void SetText(HWND hwnd, const std::wstring& text) {
    SetWindowTextW(hwnd, text.c_str());
}

void Enable(HWND hwnd, bool enabled) {
    EnableWindow(hwnd, enabled ? TRUE : FALSE);
}

void ScrollListToWidest(HWND list, const std::vector<std::wstring>& lines) {
    LONG widest = 0;
    {
        ScopedGetDC dc(list);
        // The list's own font is selected so widths are measured as drawn; the scope ends before
        // the message is sent, releasing the DC.
        ScopedSelectObject font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
        for (const auto& line : lines) {
            SIZE size{};
            if (GetTextExtentPoint32W(dc.get(), line.c_str(), static_cast<int>(line.size()), &size)) {
                widest = std::max(widest, size.cx);
            }
        }
    }
    // 8 pixels beyond the widest line, so its end is not flush with the edge.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
}

} // namespace ruvex::win
