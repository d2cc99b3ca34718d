#include "uninstaller/manage/registrydelete.h"
#include "uninstaller/manage/settingsundo.h"
#include "uninstaller/monitor/database.h"
#include "uninstaller/monitor/registry.h"
#include "uninstaller/monitor/settinglines.h"

#include "support/TestKeys.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace ruvex;

namespace {
using Lines = std::vector<std::wstring>;

const std::wstring kSystem = L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const std::wstring kUser = L"HKEY_CURRENT_USER\\Environment";
const std::wstring kTxt = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.txt";

TEST(ListVariables, AnInstallersEntriesAreFoundAndTakenOutOfTheValueAsItStandsNow) {
    struct Edit {
        const wchar_t* before;
        const wchar_t* after;
        Lines added;
    };
    const Edit edits[] = {
        {L"A;B", L"X;A;B", {L"X"}},      // at the start
        {L"A;B", L"A;X;B", {L"X"}},      // in the middle
        {L"A;B", L"A;B;X", {L"X"}},      // at the end
        {L"A;B;", L"A;B;X;", {L"X"}},    // with a trailing semicolon
        {L"A;B", L"A;B;X;x", {L"X"}},    // twice, in other case: once
        {L"", L"X", {L"X"}},             // a new list
        {L"A;b", L"a;B;b", {}},          // case-blind: nothing new
        {L"A;B", L"A;X", {}},            // an entry lost: replaced, not appended to
        {L"C:\\jdk8", L"C:\\jdk11", {}}, // a plain value changed
        {L"%SystemRoot%\\system32;B", L"%SYSTEMROOT%\\System32;B;%ProgramFiles%\\X", {L"%ProgramFiles%\\X"}},
    };
    for (const auto& edit : edits) {
        EXPECT_EQ(AddedListEntries(edit.before, edit.after), edit.added) << edit.before << L" -> " << edit.after;
    }
    struct TakeBack {
        const wchar_t* value;
        Lines entries;
        const wchar_t* left;
    };
    const TakeBack takeBacks[] = {
        {L"X;A;B", {L"X"}, L"A;B"},
        {L"A;X;B", {L"X"}, L"A;B"},
        {L"A;B;X", {L"X"}, L"A;B"},
        {L"A;B;X;", {L"X"}, L"A;B;"},
        {L"X;A;x;B", {L"X"}, L"A;B"},                                     // twice, case-blind
        {L"A;X;B;Y", {L"X", L"Y"}, L"A;B"},                               // two of the record's
        {L"%SystemRoot%\\x;X;Theirs", {L"X"}, L"%SystemRoot%\\x;Theirs"}, // others' entries and %VAR% forms stay
        {L"A;B", {L"X"}, L"A;B"},                                         // no longer there: nothing changes
    };
    for (const auto& takeBack : takeBacks) {
        EXPECT_EQ(WithoutListEntries(takeBack.value, takeBack.entries), takeBack.left) << takeBack.value;
    }
    EXPECT_FALSE(HasListEntries(WithoutListEntries(L"X;", {L"X"})));
    EXPECT_TRUE(HasListEntries(L";A"));
}

TEST(SettingLines, RoundTripAndNoOtherLineIsEverActedOn) {
    const ListEntryLine entry{kSystem, L"Path", L"C:\\Program Files\\Rvx=1"};
    const std::wstring entryText = ListEntryText(entry);
    EXPECT_EQ(entryText, L"*E:" + kSystem + L"\\\\Path=C:\\Program Files\\Rvx=1");
    auto entryBack = ParseListEntryLine(entryText);
    ASSERT_TRUE(entryBack);
    EXPECT_EQ(entryBack->key + L"|" + entryBack->name + L"|" + entryBack->entry, kSystem + L"|Path|" + entry.entry);
    const FileTypeLine type{kTxt, L"txtfile", L"Rvx.Doc\\x"};
    auto typeBack = ParseFileTypeLine(FileTypeText(type));
    ASSERT_TRUE(typeBack);
    EXPECT_EQ(typeBack->key + L"|" + typeBack->oldType + L"|" + typeBack->newType, kTxt + L"|txtfile|Rvx.Doc\\x");
    for (const auto& line : {entryText, FileTypeText(type)}) {
        EXPECT_TRUE(IsRegistryLine(line) && IsSettingLine(line));
        EXPECT_FALSE(ParseRegistryLine(line)) << "never a key or value to delete";
    }
    for (const std::wstring& line : Lines{
             L"*E:HKEY_CURRENT_USER\\Software\\X\\\\Path=C:\\A",             // not an environment key
             L"*E:" + kUser + L"\\\\Path",                                   // no entry
             L"*E:" + kUser + L"\\\\Path=A;B",                               // two entries
             L"*E:" + kUser + L"\\\\=A",                                     // no name
             L"*E:" + kUser + L"\\\\Path= ",                                 // a blank entry
             L"*T:HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\txtfile\\\\a\\\\b", // not a file type's key
             L"*T:HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\.txt\\\\a\\\\b",
             L"*T:" + kTxt + L"\\\\\\\\b", // no old type
             L"*T:" + kTxt + L"\\\\a\\b",  // old type and new not apart
             L"*T:" + kTxt + L"\\\\a\\\\", // no new type
         }) {
        EXPECT_FALSE(ParseListEntryLine(line) || ParseFileTypeLine(line)) << line;
    }
}

// The snapshots' data lines through the comparison: what changed becomes typed lines, added list
// variables too, and nothing of an environment key the preparation kept no data of.
TEST(SettingComparison, ChangedVariablesAndFileTypesBecomeTypedLines) {
    const std::wstring me = UserLine(CurrentUserSid());
    const Lines before{
        me,
        DataMarkerLine(kSystem),
        L"*V:" + kSystem + L"\\\\Path",
        DataLine(kSystem, L"Path", L"%SystemRoot%\\system32;C:\\ﾃｽﾄ&\u0100"),
        DataLine(kSystem, L"JAVA_HOME", L"C:\\jdk8"),
        L"*V:" + kSystem + L"\\\\JAVA_HOME",
        DataMarkerLine(kUser),
        L"*K:" + kTxt,
        L"*V:" + kTxt + L"\\\\",
        DataLine(kTxt, L"", L"txtfile"),
        DataLine(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.log", L"", L"txtfile"),
    };
    const Lines after{
        me,
        DataMarkerLine(kSystem),
        L"*V:" + kSystem + L"\\\\Path",
        DataLine(kSystem, L"Path", L"%SystemRoot%\\system32;C:\\ﾃｽﾄ&\u0100;C:\\Rvx;C:\\\u0101"),
        DataLine(kSystem, L"JAVA_HOME", L"C:\\jdk11"), // replaced: not an entry added
        L"*V:" + kSystem + L"\\\\JAVA_HOME",
        DataMarkerLine(kUser),
        L"*V:" + kUser + L"\\\\Path", // a new list variable: entry by entry
        DataLine(kUser, L"Path", L"C:\\Rvx\\bin;"),
        L"*V:" + kUser + L"\\\\RVX_HOME", // a new plain variable: a value like any other
        DataLine(kUser, L"RVX_HOME", L"C:\\Rvx"),
        L"*K:" + kTxt,
        L"*V:" + kTxt + L"\\\\",
        DataLine(kTxt, L"", L"Rvx.Document"),
        DataLine(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.log", L"", L"TXTFILE"), // the same type
    };
    RegistryChanges changes = CompareRegistry(before, after);
    EXPECT_EQ(changes.lines,
              (Lines{me, L"*V:" + kUser + L"\\\\RVX_HOME", L"*E:" + kSystem + L"\\\\Path=C:\\Rvx",
                     L"*E:" + kUser + L"\\\\Path=C:\\Rvx\\bin", L"*T:" + kTxt + L"\\\\txtfile\\\\Rvx.Document"}));
    EXPECT_EQ(changes.unrecordable, 1u) << "C:\\\u0101 cannot stand in a record";

    // A preparation that kept no data of the environment (made before it did): nothing of it is compared.
    const Lines older{me, L"*K:" + kTxt};
    EXPECT_EQ(CompareRegistry(older, after).lines, Lines{L"*V:" + kTxt + L"\\\\"}); // added, as far as it knows
}

// The take-back on the registry itself: a variable of the test's own in the user's environment, and file
// types of its own in the user's classes.
class SharedSettings : public ::testing::Test {
protected:
    std::wstring variable = testsupport::UniqueName(L"RVX_VAR");
    std::wstring other = testsupport::UniqueName(L"RVX_ONLY");
    std::wstring ext = testsupport::UniqueName(L".rvx");
    std::wstring classes = L"Software\\Classes\\";
    Lines madeKeys;

    ~SharedSettings() override {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Environment", variable.c_str());
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Environment", other.c_str());
        for (const auto& key : madeKeys) {
            RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
            RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
        }
    }
    void Set(const std::wstring& key, const std::wstring& name, const std::wstring& text, DWORD type = REG_SZ) {
        if (key != L"Environment") {
            madeKeys.push_back(key);
        }
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.empty() ? nullptr : name.c_str(), type,
                                  text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    [[nodiscard]] std::wstring Get(const std::wstring& key, const std::wstring& name) const {
        wchar_t text[512] = L"";
        DWORD size = sizeof(text);
        if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.empty() ? nullptr : name.c_str(),
                         RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, text, &size) != ERROR_SUCCESS) {
            return L"(gone)";
        }
        return text;
    }
    [[nodiscard]] std::wstring TypeLine(const std::wstring& name, const wchar_t* old, const wchar_t* now) const {
        return FileTypeText({L"HKEY_CURRENT_USER\\" + classes + name, old, now});
    }
};

TEST_F(SharedSettings, OnlyTheInstallationsEntriesGoAndAFileTypeAnotherProgramTookStays) {
    Set(L"Environment", variable, L"%SystemRoot%\\x;C:\\Mine;C:\\Theirs;c:\\mine", REG_EXPAND_SZ);
    Set(L"Environment", other, L"C:\\Mine;");
    const std::wstring oldType = testsupport::UniqueName(L"RvxOld");
    Set(classes + oldType, L"", L"old type");
    Set(classes + ext + L"a", L"", L"RvxNew");   // still the installation's: gets its old default back
    Set(classes + ext + L"b", L"", L"OtherApp"); // another program's since: left alone
    Set(classes + ext + L"c", L"", L"RvxNew");   // the old type's key is gone: left alone
    const Lines record{
        ListEntryText({kUser, variable, L"C:\\Mine"}),     ListEntryText({kUser, other, L"C:\\Mine"}),
        ListEntryText({kUser, variable, L"C:\\Gone"}), // taken out by hand since
        TypeLine(ext + L"a", oldType.c_str(), L"RvxNew"),  TypeLine(ext + L"b", oldType.c_str(), L"RvxNew"),
        TypeLine(ext + L"c", L"RvxNoSuchType", L"RvxNew"),
    };
    // Another user's hive: nothing of it is touched, every line counted.
    SettingsTakeBack foreign = TakeBackSettings(record, false);
    EXPECT_EQ(foreign.leftBehind, record.size());
    EXPECT_EQ(Get(L"Environment", variable), L"%SystemRoot%\\x;C:\\Mine;C:\\Theirs;c:\\mine");

    EXPECT_EQ(ChangedSettingValues(record).size(), 5u); // two variables, three file types
    const std::wstring backup = [&] {
        std::string bytes = RegistryBackupText(ChangedSettingValues(record));
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    }();
    EXPECT_NE(backup.find(L"\"" + variable + L"\"=hex(2):"), std::wstring::npos) << "the value before, as it was";
    EXPECT_NE(backup.find(L"@=\"OtherApp\""), std::wstring::npos);

    SettingsTakeBack taken = TakeBackSettings(record, true);
    EXPECT_EQ(Get(L"Environment", variable), L"%SystemRoot%\\x;C:\\Theirs");
    EXPECT_EQ(Get(L"Environment", other), L"(gone)") << "a variable left without an entry goes";
    EXPECT_EQ(Get(classes + ext + L"a", L""), oldType);
    EXPECT_EQ(Get(classes + ext + L"b", L""), L"OtherApp");
    EXPECT_EQ(Get(classes + ext + L"c", L""), L"RvxNew");
    EXPECT_EQ(taken.taken, 3u);
    EXPECT_EQ(taken.leftBehind, 0u);
    EXPECT_TRUE(taken.environment && taken.fileTypes);

    // The registry tab: readable, and what is no longer there marked.
    EXPECT_EQ(DescribeRegistryLine(record[2]), kUser + L"  " + variable + L"  追加した項目: C:\\Gone  (なし)");
    EXPECT_EQ(DescribeRegistryLine(record[3]),
              L"HKEY_CURRENT_USER\\" + classes + ext + L"a  (既定)  変更前: " + oldType + L"  変更後: RvxNew");
    // The system's variables never go as a whole value, whatever a record says.
    EXPECT_TRUE(IsSystemsOwnVariable({kSystem, L"PATH", true}));
    EXPECT_FALSE(IsSystemsOwnVariable({kUser, variable, true}));
}

} // namespace
