/*
 * Tests option.dat and the text viewer's reader. WriteOptionFile and ReadOptionFile round-trip a
 * drive, an editor, check values and two keep limits. ReadOptionFile accepts loosely spaced or
 * partly missing values, yet refuses files that are too short, hold a non-number check value or
 * name a drive that is not present. ReadViewerText shows at most 400 lines and reports its
 * progress to the host. The Write helper puts exact bytes at OptionFilePath, so tests can control
 * line ends and encodings.
 */
#include "uninstaller/ui/OptionFile.h"
#include "uninstaller/ui/ViewerText.h"

#include "ScriptedHost.h"
#include "base/codec.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace ruvex;
using testsupport::ScriptedHost;
using testsupport::TempFolder;

namespace {
void Write(const TempFolder& dir, const std::string& bytes) {
    ASSERT_TRUE(ReplaceFileContents(OptionFilePath(dir.path()), bytes));
}
// Bit 0 of GetLogicalDrives is A, so Q is bit 16; the first letter from Q to Y whose bit is clear
// is returned, and Y if all are present.
std::wstring AbsentLetter() {
    DWORD drives = GetLogicalDrives();
    for (wchar_t c = L'Q'; c <= L'Y'; ++c) {
        if (!(drives & (1u << (c - L'A')))) {
            return std::wstring(1, c);
        }
    }
    return L"Y";
}
} // namespace

TEST(OptionFile, WritesFourteenLinesWithBlanksAroundEachCheckValue) {
    TempFolder dir;
    Options o;
    o.drive = L"c: [ﾃﾞｨｽｸ]";
    ASSERT_TRUE(WriteOptionFile(dir.path(), o));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(OptionFilePath(dir.path()), bytes));
    // Fourteen lines: the drive in ANSI, the editor, ten check values each padded as " 0 ", then
    // 30 days and 2048 megabytes.
    EXPECT_EQ(
        bytes,
        WideToAnsi(L"c: [ﾃﾞｨｽｸ]") +
            "\r\nNOTEPAD\r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n30\r\n2048\r\n");
    auto read = ReadOptionFile(dir.path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->drive, o.drive);
    EXPECT_EQ(read->checks, o.checks);
}

TEST(OptionFile, ReadsLenientlyButRefusesShortOrBrokenFiles) {
    TempFolder dir;
    // Ten lines with no final CRLF and values spaced in several ways; the values left out take
    // their defaults.
    Write(dir, "C:\r\nC:\\Tools\\ed.exe\r\n1\r\n0\r\n 1 \r\n0 \r\n  0\r\n1\r\n1\r\n1");
    auto o = ReadOptionFile(dir.path());
    ASSERT_TRUE(o);
    EXPECT_EQ(o->editor, L"C:\\Tools\\ed.exe");
    EXPECT_TRUE(o->Get(Check::Check1));
    EXPECT_FALSE(o->Get(Check::Check2));
    EXPECT_TRUE(o->Get(Check::Check5));
    EXPECT_TRUE(o->Get(Check::Check9));
    EXPECT_TRUE(o->Get(Check::Check10)); // a file of ten lines: the registry is recorded
    EXPECT_TRUE(o->Get(Check::Check11)); // and deleted files are kept, 30 days, 2 GB
    EXPECT_EQ(o->keepDays, 30u);
    EXPECT_EQ(o->keepMegabytes, 2048u);
    // "-5" is no count of megabytes, so only that value falls back to 2048 while keepDays reads 7.
    Write(dir, "c:\r\nNOTEPAD\r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n7\r\n-5\r\n");
    o = ReadOptionFile(dir.path());
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->Get(Check::Check11));
    EXPECT_EQ(o->keepDays, 7u);
    EXPECT_EQ(o->keepMegabytes, 2048u); // not a number of megabytes: the default

    // Refused: too few lines, a check that is not a number, a drive letter that is not present, no
    // file at all.
    Write(dir, "c:\r\nNOTEPAD\r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n"); // nine lines
    EXPECT_FALSE(ReadOptionFile(dir.path()));
    Write(dir, "c:\r\nNOTEPAD\r\n 0 \r\n yes \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_FALSE(ReadOptionFile(dir.path()));
    Write(dir, WideToAnsi(AbsentLetter()) +
                   ": [gone]\r\nNOTEPAD\r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_FALSE(ReadOptionFile(dir.path()));
    EXPECT_FALSE(ReadOptionFile(dir / L"none"));
}

TEST(OptionFile, DefaultsKeepTheDrive) {
    Options o;
    o.drive = L"d:";
    o.editor = L"vi";
    o.checks.fill(true);
    o.ResetToDefaults();
    EXPECT_EQ(o.drive, L"d:");
    EXPECT_EQ(o.editor, L"NOTEPAD");
    EXPECT_EQ(o.checks, Options{}.checks);
    // The drive list text gives the letter in lower case followed by a colon.
    EXPECT_EQ(DriveListText(L'C').substr(0, 2), L"c:");
    EXPECT_NE(PresentDrives().find(L'C'), std::wstring::npos);
}

TEST(ViewerText, ShowsUpTo400LinesAndMarksAnEarlyEnd) {
    TempFolder dir;
    ASSERT_TRUE(ReplaceFileContents(dir / L"three.txt", "one\r\n" + WideToAnsi(L"二") + "\r\nthree"));
    ScriptedHost host;
    // The lines come back joined by CRLF, and [END] marks that the file ended before the 400-line
    // limit.
    EXPECT_EQ(ReadViewerText(dir / L"three.txt", host), L"one\r\n二\r\nthree\r\n[END]");

    std::string big;
    for (int i = 1; i <= 1000; ++i) {
        big += "line " + std::to_string(i) + "\r\n";
    }
    ASSERT_TRUE(ReplaceFileContents(dir / L"big.txt", big));
    ScriptedHost bigHost;
    std::wstring text = ReadViewerText(dir / L"big.txt", bigHost);
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 400);
    EXPECT_EQ(text.find(L"[END]"), std::wstring::npos);
    EXPECT_EQ(text.substr(text.size() - 10), L"line 400\r\n");
    // Twenty position reports, the first at 20, fit one report every 20 lines up to the maximum of
    // 400.
    EXPECT_EQ(bigHost.maxima, std::vector<double>{400});
    ASSERT_EQ(bigHost.positions.size(), 20u);
    EXPECT_EQ(bigHost.positions[0].pos, 20);

    std::string exact;
    for (int i = 1; i <= 400; ++i) {
        exact += "x\r\n";
    }
    ASSERT_TRUE(ReplaceFileContents(dir / L"400.txt", exact));
    // A file of exactly 400 lines fills the limit, so no [END] is added.
    EXPECT_EQ(ReadViewerText(dir / L"400.txt", host).find(L"[END]"), std::wstring::npos);
    // A missing file reads as an empty file that ended early.
    EXPECT_EQ(ReadViewerText(dir / L"missing.txt", host), L"[END]");
}

// Every broken shape of option.dat reads as no settings (the dialog then writes the defaults), or as settings
// that are sound as they stand; none crashes the reader.
TEST(OptionFile, BrokenShapesReadAsNoSettingsOrSoundOnes) {
    // Eight check lines, a 1 then seven 0s; substr(3) drops the leading "1\r\n" so a case can
    // supply its own first check line.
    const std::string checks = "1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    const std::wstring utf16 = L"\xFEFF"
                               L"c:\r\nNOTEPAD\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    const struct {
        const char* shape;
        std::string bytes;
        bool accepted;
        // editorLength is 7 wherever the editor line is NOTEPAD.
        std::size_t editorLength;
    } cases[] = {
        {"empty", "", false, 0},
        {"ten empty lines", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n", false, 0},
        {"LF line ends", "c:\nNOTEPAD\n1\n0\n0\n0\n0\n0\n0\n0\n", false, 0},
        {"UTF-16 with its byte-order mark",
         std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * sizeof(wchar_t)), false, 0},
        {"UTF-8 with its byte-order mark",
         "\xEF\xBB\xBF"
         "c:\r\nNOTEPAD\r\n" +
             checks,
         false, 0},
        {"a NUL in a check line", "c:\r\nNOTEPAD\r\n" + std::string(" 1\0 \r\n", 6) + checks.substr(3), false, 0},
        {"a drive that is no letter", "1:\r\nNOTEPAD\r\n" + checks, false, 0},
        {"a check value past every integer", "c:\r\nNOTEPAD\r\n99999999999999999999999\r\n" + checks.substr(3), true,
         7},
        {"lone CR line ends", "c:\rNOTEPAD\r1\r0\r0\r0\r0\r0\r0\r0", true, 7},
        {"an editor line of 100,000 characters", "c:\r\n" + std::string(100000, 'e') + "\r\n" + checks, true, 100000},
        {"lines beyond the tenth", "c:\r\nNOTEPAD\r\n" + checks + std::string("junk\r\n\0\0\r\n", 10), true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        TempFolder dir;
        Write(dir, c.bytes);
        auto read = ReadOptionFile(dir.path());
        ASSERT_EQ(read.has_value(), c.accepted);
        if (read) {
            EXPECT_EQ(read->drive.substr(0, 2), L"c:");
            EXPECT_EQ(read->editor.size(), c.editorLength);
            // Even the first check that overflows every integer reads as set.
            EXPECT_TRUE(read->Get(Check::Check1));
            EXPECT_FALSE(read->Get(Check::Check2));
        }
    }
}
