/*
 * Tests the fingerprint lines (*F:size:time:path) that records keep for their files. It covers the
 * line format round trip and how ChangedSinceRecorded compares files on disk with their prints. It
 * also checks that the record commands carry prints along and drop them together with their files.
 */
#include "uninstaller/monitor/fingerprint.h"

#include "ScriptedHost.h"
#include "base/safefile.h"
#include "support/TempFolder.h"
#include "uninstaller/manage/backup.h"
#include "uninstaller/manage/records.h"
#include "uninstaller/manage/related.h"
#include "uninstaller/monitor/database.h"
#include "uninstaller/monitor/tidy.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ruvex;
using testsupport::ScriptedHost;
using testsupport::TempFolder;

namespace {

using Lines = std::vector<std::wstring>;

// Sets only the last-write time, splitting the 64-bit tick count into the FILETIME's low and high
// halves; the creation and access times stay as they are.
void SetWritten(const std::wstring& path, std::uint64_t ticks) {
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

bool Has(const Lines& lines, const std::wstring& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST(FingerprintLine, ReadsBackWhatItWritesAndRefusesWhatItDidNot) {
    // The path keeps its own colons because only the first two fields after *F: are split off.
    const std::wstring line = FingerprintLine(L"C:\\A b\\x:y.txt", {123, 133456789012345678ull});
    EXPECT_EQ(line, L"*F:123:133456789012345678:C:\\A b\\x:y.txt");
    auto entry = ParseFingerprintLine(line);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->path, L"C:\\A b\\x:y.txt");
    EXPECT_EQ(entry->print, (Fingerprint{123, 133456789012345678ull}));
    // Rejected in turn: no fields, an empty path, a missing field, a negative size, a non-numeric
    // time, a size beyond 64 bits, a registry line and a plain path.
    for (const wchar_t* bad : {L"*F:", L"*F:1:2:", L"*F:1:C:\\x", L"*F:-1:2:C:\\x", L"*F:1:x:C:\\x",
                               L"*F:99999999999999999999:2:C:\\x", L"*K:HKEY_CURRENT_USER\\x", L"C:\\x"}) {
        EXPECT_FALSE(ParseFingerprintLine(bad)) << bad;
    }
    // IsFingerprintLine looks only at the prefix, so a line that fails to parse still counts as a
    // fingerprint line.
    EXPECT_TRUE(IsFingerprintLine(L"*F:bad"));
    EXPECT_FALSE(IsRegistryLine(L"*F:1:2:C:\\x"));
    EXPECT_TRUE(IsRegistryLine(L"*K:HKEY_CURRENT_USER\\x"));
}

TEST(FingerprintCompare, OnlyAnExistingFileThatMatchesNoneOfItsPrintsIsChanged) {
    TempFolder dir{L"fp"};
    const std::wstring same = dir / L"same.txt", grown = dir / L"grown.txt", touched = dir / L"touched.txt",
                       twice = dir / L"twice.txt", unprinted = dir / L"unprinted.txt", gone = dir / L"gone.txt";
    for (const auto& file : {same, grown, touched, twice, unprinted, gone}) {
        ASSERT_TRUE(ReplaceFileContents(file, "abc"));
        SetWritten(file, 130000000000000000ull);
    }
    // All six files have 3 bytes and the same write time when their prints are taken; unprinted
    // gets no print.
    Lines prints = FingerprintLines({same, grown, touched, twice, gone});
    ASSERT_EQ(prints.size(), 5u);
    // twice gets a second print that matches nothing; its first print still matches, so twice
    // counts as unchanged.
    prints.push_back(FingerprintLine(twice, {7, 1}));
    // The print of "same" under another spelling of its path still counts.
    std::wstring upper = prints[0];
    // The uppercased line differs only in the case of its path, yet same is still found.
    std::transform(upper.begin(), upper.end(), upper.begin(), ::towupper);
    prints[0] = upper;
    // grown keeps its time but changes size, touched keeps its size but moves one tick, and gone
    // disappears; only grown and touched count as changed, in input order.
    ASSERT_TRUE(ReplaceFileContents(grown, "abcd"));
    SetWritten(grown, 130000000000000000ull);
    SetWritten(touched, 130000000000000001ull);
    DeleteFileW(gone.c_str());
    EXPECT_EQ(ChangedSinceRecorded({same, grown, touched, twice, unprinted, gone}, prints), (Lines{grown, touched}));
    EXPECT_TRUE(ChangedSinceRecorded({same, grown, touched}, {}).empty()); // a record written before prints
}

// Every command that carries a record's lines carries its prints; none lists one as a file.
TEST(FingerprintRecord, CarriedThroughEveryRecordCommandAndDroppedWithItsFile) {
    TempFolder dir{L"fprec"};
    ScriptedHost host;
    const std::wstring data = dir.path();
    const std::wstring a = dir / L"a.txt", b = dir / L"b.txt", c = dir / L"c.txt";
    for (const auto& file : {a, b, c}) {
        ASSERT_TRUE(ReplaceFileContents(file, "x"));
    }
    const Lines prints = FingerprintLines({a, b});
    // Soft gets two files, one win.ini line, no registry lines and the prints of both files.
    ASSERT_TRUE(AppendRecord(data, L"Soft", {a, b}, {L"[Soft]"}, {}, prints));
    ASSERT_TRUE(AppendRecord(data, L"Old", {c}, {})); // a record of before
    SoftwareRecord record = ReadRecord(data, L"Soft");
    EXPECT_EQ(record.files, (Lines{a, b}));
    EXPECT_EQ(record.fingerprints, prints);
    EXPECT_TRUE(record.registry.empty());
    EXPECT_TRUE(ReadRecord(data, L"Old").fingerprints.empty());

    // Renaming, Seiri, Killed, a backup, an overwrite of the whole database and the restore must
    // all keep the prints.
    ASSERT_TRUE(RenameSoftware(data, L"Soft", L"Soft2"));
    ASSERT_TRUE(Seiri(data, host));
    ASSERT_TRUE(Killed(data, host));
    ASSERT_TRUE(TakeBackup(data));
    ASSERT_TRUE(WriteAllLines(data, {L"[Other]"}));
    ASSERT_TRUE(RestoreBackup(data));
    EXPECT_EQ(ReadRecord(data, L"Soft2").fingerprints, prints);
    EXPECT_EQ(ReadRecord(data, L"Old").files, (Lines{c}));

    // The missing-file check drops a print with its file; releasing a file releases its print.
    DeleteFileW(a.c_str());
    ASSERT_TRUE(Killed(data, host));
    EXPECT_EQ(ReadRecord(data, L"Soft2").fingerprints, (Lines{prints[1]}));
    // With an empty list, every file leaves the record and its print with it, while the win.ini
    // line stays.
    ASSERT_TRUE(ReleaseRelatedFiles(data, L"Soft2", {}));
    record = ReadRecord(data, L"Soft2");
    EXPECT_TRUE(record.files.empty());
    EXPECT_TRUE(record.fingerprints.empty());
    EXPECT_EQ(record.winIni, (Lines{L"[Soft]"}));

    // Adding a file adds its print as it is now.
    ASSERT_TRUE(AddRelatedFiles(data, L"Soft2", {c}));
    record = ReadRecord(data, L"Soft2");
    EXPECT_EQ(record.files, (Lines{c}));
    EXPECT_EQ(record.fingerprints, FingerprintLines({c}));
    // Only Soft2 gains the print; Old, which also lists c, gains none.
    EXPECT_FALSE(Has(ReadRecord(data, L"Old").fingerprints, FingerprintLines({c})[0]));
}
