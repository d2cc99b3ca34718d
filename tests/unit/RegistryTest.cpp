/*
 * Checks the registry side of the uninstaller. It covers the one-line text form of keys ("*K:")
 * and values ("*V:", with the name after a doubled backslash), plus "*X:" for names a record
 * cannot hold. It also covers comparing two snapshots into the lines to record, the keys left out
 * as churning or kept as the system's own, and the removal and backup of recorded entries. The
 * RegistryKeys fixture creates a uniquely named key under HKEY_CURRENT_USER\Software, watches only
 * that key and deletes it afterwards, so live snapshots and removals stay inside it.
 */
#include "uninstaller/manage/registrydelete.h"
#include "uninstaller/monitor/registry.h"

#include "support/TempFolder.h"
#include <algorithm>
#include <cstring>
#include "support/TestKeys.h"
#include "base/safefile.h"
#include "base/text.h"
#include "uninstaller/monitor/database.h"
#include "uninstaller/monitor/filepath.h"

#include <gtest/gtest.h>

using namespace ruvex;

namespace {
using Lines = std::vector<std::wstring>;

// Each entry must survive RegistryLine then ParseRegistryLine unchanged. No other line check
// (header, win.ini, full file path) may claim the resulting line, so it is only ever read as a
// registry line.
TEST(RegistryLine, RoundTripsEveryNameAndIsNeverAFilePath) {
    // The first two entries differ only in isValue. An empty name with false means the key itself;
    // with true it means the key's default value. The line form must keep these two apart.
    const RegistryEntry entries[] = {
        {L"HKEY_CURRENT_USER\\Software\\Vendor", L"", false},
        {L"HKEY_CURRENT_USER\\Software\\Vendor", L"", true},            // the default value
        {L"HKEY_CURRENT_USER\\Software\\Vendor", L"a\\b", true},        // backslashes in a name
        {L"HKEY_CURRENT_USER\\Software\\Vendor", L"\\\\x\\", true},     // two in a row, at both ends
        {L"HKEY_CURRENT_USER\\Software\\*\\C:", L"*K:C:\\x.dll", true}, // what looks like a line or a path
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\ﾃｽﾄ [1]", L"-[section]", true},
    };
    for (const auto& entry : entries) {
        const std::wstring line = RegistryLine(entry);
        auto back = ParseRegistryLine(line);
        ASSERT_TRUE(back.has_value()) << line;
        EXPECT_EQ(back->key, entry.key);
        EXPECT_EQ(back->value, entry.value);
        EXPECT_EQ(back->isValue, entry.isValue);
        EXPECT_TRUE(IsRegistryLine(line));
        EXPECT_FALSE(IsHeaderLine(line) || IsWinIniLine(line) || IsFullFilePath(line)) << line;
    }
    // Hand-edited lines that are not of the form are never acted on.
    for (const wchar_t* line : {L"*K:", L"*K:HKEY_CURRENT_USER\\\\Software", L"*V:HKEY_CURRENT_USER\\Software",
                                L"*V:\\\\name", L"*K:\\Software", L"*K:HKEY_CURRENT_USER\\", L"*X:abc", L"K:x"}) {
        // Each malformed line must parse to nothing. The cases are: a bare prefix, a doubled
        // backslash inside a key, a value line with no doubled backslash before its name, an empty
        // key, a key with no root, a trailing backslash, the "*X:" form and a missing star.
        EXPECT_FALSE(ParseRegistryLine(line).has_value()) << line;
    }
}

TEST(RegistryComparison, RecordsAddedKeysAndValuesOnlyAndCountsWhatARecordCannotHold) {
    const Lines before{L"*K:HKEY_CURRENT_USER\\Software\\Old", L"*V:HKEY_CURRENT_USER\\Software\\Old\\\\changed",
                       L"*X:HKEY_CURRENT_USER\\Software\\&#256;"};
    const Lines after{
        L"*K:HKEY_CURRENT_USER\\Software\\OLD",            // the same key in other case
        L"*V:HKEY_CURRENT_USER\\Software\\Old\\\\changed", // changed data: the same line
        L"*V:HKEY_CURRENT_USER\\Software\\Old\\\\added",   // added to a key that was there
        L"*X:HKEY_CURRENT_USER\\Software\\&#256;",         // there before: not counted
        L"*K:HKEY_CURRENT_USER\\Software\\New",
        L"*V:HKEY_CURRENT_USER\\Software\\New\\\\",
        L"*K:HKEY_CURRENT_USER\\Software\\New\\Deep",
        L"*X:HKEY_CURRENT_USER\\Software\\New\\&#257;",
    };
    // Traced: after[0] matches before[0] without case and is dropped, after[1] equals before[1]
    // (changed data gives the same line), and after[3] was already there. after[2] and after[4..6]
    // are new and kept. after[7] is a new "*X:" line, so it is counted in unrecordable rather than
    // listed.
    RegistryChanges changes = CompareRegistry(before, after);
    EXPECT_EQ(changes.lines, (Lines{after[2], after[4], after[5], after[6]}));
    EXPECT_EQ(changes.unrecordable, 1u);
}

// A churning key is matched without case, together with everything below it. A parent of it, a
// sibling whose name only begins the same, and the same last name under another parent are not
// churning.
TEST(RegistryComparison, TheChurningKeysAreLeftOutWithAllBelowThem) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography\\RNG", true},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography\\RNG\\Seed", true},
        {L"hkey_current_user\\software\\wine\\X11 Driver", true},
        {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs\\.txt", true},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography", false},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Wine2", false},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Wine", false},
    };
    for (auto [key, churning] : cases) {
        EXPECT_EQ(IsChurningKey(key), churning) << key;
    }
}

// The katakana name and the tab/DEL names only show which characters pass. The first two
// expectations hold only where the ANSI code page has the katakana and kanji name and lacks
// U+0100, as the test name implies.
TEST(RegistryNames, ControlCharactersAndDelAndWhatTheCodePageLacksAreNotRecordable) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"plain", true}, {L"ﾃｽﾄ 値", true}, {L"tab\t", false}, {L"del\x7F", false}, {L"\u0100", false},
    };
    for (auto [name, recordable] : cases) {
        EXPECT_EQ(IsRecordableRegistryName(name), recordable) << testing::PrintToString(std::wstring(name));
    }
}

// The hive of HKEY_CURRENT_USER is the user's who ran the preparation: another user's is never compared.
TEST(RegistryComparison, AnotherUsersHiveIsLeftOutAndTheRecordNamesWhoseHiveItIs) {
    // me is the user line naming the SID of the account running the test; it marks whose hive
    // HKEY_CURRENT_USER was.
    const std::wstring me = UserLine(CurrentUserSid());
    const std::wstring hkcu = L"*K:HKEY_CURRENT_USER\\Software\\RvxNew";
    const std::wstring hklm = L"*K:HKEY_LOCAL_MACHINE\\SOFTWARE\\RvxNew";
    ASSERT_FALSE(CurrentUserSid().empty());
    // The user line is kept in the result even though both snapshots hold it, so the record names
    // whose hive its HKEY_CURRENT_USER lines belong to.
    RegistryChanges same = CompareRegistry({me}, {me, hkcu, hklm});
    EXPECT_EQ(same.lines, (Lines{me, hkcu, hklm}));
    EXPECT_FALSE(same.otherUser);
    // A before-snapshot made under another SID drops every HKEY_CURRENT_USER line and the user
    // line. The HKEY_LOCAL_MACHINE line is kept and otherUser is set.
    RegistryChanges other = CompareRegistry({UserLine(L"S-1-5-21-1-2-3-1001")}, {me, hkcu, hklm});
    EXPECT_EQ(other.lines, Lines{hklm});
    EXPECT_TRUE(other.otherUser);
    // A preparation made before the hive was named: taken as this user's, as before.
    EXPECT_EQ(CompareRegistry({}, {me, hkcu}).lines, (Lines{me, hkcu}));
    // The user line is looked for anywhere in the list, not only first. A list without one counts
    // as the current user's; only a different SID makes it false.
    EXPECT_TRUE(IsCurrentUsersHive({hkcu, me}));
    EXPECT_TRUE(IsCurrentUsersHive({hkcu}));
    EXPECT_FALSE(IsCurrentUsersHive({UserLine(L"S-1-5-21-1-2-3-1001"), hkcu}));
}

// The snapshot itself leaves the churning keys out: Wine's own key is there under HKEY_CURRENT_USER\Software.
TEST(RegistrySnapshotWalk, LeavesOutEveryChurningKeyAndStartsWithTheUser) {
    HKEY wine = nullptr;
    // The churning key must really exist under HKEY_CURRENT_USER\Software. Without it, the loop
    // below would pass with nothing to leave out.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine", 0, KEY_READ, &wine), ERROR_SUCCESS);
    RegCloseKey(wine);
    const std::vector<WatchedKey> software{{HKEY_CURRENT_USER, L"HKEY_CURRENT_USER", L"Software"}};
    const Lines lines = SnapshotRegistry(software, nullptr).lines;
    ASSERT_FALSE(lines.empty());
    // The snapshot begins with the user line for the current SID, before any key line.
    EXPECT_EQ(lines[0], UserLine(CurrentUserSid()));
    for (const auto& line : lines) {
        auto entry = ParseRegistryLine(line);
        // User lines and "*X:" lines do not parse, so entry is checked first and only parsed key
        // and value lines are tested for churning.
        EXPECT_FALSE(entry && IsChurningKey(entry->key)) << testing::PrintToString(line);
    }
}

// The forms in which the service control manager finds a service's program.
TEST(ServicePrograms, EveryImagePathFormAndTheProgramTheSystemWouldRun) {
    // The Windows folder is passed in, so expansions of %SystemRoot%, \SystemRoot and bare
    // System32 paths do not depend on the machine.
    const std::wstring windows = L"C:\\windows";
    const std::pair<const wchar_t*, Lines> forms[] = {
        {L"\"C:\\Program Files\\A\\s.exe\" -k x", {L"C:\\Program Files\\A\\s.exe"}},
        {L"C:\\Program Files\\A\\s.exe -k",
         {L"C:\\Program", L"C:\\Program Files\\A\\s.exe", L"C:\\Program Files\\A\\s.exe -k"}},
        {L"%SystemRoot%\\System32\\svc.exe", {L"C:\\windows\\System32\\svc.exe"}},
        {L"\\SystemRoot\\System32\\drivers\\x.sys", {L"C:\\windows\\System32\\drivers\\x.sys"}},
        {L"System32\\drivers\\x.sys", {L"C:\\windows\\System32\\drivers\\x.sys"}},
        {L"\\??\\D:\\Drivers\\x.sys", {L"D:\\Drivers\\x.sys"}},
        {L"  \"D:\\x.exe\"", {L"D:\\x.exe"}},
    };
    for (const auto& [imagePath, candidates] : forms) {
        EXPECT_EQ(ImagePathCandidates(imagePath, windows), candidates) << testing::PrintToString(imagePath);
    }

    testsupport::TempFolder root{L"svc"};
    const std::wstring app = root / L"My App";
    CreateDirectoryW(app.c_str(), nullptr);
    // My.exe makes the first space-split candidate of the unquoted case, "root\My", name a real
    // program. That program is what the system would start instead of the recorded svc.exe.
    for (const auto& file : {app + L"\\svc.exe", root / L"My.exe"}) {
        ASSERT_TRUE(ReplaceFileContents(file, "x"));
    }
    // recorded stands in for the record's file list and accepts only svc.exe. Any other program
    // found first makes the result empty.
    auto recorded = [&](const std::wstring& path) { return TextEquals(path, app + L"\\svc.exe"); };
    struct Case {
        std::wstring imagePath;
        DWORD type;
        std::wstring name;
        std::wstring program;
    };
    // The shared svchost process and a driver whose default .sys the predicate does not accept
    // both give an empty program, as does the unquoted case that resolves to My.exe.
    const Case cases[] = {
        {L"\"" + app + L"\\svc.exe\" /run", SERVICE_WIN32_OWN_PROCESS, L"s", app + L"\\svc.exe"},
        // Unquoted, the system would run My.exe, which is not the record's.
        {app + L"\\svc.exe /run", SERVICE_WIN32_OWN_PROCESS, L"s", L""},
        {L"C:\\windows\\system32\\svchost.exe -k netsvcs", SERVICE_WIN32_SHARE_PROCESS, L"s", L""},
        {L"", SERVICE_KERNEL_DRIVER, L"rvxdrv", L""},
    };
    for (const auto& c : cases) {
        RecordedService service;
        service.name = c.name;
        service.imagePath = c.imagePath;
        service.type = c.type;
        EXPECT_EQ(RecordedServiceProgram(service, windows, recorded), c.program) << testing::PrintToString(c.imagePath);
    }
    // A driver without an ImagePath runs its .sys of the system's drivers folder.
    RecordedService driver;
    driver.name = L"rvxdrv";
    driver.type = SERVICE_KERNEL_DRIVER;
    // With no ImagePath, a kernel driver's program is <windows>\System32\drivers\<name>.sys,
    // returned here because the predicate accepts that path.
    EXPECT_EQ(RecordedServiceProgram(driver, windows,
                                     [](const std::wstring& path) {
                                         return TextEquals(path, L"C:\\windows\\System32\\drivers\\rvxdrv.sys");
                                     }),
              L"C:\\windows\\System32\\drivers\\rvxdrv.sys");
}

TEST(SystemsOwnKeys, WhatARecordNamesInThemIsLeftBehindAndCounted) {
    // Winlogon and its subkeys are the system's own, also under Wow6432Node. So are a policies key
    // (matched without case) and the exefile open command. A sibling such as ".exe2" and the Run
    // key are not.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", true},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\X", true},
        {L"hkey_current_user\\software\\policies\\Vendor", true},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\exefile\\shell\\open\\command", true},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.exe2", false},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", false},
    };
    for (auto [key, own] : cases) {
        EXPECT_EQ(IsSystemsOwnKey(key), own) << testing::PrintToString(std::wstring(key));
    }
    const wchar_t* winlogon = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
    const std::wstring name = testsupport::UniqueName(L"RvxShell");
    // This needs write access to HKEY_LOCAL_MACHINE. The size 4 is the two wide characters of "x"
    // and its terminator.
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, winlogon, name.c_str(), REG_SZ, L"x", 4), ERROR_SUCCESS);
    const RegistryEntry entry{L"HKEY_LOCAL_MACHINE\\" + std::wstring(winlogon), name, true};
    // A recorded value in a system's own key is neither removed nor an error: it is counted as
    // left behind, and the value stays.
    RegistryRemoval removal = RemoveRegistryEntries({entry});
    EXPECT_EQ(removal.removed, 0u);
    EXPECT_EQ(removal.leftBehind, 1u);
    EXPECT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, winlogon, name.c_str(), RRF_RT_ANY, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // The backup holds only what removal would take, so an entry left behind is not written to it.
    EXPECT_TRUE(RegistryBackupText({entry}).empty()) << "what stays is not in the backup";
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, winlogon, name.c_str());
}

// A key of the test's own below HKEY_CURRENT_USER\Software, watched alone.
class RegistryKeys : public ::testing::Test {
protected:
    // UniqueName keeps repeated or concurrent runs from sharing a key.
    std::wstring name = L"Software\\RvxRegTest\\" + testsupport::UniqueName(L"k");
    std::wstring full = L"HKEY_CURRENT_USER\\" + name;
    // name is declared before watched, so it is already built when its c_str() is taken here;
    // reordering the members would break that.
    std::vector<WatchedKey> watched{{HKEY_CURRENT_USER, L"HKEY_CURRENT_USER", name.c_str()}};

    // The destructor deletes the whole test key even when a test fails midway.
    ~RegistryKeys() override { testsupport::DeleteTestKey(HKEY_CURRENT_USER, name); }

    // Set creates the key and any missing parents. With null data it only creates the key, which
    // is how empty keys are made.
    void Set(const std::wstring& sub, const std::wstring& value, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (name + sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        if (data) {
            RegSetValueExW(key, value.c_str(), 0, type, static_cast<const BYTE*>(data), size);
        }
        RegCloseKey(key);
    }
    void SetText(const std::wstring& sub, const std::wstring& value, const std::wstring& text) {
        // The byte size counts the terminating null, as REG_SZ data does.
        Set(sub, value, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    [[nodiscard]] bool KeyExists(const std::wstring& sub) const {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, (name + sub).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
        return true;
    }
    [[nodiscard]] bool ValueExists(const std::wstring& sub, const std::wstring& value) const {
        return RegGetValueW(HKEY_CURRENT_USER, (name + sub).c_str(), value.c_str(), RRF_RT_ANY, nullptr, nullptr,
                            nullptr) == ERROR_SUCCESS;
    }
    // Each line is dereferenced unchecked, so callers pass only lines that parse.
    [[nodiscard]] std::vector<RegistryEntry> Entries(const Lines& lines) const {
        std::vector<RegistryEntry> entries;
        for (const auto& line : lines) {
            entries.push_back(*ParseRegistryLine(line));
        }
        return entries;
    }
};

TEST_F(RegistryKeys, TheSnapshotListsKeysAndValuesAndLeavesOutWhatARecordCannotHold) {
    // Traced: App's default value gives a line ending in a doubled backslash with no name. The
    // value named "a\b" keeps its backslash. The unrecordable value name U+0100 becomes "*X:" with
    // &#256;, and the unrecordable key U+0101 becomes "*X:" with &#257;, so its value "v" is never
    // listed. The watched key itself gets no "*K:" line.
    SetText(L"\\App", L"", L"default");
    SetText(L"\\App", L"a\\b", L"x");
    SetText(L"\\App\\Sub", L"\u0100", L"y");
    SetText(L"\\\u0101", L"v", L"z"); // a key a record cannot name: not entered
    RegistrySnapshot snapshot = SnapshotRegistry(watched, nullptr);
    Lines expected{UserLine(CurrentUserSid()),    L"*K:" + full + L"\\App",
                   L"*V:" + full + L"\\App\\\\",  L"*V:" + full + L"\\App\\\\a\\b",
                   L"*K:" + full + L"\\App\\Sub", L"*X:" + full + L"\\App\\Sub\\\\&#256;",
                   L"*X:" + full + L"\\&#257;"};
    // The order of snapshot lines is not part of the contract, so both lists are sorted before
    // comparing.
    std::sort(snapshot.lines.begin(), snapshot.lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(snapshot.lines, expected);
}

// "theirs" keeps App alive while the recorded values go. App\Sub is listed before its value
// "deep", yet it is still deleted, so values go first and keys deepest first. The missing value
// counts neither as removed nor as left behind.
TEST_F(RegistryKeys, RemovalTakesOnlyRecordedValuesAndEmptyKeysDeepestFirst) {
    SetText(L"\\App", L"mine", L"1");
    SetText(L"\\App", L"theirs", L"2"); // added by another program after the install
    SetText(L"\\App\\Sub", L"deep", L"3");
    SetText(L"\\Gone", L"", L"4");
    Set(L"\\Empty", L"", REG_NONE, nullptr, 0);
    const Lines record{
        L"*K:" + full + L"\\App",      L"*V:" + full + L"\\App\\\\mine",      L"*K:" + full + L"\\Empty",
        L"*K:" + full + L"\\App\\Sub", L"*V:" + full + L"\\App\\Sub\\\\deep", L"*V:" + full + L"\\Missing\\\\x"};
    RegistryRemoval removal = RemoveRegistryEntries(Entries(record));
    EXPECT_FALSE(ValueExists(L"\\App", L"mine"));
    EXPECT_TRUE(ValueExists(L"\\App", L"theirs"));
    EXPECT_TRUE(KeyExists(L"\\App"));
    EXPECT_FALSE(KeyExists(L"\\App\\Sub"));
    EXPECT_FALSE(KeyExists(L"\\Empty"));
    EXPECT_TRUE(KeyExists(L"\\Gone")); // not named by the record
    EXPECT_EQ(removal.removed, 4u);    // two values, two keys
    EXPECT_EQ(removal.leftBehind, 0u);
}

// A link below a recorded key, pointing at a key of victims: listed, never entered, never deleted through.
TEST_F(RegistryKeys, ALinkIsNeitherFollowedByTheSnapshotNorByADeletion) {
    SetText(L"\\Victim", L"v", L"precious");
    SetText(L"\\Victim\\Inner", L"", L"precious");
    // The link target is the native path of this test's Victim key in the user's hive.
    const std::wstring target = L"\\Registry\\User\\" + testsupport::CurrentUserSid() + L"\\" + name + L"\\Victim";
    Set(L"\\App", L"", REG_NONE, nullptr, 0);
    HKEY link = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (name + L"\\App\\Link").c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                              KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link, nullptr),
              ERROR_SUCCESS);
    // The target is stored as bytes without a terminating null.
    RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target.data()),
                   static_cast<DWORD>(target.size() * sizeof(wchar_t)));
    RegCloseKey(link);
    // Reading through the link proves it resolves before the snapshot and removal are tried.
    ASSERT_TRUE(ValueExists(L"\\App\\Link", L"v")) << "the link leads to the victims";

    Lines lines = SnapshotRegistry(watched, nullptr).lines;
    // The link appears as a key line, but neither the victim's value nor its subkey is reached
    // through it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"*K:" + full + L"\\App\\Link"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), L"*V:" + full + L"\\App\\Link\\\\v"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), L"*K:" + full + L"\\App\\Link\\Inner"), lines.end());

    RegistryRemoval removal = RemoveRegistryEntries(Entries(
        {L"*V:" + full + L"\\App\\Link\\\\v", L"*K:" + full + L"\\App\\Link\\Inner", L"*K:" + full + L"\\App\\Link"}));
    EXPECT_TRUE(ValueExists(L"\\Victim", L"v"));
    EXPECT_TRUE(KeyExists(L"\\Victim\\Inner"));
    // All three entries under the link are counted as left behind, including the link key, and
    // nothing in Victim is touched.
    EXPECT_EQ(removal.removed, 0u);
    EXPECT_EQ(removal.leftBehind, 3u);
    // The link is removed as itself by the test, not through it.
    HKEY opened = nullptr;
    // Opened with REG_OPTION_OPEN_LINK, the handle refers to the link itself, so NtDeleteKey
    // removes the link and not Victim.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (name + L"\\App\\Link").c_str(), REG_OPTION_OPEN_LINK,
                            DELETE | KEY_QUERY_VALUE, &opened),
              ERROR_SUCCESS);
    using NtDeleteKeyFunction = LONG(WINAPI*)(HANDLE);
    reinterpret_cast<NtDeleteKeyFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")))(opened);
    RegCloseKey(opened);
}

TEST_F(RegistryKeys, SharedKeysAndWatchedKeysAreNeverDeletedAsKeys) {
    for (const wchar_t* key :
         {L"HKEY_LOCAL_MACHINE\\SOFTWARE", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft", L"HKEY_CURRENT_USER\\Software",
          L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node",
          L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services", L"HKEY_LOCAL_MACHINE\\SYSTEM\\Setup",
          L"HKEY_LOCAL_MACHINE", L"HKEY_USERS\\.DEFAULT\\Software\\X"}) {
        // Hives, shared roots such as SOFTWARE, Classes, Services and Setup, and anything under
        // HKEY_USERS\.DEFAULT are refused as whole keys.
        EXPECT_FALSE(IsDeletableKey(key)) << key;
    }
    // As Wine spells it, and as a record of it would.
    EXPECT_FALSE(IsDeletableKey(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node"));
    EXPECT_FALSE(IsDeletableKey(L"hkey_current_user\\software\\classes"));
    // A key below Classes, or the test's own key, can be deleted; the refusal matches whole names
    // without case, not prefixes.
    EXPECT_TRUE(IsDeletableKey(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.rvx"));
    EXPECT_TRUE(IsDeletableKey(full));
}

TEST_F(RegistryKeys, TheBackupHoldsWhatStillExistsInRegistryEditorForm) {
    // Each value type shows one escaping rule. Quotes and backslashes in strings and names are
    // escaped, a DWORD becomes eight hex digits (10 gives dword:0000000a), binary data becomes
    // lower-case comma-separated bytes, and REG_EXPAND_SZ becomes hex(2). The 8 bytes given for
    // "%X%" are three wide characters plus the null.
    SetText(L"\\App", L"", L"C:\\Program Files\\\"App\"");
    const DWORD number = 10;
    Set(L"\\App", L"n", REG_DWORD, &number, sizeof number);
    const BYTE bytes[] = {1, 0xAB};
    Set(L"\\App", L"b\"q", REG_BINARY, bytes, sizeof bytes);
    Set(L"\\App", L"e", REG_EXPAND_SZ, L"%X%", 8);
    const Lines record{L"*K:" + full + L"\\App",      L"*V:" + full + L"\\App\\\\",
                       L"*V:" + full + L"\\App\\\\n", L"*V:" + full + L"\\App\\\\b\"q",
                       L"*V:" + full + L"\\App\\\\e", L"*V:" + full + L"\\App\\\\gone",
                       L"*K:" + full + L"\\Gone"};
    std::string text = RegistryBackupText(Entries(record));
    // The text is UTF-16LE, so its bytes are copied straight into a wide string of half the
    // length.
    std::wstring wide(text.size() / 2, L'\0');
    std::memcpy(wide.data(), text.data(), text.size());
    // Expected output: a byte-order mark, the version header, a blank line, one section for App
    // with the default value as "@", and a trailing blank line. The missing value "gone" and the
    // missing key Gone are skipped.
    EXPECT_EQ(wide, L"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n[" + full +
                        L"\\App]\r\n@=\"C:\\\\Program Files\\\\\\\"App\\\"\"\r\n\"n\"=dword:0000000a\r\n"
                        L"\"b\\\"q\"=hex:01,ab\r\n\"e\"=hex(2):25,00,58,00,25,00,00,00\r\n\r\n");
    // When nothing recorded still exists, the text is empty, without even a header.
    EXPECT_TRUE(RegistryBackupText(Entries({L"*K:" + full + L"\\Gone"})).empty());
}

} // namespace
