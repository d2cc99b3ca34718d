/*
 * Builds the paths and registry keys a record leaves out, then tests entries against them.
 * SystemChurn resolves a table of system places through the known-folder lookup it is given. It
 * adds the TEMP folder and the per-volume names under each watched root, and fills the kept lists
 * that override every exclusion. ParseRules and ReadRuleFile turn the user's rule file into the
 * same structure, and AddRules joins the two sets. IsLeftOut and IsRegistryLineLeftOut answer each
 * entry by testing every list for any match, so order and duplicates within a list do not change
 * an answer.
 */
#include "uninstaller/monitor/exclusion.h"

#include "base/codec.h"
#include "base/path.h"
#include "base/pathrules.h"
#include "base/text.h"
#include "uninstaller/monitor/registry.h"

#include <knownfolders.h>

#include <algorithm>
#include <cwctype>

namespace ruvex {

namespace {

// The places where Windows writes by itself, each below a folder the system names: never literal "C:\" text,
// which would miss a system on another drive or a profile elsewhere.
struct ChurnPlace {
    // Resolved at run time through SystemChurn's lookup; a folder the lookup cannot give drops its
    // entry.
    const GUID* folder;
    const wchar_t* below; // "" for the folder itself; "*" stands for any one name
};
// Each entry becomes one folder rule, below joined to the resolved folder; entries with "*" rely
// on IsWithin matching it name by name.
const ChurnPlace kChurnPlaces[] = {
    {&FOLDERID_Windows, L"Prefetch"},
    {&FOLDERID_Windows, L"Temp"},
    {&FOLDERID_Windows, L"SoftwareDistribution"}, // Windows Update's downloads, delivery optimisation
    {&FOLDERID_Windows, L"Logs"},
    {&FOLDERID_Windows, L"Minidump"},
    {&FOLDERID_Windows, L"ServiceProfiles\\NetworkService\\AppData\\Local\\Microsoft\\Windows\\DeliveryOptimization"},
    {&FOLDERID_System, L"LogFiles"},
    {&FOLDERID_System, L"winevt"},
    {&FOLDERID_ProgramData, L"Microsoft\\Windows Defender\\Definition Updates"},
    {&FOLDERID_ProgramData, L"Microsoft\\Windows Defender\\Scans"},
    {&FOLDERID_ProgramData, L"Microsoft\\Windows\\WER"},
    {&FOLDERID_ProgramData, L"Microsoft\\Windows\\DeliveryOptimization"},
    {&FOLDERID_ProgramData, L"Microsoft\\Network\\Downloader"},
    {&FOLDERID_ProgramData, L"Microsoft\\Search\\Data"},
    {&FOLDERID_LocalAppData, L"Temp"},
    {&FOLDERID_LocalAppData, L"CrashDumps"},
    {&FOLDERID_LocalAppData, L"Microsoft\\Windows\\WER"},
    {&FOLDERID_LocalAppData, L"Microsoft\\Windows\\Explorer"}, // thumbnail and icon caches
    {&FOLDERID_LocalAppData, L"Microsoft\\Windows\\INetCache"},
    {&FOLDERID_LocalAppData, L"Microsoft\\Windows\\WebCache"},
    {&FOLDERID_LocalAppData, L"Google\\Chrome\\User Data\\*\\Cache"},
    {&FOLDERID_LocalAppData, L"Google\\Chrome\\User Data\\*\\Code Cache"},
    {&FOLDERID_LocalAppData, L"Microsoft\\Edge\\User Data\\*\\Cache"},
    {&FOLDERID_LocalAppData, L"Microsoft\\Edge\\User Data\\*\\Code Cache"},
    {&FOLDERID_LocalAppData, L"Mozilla\\Firefox\\Profiles\\*\\cache2"},
    {&FOLDERID_InternetCache, L""},
    {&FOLDERID_History, L""},
    {&FOLDERID_Recent, L""}, // recent-file links
};
// Every volume's own: left out at each watched drive's root.
const wchar_t* const kVolumePlaces[] = {L"$Recycle.Bin", L"System Volume Information", L"pagefile.sys", L"swapfile.sys",
                                        L"hiberfil.sys"};

// Only a letter, a colon and a backslash count: "C:" alone or the relative "C:foo" is not taken as
// a full path.
bool StartsWithDrive(const std::wstring& path) {
    return path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\';
}

std::wstring Trimmed(const std::wstring& text) {
    // Trims spaces and tabs only, e.g. "  C:\Tmp \t" gives "C:\Tmp". An all-blank line gives "",
    // which ParseRules skips.
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// Equal to the folder or below it, name by name ("*" in folder matches any one name).
bool IsWithin(std::wstring_view path, std::wstring_view folder) {
    // The rule's trailing backslash is taken off first, so "C:\Temp\" and "C:\Temp" behave alike.
    return IsKeyWithin(path, RemoveTrailingBackslash(folder));
}

} // namespace

bool WildcardMatch(std::wstring_view pattern, std::wstring_view text) {
    // Greedy with backtracking: star keeps the last "*" and mark where its run began. On a
    // mismatch the star takes one more character and matching resumes after it. E.g. "*.log"
    // against "a.log": the star first takes nothing, "." fails on "a", the star takes "a", then
    // ".log" matches to the end.
    std::size_t p = 0, t = 0, star = std::wstring_view::npos, mark = 0;
    while (t < text.size()) {
        // "?" takes any one character; others are compared one at a time through TextEquals.
        if (p < pattern.size() && (pattern[p] == L'?' || TextEquals(pattern.substr(p, 1), text.substr(t, 1)))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            mark = t;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up, so only trailing stars may remain: "*" matches "", while an empty
    // pattern matches only an empty text.
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

ExclusionRules SystemChurn(const KnownFolderPath& known, const std::vector<std::wstring>& roots) {
    ExclusionRules rules;
    for (const auto& place : kChurnPlaces) {
        std::wstring folder = known(*place.folder);
        // An empty answer means this machine has no such folder, and its entry is skipped.
        if (folder.empty()) {
            continue;
        }
        rules.folders.push_back(*place.below ? JoinPath(RemoveTrailingBackslash(folder), place.below)
                                             : RemoveTrailingBackslash(folder));
    }
    // The temporary folder the system's variables name (TEMP), which need not lie below the local app data.
    wchar_t temp[MAX_PATH + 1];
    // n excludes the terminator. 0 is a failure, and a value above MAX_PATH means the buffer was
    // too small, so only 1 to MAX_PATH is used. This may repeat the local app data Temp rule,
    // which any_of tolerates.
    if (const DWORD n = GetTempPathW(MAX_PATH + 1, temp); n > 0 && n <= MAX_PATH) {
        rules.folders.push_back(RemoveTrailingBackslash(LongForm(std::wstring(temp, n))));
    }
    for (const auto& root : roots) {
        // Every root gets all five volume names, so N roots add 5·N folder rules.
        for (const wchar_t* name : kVolumePlaces) {
            rules.folders.push_back(JoinPath(WithTrailingBackslash(root), name));
        }
    }
    // keptIn holds these folders exactly; IsLeftOut compares them with an entry's folder part, so
    // only what sits directly in them is kept.
    for (const GUID* id : {&FOLDERID_Windows, &FOLDERID_System, &FOLDERID_SystemX86}) {
        if (std::wstring folder = known(*id); !folder.empty()) {
            rules.keptIn.push_back(RemoveTrailingBackslash(folder));
        }
    }
    if (std::wstring windows = known(FOLDERID_Windows); !windows.empty()) {
        // Installer goes to keptBelow, so anything at any depth under it is kept, while the
        // Windows folder's other subfolders are not.
        rules.keptBelow.push_back(JoinPath(RemoveTrailingBackslash(windows), L"Installer"));
    }
    for (const GUID* id : {&FOLDERID_StartMenu, &FOLDERID_CommonStartMenu, &FOLDERID_Desktop, &FOLDERID_PublicDesktop,
                           &FOLDERID_SendTo}) {
        if (std::wstring folder = known(*id); !folder.empty()) {
            rules.keptBelow.push_back(RemoveTrailingBackslash(folder));
        }
    }
    return rules;
}

RuleFile ParseRules(const std::vector<std::wstring>& lines) {
    RuleFile file;
    for (const auto& raw : lines) {
        std::wstring line = Trimmed(raw);
        if (line.empty() || line[0] == L';' || line[0] == L'#') {
            continue;
        }
        line = ExpandedVariables(line);
        // Variables are expanded first, so an expansion that yields "HKLM\" is accepted too.
        // substr(4) keeps the backslash: "HKLM\Software" becomes "HKEY_LOCAL_MACHINE\Software".
        if (TextBeginsWith(line, L"HKLM\\")) {
            line = L"HKEY_LOCAL_MACHINE" + line.substr(4);
        } else if (TextBeginsWith(line, L"HKCU\\")) {
            line = L"HKEY_CURRENT_USER" + line.substr(4);
        }
        // Keys are tested before wildcards, so a "*" in a key line stays part of the key. A path
        // with "*" or "?", e.g. "C:\Logs\*.tmp", becomes a pattern before the folder test.
        if (TextBeginsWith(line, L"HKEY_")) {
            file.rules.keys.push_back(RemoveTrailingBackslash(line));
        } else if (line.find_first_of(L"*?") != std::wstring::npos) {
            file.rules.patterns.push_back(line);
        } else if (StartsWithDrive(line) || line.starts_with(L"\\\\")) {
            file.rules.folders.push_back(RemoveTrailingBackslash(line));
        } else {
            ++file.badLines;
        }
    }
    return file;
}

RuleFile ReadRuleFile(const std::wstring& path) {
    // Only a file that is not found means no rules and no error. Any other failure to ask goes on
    // to the read, which reports it.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) {
        return {};
    }
    FileLines lines = ReadAnsiLines(path);
    // A failed read returns no rules and badLines 0, with the reason in read.
    if (!lines.result) {
        RuleFile failed;
        failed.read = lines.result;
        return failed;
    }
    return ParseRules(lines.lines);
}

std::wstring RuleFilePath(const std::wstring& dataFolder) {
    return dataFolder + L"\\exclude.txt";
}

void AddRules(ExclusionRules& into, const ExclusionRules& more) {
    // The lists are appended as they stand, with no duplicates removed.
    auto add = [](std::vector<std::wstring>& to, const std::vector<std::wstring>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    add(into.folders, more.folders);
    add(into.patterns, more.patterns);
    add(into.keys, more.keys);
    add(into.keptIn, more.keptIn);
    add(into.keptBelow, more.keptBelow);
}

bool IsLeftOut(const ExclusionRules& rules, const std::wstring& path) {
    const std::wstring folder = FolderPart(path);
    auto any = [](const std::vector<std::wstring>& list, auto&& test) {
        return std::any_of(list.begin(), list.end(), test);
    };
    // The kept lists are tested first and win over every exclusion. "C:\Windows\x.dll" is kept by
    // keptIn, while "C:\Windows\Temp\x" is not, since its folder part differs, and can fall to the
    // Temp rule.
    if (any(rules.keptIn, [&](const std::wstring& kept) { return TextEquals(folder, kept); }) ||
        any(rules.keptBelow, [&](const std::wstring& kept) { return IsWithin(path, kept); })) {
        return false;
    }
    const std::wstring name = FileNamePart(path);
    return any(rules.folders, [&](const std::wstring& rule) { return IsWithin(path, rule); }) ||
           any(rules.patterns, [&](const std::wstring& rule) {
               // A pattern without a backslash is matched against the name only, e.g. "*.tmp" hits
               // "C:\A\b.tmp"; one with a backslash must match the whole path from its start.
               return WildcardMatch(rule, rule.find(L'\\') == std::wstring::npos ? name : path);
           });
}

bool IsRegistryLineLeftOut(const ExclusionRules& rules, const std::wstring& line) {
    // A line that does not parse as a registry line is never left out.
    auto entry = ParseRegistryLine(line);
    return entry && std::any_of(rules.keys.begin(), rules.keys.end(),
                                [&](const std::wstring& key) { return IsKeyWithin(entry->key, key); });
}

} // namespace ruvex
