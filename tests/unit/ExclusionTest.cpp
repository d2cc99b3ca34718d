/*
 * Tests the exclusion rules that decide which file and registry paths are left out. It covers the
 * built-in system rules, computed from the known folders and the drive roots, and the rules parsed
 * from a user's rule file or read from disk.
 */
#include "uninstaller/monitor/exclusion.h"

#include "base/safefile.h"
#include "support/TempFolder.h"

#include <knownfolders.h>

#include <gtest/gtest.h>

#include <utility>

using namespace ruvex;

namespace {
using Lines = std::vector<std::wstring>;

// The known folders of a system on D: with its user elsewhere: the table must follow them, not "C:\".
std::wstring Known(const GUID& id) {
    // Folder ids not listed here give an empty path.
    const std::pair<const GUID*, const wchar_t*> folders[] = {
        {&FOLDERID_Windows, L"D:\\OS"},
        {&FOLDERID_System, L"D:\\OS\\System32"},
        {&FOLDERID_ProgramData, L"D:\\Data"},
        {&FOLDERID_LocalAppData, L"E:\\Home\\u\\Local"},
        {&FOLDERID_Recent, L"E:\\Home\\u\\Roaming\\Recent"},
        {&FOLDERID_StartMenu, L"E:\\Home\\u\\Roaming\\Start Menu"},
        {&FOLDERID_Desktop, L"E:\\Home\\u\\Desktop"},
    };
    for (const auto& [known, path] : folders) {
        if (IsEqualGUID(*known, id)) {
            return path;
        }
    }
    return {};
}

TEST(Exclusion, TheSystemsPlacesFollowTheKnownFoldersAndNeverTakeWhatAnInstallationPutsInItsOwnPlaces) {
    // The drive roots give the recycle bin on F: and the page file on D:; every other place
    // follows the known folders above.
    const ExclusionRules rules = SystemChurn(Known, {L"D:\\", L"F:\\"});
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"D:\\OS\\Prefetch\\SETUP.EXE-1234.pf", true},
        {L"D:\\OS\\Temp\\new\\x.tmp", true},
        {L"D:\\OS\\SoftwareDistribution\\Download\\abc\\x.cab", true},
        {L"D:\\OS\\System32\\winevt\\Logs\\x.evtx", true},
        {L"D:\\Data\\Microsoft\\Windows Defender\\Definition Updates\\{1}\\mpasbase.vdm", true},
        {L"E:\\Home\\u\\Local\\Microsoft\\Windows\\Explorer\\thumbcache_96.db", true},
        {L"E:\\Home\\u\\Local\\Google\\Chrome\\User Data\\Profile 1\\Cache\\f_0001", true},
        {L"E:\\Home\\u\\Roaming\\Recent\\readme.lnk", true},
        {L"F:\\$Recycle.Bin\\S-1-5\\$R1.txt", true},
        {L"D:\\pagefile.sys", true},
        {L"C:\\windows\\Prefetch\\x.pf", false}, // not this system's Windows folder
        {L"D:\\OS\\setup.dll", false},           // directly in the Windows folder
        {L"D:\\OS\\System32\\app.dll", false},
        {L"D:\\OS\\Installer\\1a2b.msi", false},
        {L"E:\\Home\\u\\Roaming\\Start Menu\\Programs\\App.lnk", false},
        {L"E:\\Home\\u\\Local\\Google\\Chrome\\User Data\\Default\\Bookmarks", false},
        {L"D:\\Program Files\\App\\app.exe", false},
        {L"D:\\OS\\Temporary\\x", false},
    };
    // Each case prints its path when it fails, so a failing case can be told apart from the
    // others.
    for (auto [path, leftOut] : cases) {
        EXPECT_EQ(IsLeftOut(rules, path), leftOut) << testing::PrintToString(std::wstring(path));
    }
    // A rule as wide as the Windows folder still leaves in what an installation puts in its own places.
    ExclusionRules wide = rules;
    // A user rule naming D:\OS and E:\Home takes in a new subfolder of the Windows folder, but
    // files directly in it, System32, Installer and the desktop are still not left out.
    AddRules(wide, ParseRules({L"D:\\OS", L"E:\\Home"}).rules);
    EXPECT_TRUE(IsLeftOut(wide, L"D:\\OS\\Sub\\x.dat"));
    for (const wchar_t* path : {L"D:\\OS\\setup.dll", L"D:\\OS\\System32\\app.dll", L"D:\\OS\\Installer\\1a2b.msi",
                                L"E:\\Home\\u\\Desktop\\App.lnk"}) {
        EXPECT_FALSE(IsLeftOut(wide, path)) << testing::PrintToString(std::wstring(path));
    }
}

TEST(Exclusion, TheUsersRulesReadCommentsBlanksAndBadLinesAndApplyToFilesAndKeys) {
    // The rule file below expands %RVX_RULE_ROOT%, so its Cache rule becomes C:\Vendor\Cache\.
    SetEnvironmentVariableW(L"RVX_RULE_ROOT", L"C:\\Vendor");
    RuleFile file = ParseRules({L"; a comment", L"# another", L"", L"   ", L"%RVX_RULE_ROOT%\\Cache\\", L"*.log",
                                L"C:\\Data\\*.tmp", L"HKCU\\Software\\Vendor\\State", L"relative\\folder", L"Vendor",
                                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Cache"});
    // Comment lines, # lines and blank lines are not counted; the two bad lines are the relative
    // path and the bare name.
    EXPECT_EQ(file.badLines, 2u);
    // Folder rules match without regard to case and include the folder itself, but Cached is not
    // matched, so a folder rule must end at a separator; C:\Data\*.tmp also matches in a
    // subfolder.
    const std::pair<const wchar_t*, bool> files[] = {
        {L"C:\\Vendor\\Cache\\a.bin", true}, {L"C:\\vendor\\cache", true},    {L"C:\\Vendor\\Cached\\a", false},
        {L"D:\\Any\\debug.LOG", true},       {L"C:\\Data\\x.tmp", true},      {L"C:\\Data\\sub\\x.tmp", true},
        {L"C:\\Other\\x.tmp", false},        {L"C:\\Vendor\\app.exe", false},
    };
    for (auto [path, leftOut] : files) {
        EXPECT_EQ(IsLeftOut(file.rules, path), leftOut) << testing::PrintToString(std::wstring(path));
    }
    // HKCU in the rule matches HKEY_CURRENT_USER. In a *V line the double backslash ends the key,
    // so the HKLM value named Cache lies in SOFTWARE\Vendor, outside the Cache rule. The *U line
    // is not left out.
    const std::pair<const wchar_t*, bool> keys[] = {
        {L"*K:HKEY_CURRENT_USER\\Software\\Vendor\\State", true},
        {L"*V:HKEY_CURRENT_USER\\Software\\Vendor\\State\\Deep\\\\x", true},
        {L"*V:HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\\\Cache", false},
        {L"*K:HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Cache", true},
        {L"*U:S-1-5-21-1", false},
    };
    for (auto [line, leftOut] : keys) {
        EXPECT_EQ(IsRegistryLineLeftOut(file.rules, line), leftOut) << testing::PrintToString(std::wstring(line));
    }
    // No file is no rules; a file that cannot be read is no rules and a failure to name.
    testsupport::TempFolder folder{L"rules"};
    // A folder with no rule file reads successfully and gives no rules.
    RuleFile missing = ReadRuleFile(RuleFilePath(folder.path()));
    EXPECT_TRUE(missing.read);
    EXPECT_TRUE(missing.rules.folders.empty());
    const std::wstring unreadable = L"C:\\ruvex-faults\\unreadable\\uninstall.dat";
    // The unreadable file exists only where the fault setup made it; elsewhere this check is
    // skipped.
    if (GetFileAttributesW(unreadable.c_str()) != INVALID_FILE_ATTRIBUTES) {
        RuleFile failed = ReadRuleFile(unreadable);
        EXPECT_FALSE(failed.read);
        EXPECT_TRUE(failed.rules.folders.empty() && failed.rules.patterns.empty());
    }
}

} // namespace
