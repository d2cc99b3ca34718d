// What the caches of the walk and of the missing-file check share: a file of UTF-16 units (any name a folder
// can hold), numbers in units, a checksum at the end, and git's racy-timestamp rule.
#pragma once

#include "base/safefile.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ruvex::cachefile {

// Git's racy-timestamp rule: a folder looked at within these seconds of its stamp may have changed again
// within the same tick of the file system's clock (two seconds on some, a jiffy under Linux) and kept that
// stamp; such a folder is looked at again next time.
inline constexpr std::uint64_t kRacyTicks = 5ull * 10'000'000;

inline std::uint64_t Ticks(const FILETIME& t) noexcept {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

inline std::uint64_t Now() noexcept {
    FILETIME t;
    GetSystemTimeAsFileTime(&t);
    return Ticks(t);
}

inline std::uint64_t Checksum(std::wstring_view units) noexcept {
    std::uint64_t h = 14695981039346656037ull;
    for (wchar_t c : units) {
        h = (h ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    }
    return h;
}

inline void Put(std::wstring& out, std::uint64_t value, int units) {
    for (int k = 0; k < units; ++k) {
        out.push_back(static_cast<wchar_t>((value >> (16 * k)) & 0xFFFF));
    }
}

inline void PutText(std::wstring& out, std::wstring_view text, int units) {
    Put(out, text.size(), units);
    out.append(text);
}

// Reads what Put wrote; once past the end (a file cut short) every read gives 0 and ok turns false.
struct Reader {
    std::wstring_view units;
    std::size_t at = 0;
    bool ok = true;

    std::uint64_t Get(int n) {
        if (units.size() - at < static_cast<std::size_t>(n)) {
            ok = false;
            at = units.size();
            return 0;
        }
        std::uint64_t value = 0;
        for (int k = 0; k < n; ++k) {
            value |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(units[at++])) << (16 * k);
        }
        return value;
    }
    std::wstring_view Text(int n) {
        const std::size_t size = static_cast<std::size_t>(Get(n));
        if (!ok || units.size() - at < size) {
            ok = false;
            return {};
        }
        std::wstring_view text = units.substr(at, size);
        at += size;
        return text;
    }
    // A name the walk could have listed: one part of a path, nothing that would climb out of its folder.
    std::wstring_view Name() {
        std::wstring_view name = Text(1);
        if (name.empty() || name == L"." || name == L".." || name.find_first_of(L"\\/:") != std::wstring_view::npos ||
            name.find(L'\0') != std::wstring_view::npos) {
            ok = false;
        }
        return name;
    }
};

// The units of a cache file (empty when it is missing, unreadable or of an odd size: no cache), and whether its
// checksum holds; the checksum's units are taken off.
[[nodiscard]] bool ReadUnits(const std::wstring& path, std::wstring& units);
// Adds the checksum and writes the units through the safe rewrite.
[[nodiscard]] FileResult WriteUnits(const std::wstring& path, std::wstring& units);

} // namespace ruvex::cachefile
