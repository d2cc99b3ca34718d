/*
 * Writes, reads and compares the "*F:" lines that keep a recorded file's size and last-write time.
 * FingerprintLines takes each file's present fingerprint with TakeFingerprint and formats it with
 * FingerprintLine. ChangedSinceRecorded parses the recorded lines back with ParseFingerprintLine,
 * keys them by the upper-cased path, and lists each file whose present fingerprint equals none of
 * its own. Number is the strict decimal reader for both numeric fields.
 */
#include "uninstaller/monitor/fingerprint.h"

#include "base/text.h"

#include <windows.h>

#include <unordered_map>

namespace ruvex {

namespace {

constexpr std::wstring_view kPrefix = L"*F:";

// Accepts 1 to 20 ASCII digits only, 20 being the length of UINT64_MAX; a sign, space or empty
// field gives nothing.
std::optional<std::uint64_t> Number(std::wstring_view text) {
    if (text.empty() || text.size() > 20) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return std::nullopt;
        }
        const std::uint64_t digit = static_cast<std::uint64_t>(c - L'0');
        // Tests before multiplying. With value 1844674407370955161, digit 5 gives (UINT64_MAX - 5)
        // / 10 = 1844674407370955161, not greater, so UINT64_MAX is accepted. Digit 6 gives
        // 1844674407370955160, which is smaller, so it is rejected.
        if (value > (UINT64_MAX - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

bool IsFingerprintLine(const std::wstring& line) noexcept {
    return std::wstring_view(line).starts_with(kPrefix);
}

std::wstring FingerprintLine(const std::wstring& path, const Fingerprint& print) {
    return std::wstring(kPrefix) + std::to_wstring(print.size) + L":" + std::to_wstring(print.written) + L":" + path;
}

std::optional<FingerprintEntry> ParseFingerprintLine(const std::wstring& line) {
    if (!IsFingerprintLine(line)) {
        return std::nullopt;
    }
    // Two numbers, then the path, which may hold a colon of its own (after the drive letter).
    const std::size_t first = line.find(L':', kPrefix.size());
    // The second search runs only when a first colon was found. The search for the first starts
    // past the prefix's own colon.
    const std::size_t second = first == std::wstring::npos ? first : line.find(L':', first + 1);
    // For "*F:12:34:C:\a", first is 5 and second is 8, and the path is "C:\a". A line ending at
    // its second colon has no path and is rejected.
    if (second == std::wstring::npos || second + 1 >= line.size()) {
        return std::nullopt;
    }
    auto size = Number(std::wstring_view(line).substr(kPrefix.size(), first - kPrefix.size()));
    auto written = Number(std::wstring_view(line).substr(first + 1, second - first - 1));
    if (!size || !written) {
        return std::nullopt;
    }
    return FingerprintEntry{line.substr(second + 1), {*size, *written}};
}

std::optional<Fingerprint> TakeFingerprint(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    // The two 32-bit halves of the size and of the last-write FILETIME are joined into one 64-bit
    // number each.
    return Fingerprint{(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                       (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                           data.ftLastWriteTime.dwLowDateTime};
}

std::vector<std::wstring> FingerprintLines(const std::vector<std::wstring>& files) {
    std::vector<std::wstring> lines;
    lines.reserve(files.size());
    for (const auto& file : files) {
        if (auto print = TakeFingerprint(file)) {
            lines.push_back(FingerprintLine(file, *print));
        }
    }
    return lines;
}

std::vector<std::wstring> ChangedSinceRecorded(const std::vector<std::wstring>& files,
                                               const std::vector<std::wstring>& fingerprintLines) {
    // A file related twice keeps both fingerprints: it is unchanged while it matches either.
    std::unordered_multimap<std::wstring, Fingerprint> recorded;
    for (const auto& line : fingerprintLines) {
        if (auto entry = ParseFingerprintLine(line)) {
            recorded.emplace(ToUpper(entry->path), entry->print);
        }
    }
    std::vector<std::wstring> changed;
    // When no line parses, no file can differ, so nothing is listed.
    if (recorded.empty()) {
        return changed;
    }
    for (const auto& file : files) {
        auto [first, last] = recorded.equal_range(ToUpper(file));
        // A file with no recorded fingerprint is skipped.
        if (first == last) {
            continue;
        }
        auto now = TakeFingerprint(file);
        // A file that is missing or cannot be looked at now is skipped, not reported as changed.
        if (!now) {
            continue;
        }
        bool same = false;
        for (auto it = first; it != last && !same; ++it) {
            same = it->second == *now;
        }
        if (!same) {
            changed.push_back(file);
        }
    }
    return changed;
}

} // namespace ruvex
