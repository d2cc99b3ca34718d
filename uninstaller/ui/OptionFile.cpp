/*
 * option.dat is kept as lines: the drive, the editor, one line per check in kChecks order, then
 * the days and the megabytes to keep runs. ReadOptionFile checks each line and returns nothing
 * when the file is unusable, which makes Form2 delete it and write defaults. WriteOptionFile
 * writes the lines in the same order. The drive helpers give the texts and letters a drive list
 * uses.
 */
#include "uninstaller/ui/OptionFile.h"

#include "base/codec.h"
#include "base/text.h"

#include <windows.h>
#include <winnetwk.h>

#include <cwctype>

namespace ruvex {

namespace {

// A check line as a whole number, blanks around it ignored: " 1 " and "1" both read 1.
std::optional<bool> CheckValue(const std::wstring& line) {
    // Only spaces are skipped, not tabs. " 1 " or "2" read true, "-0" reads false, and "", "x" or
    // "1x" give nothing.
    std::size_t i = 0;
    while (i < line.size() && line[i] == L' ') {
        ++i;
    }
    std::size_t start = i;
    if (i < line.size() && (line[i] == L'-' || line[i] == L'+')) {
        ++i;
    }
    std::size_t digits = i;
    while (i < line.size() && std::iswdigit(line[i])) {
        ++i;
    }
    if (i == digits) {
        return std::nullopt;
    }
    long value = std::wcstol(line.substr(start, i - start).c_str(), nullptr, 10);
    while (i < line.size() && line[i] == L' ') {
        ++i;
    }
    if (i != line.size()) {
        return std::nullopt;
    }
    return value != 0;
}

// A number of days or megabytes: digits alone, at most 7 of them; the default otherwise.
unsigned KeepValue(const std::vector<std::wstring>& lines, std::size_t index, unsigned fallback) {
    // "0030" reads 30, while "30 ", "-5" or "12345678" give the fallback. Seven digits always fit
    // in unsigned.
    if (index >= lines.size() || lines[index].empty() || lines[index].size() > 7 ||
        lines[index].find_first_not_of(L"0123456789") != std::wstring::npos) {
        return fallback;
    }
    return static_cast<unsigned>(std::wcstoul(lines[index].c_str(), nullptr, 10));
}

bool DrivePresent(wchar_t letter) {
    wchar_t upper = static_cast<wchar_t>(std::towupper(letter));
    // Bit 0 of the mask is A, so 'd' tests bit 3.
    return upper >= L'A' && upper <= L'Z' && (GetLogicalDrives() & (1u << (upper - L'A'))) != 0;
}

} // namespace

// The drive is kept as it was.
void Options::ResetToDefaults() {
    Options defaults;
    editor = defaults.editor;
    checks = defaults.checks;
    keepDays = defaults.keepDays;
    keepMegabytes = defaults.keepMegabytes;
}

std::wstring OptionFilePath(const std::wstring& dataFolder) {
    return dataFolder + L"\\option.dat";
}

std::optional<Options> ReadOptionFile(const std::wstring& dataFolder) {
    FileLines file = ReadFileLines(OptionFilePath(dataFolder));
    // Ten lines are the drive, the editor and the first eight checks, which must all be present.
    if (!file.result || file.lines.size() < 10) {
        return std::nullopt;
    }
    Options options;
    const auto& lines = file.lines;
    // A drive that is not present now makes the whole file unusable.
    if (lines[0].empty() || !DrivePresent(lines[0][0])) {
        return std::nullopt;
    }
    options.drive = lines[0];
    options.editor = lines[1];
    // Lines 11 on came later (the registry, the kept runs): a file without them, or with something else
    // there, keeps their defaults.
    constexpr std::size_t kFirstLater = 8;
    for (std::size_t c = 0; c < CheckCount && 2 + c < lines.size(); ++c) {
        auto value = CheckValue(lines[2 + c]);
        // A bad line among the first eight checks rejects the file. A bad later check keeps its
        // default.
        if (!value && c < kFirstLater) {
            return std::nullopt;
        }
        options.checks[c] = value.value_or(options.checks[c]);
    }
    options.keepDays = KeepValue(lines, 2 + CheckCount, options.keepDays);
    options.keepMegabytes = KeepValue(lines, 3 + CheckCount, options.keepMegabytes);
    return options;
}

FileResult WriteOptionFile(const std::wstring& dataFolder, const Options& options) {
    std::vector<std::wstring> lines{options.drive, options.editor};
    for (bool on : options.checks) {
        // The blanks around each digit are accepted by CheckValue.
        lines.push_back(on ? L" 1 " : L" 0 ");
    }
    lines.push_back(std::to_wstring(options.keepDays));
    lines.push_back(std::to_wstring(options.keepMegabytes));
    return ReplaceFileLines(OptionFilePath(dataFolder), lines);
}

std::wstring DriveListText(wchar_t letter) {
    // The letter is lower-cased. A fixed drive C with an empty label gives "c: []", and a remote
    // drive adds its connection name in brackets.
    std::wstring text{static_cast<wchar_t>(std::towlower(letter)), L':'};
    std::wstring root = text + L"\\";
    switch (GetDriveTypeW(root.c_str())) {
    case DRIVE_FIXED: {
        wchar_t label[MAX_PATH + 1] = {};
        if (GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) {
            text += std::wstring(L" [") + label + L"]";
        }
        break;
    }
    case DRIVE_REMOTE: {
        wchar_t share[MAX_PATH + 1] = {};
        DWORD size = MAX_PATH + 1;
        if (WNetGetConnectionW(text.c_str(), share, &size) == NO_ERROR) {
            text += std::wstring(L" [") + share + L"]";
        }
        break;
    }
    default:
        break;
    }
    return text;
}

std::wstring PresentDrives() {
    std::wstring letters;
    DWORD mask = GetLogicalDrives();
    // Drives A, C and D give "ACD".
    for (int i = 0; i < 26; ++i) {
        if (mask & (1u << i)) {
            letters += static_cast<wchar_t>(L'A' + i);
        }
    }
    return letters;
}

} // namespace ruvex
