/*
 * Keeps a wide-character buffer in a file as raw bytes with a four-unit checksum at its end:
 * WriteUnits appends the checksum to the caller's string and writes it, and ReadUnits checks and
 * strips it, leaving units empty on any failure.
 */
#include "uninstaller/monitor/cachefile.h"

#include "base/codec.h"

#include <cstring>

namespace ruvex::cachefile {

bool ReadUnits(const std::wstring& path, std::wstring& units) {
    units.clear();
    std::string bytes;
    // Eight bytes is the checksum's four units alone, and an odd byte count cannot hold whole
    // units.
    if (!ReadFileBytes(path, bytes) || bytes.size() % 2 != 0 || bytes.size() < 8) {
        return false;
    }
    units.resize(bytes.size() / 2);
    std::memcpy(units.data(), bytes.data(), bytes.size());
    bytes = {};
    Reader sum{std::wstring_view(units).substr(units.size() - 4)};
    const bool sound = sum.Get(4) == Checksum(std::wstring_view(units).substr(0, units.size() - 4));
    // On a mismatch the content is dropped, so a damaged file reads as empty.
    units.resize(sound ? units.size() - 4 : 0);
    return sound;
}

FileResult WriteUnits(const std::wstring& path, std::wstring& units) {
    Put(units, Checksum(units), 4);
    return ReplaceFileContents(
        path, std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(wchar_t)));
}

} // namespace ruvex::cachefile
