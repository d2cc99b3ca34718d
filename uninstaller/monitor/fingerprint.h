// What a recorded file looked like when it was recorded: its size and last-write time, kept in the record
// as a line of its own, so that every command that carries the record's lines carries them too.
//
//   "*F:" + size + ":" + last-write time (100 ns since 1601, UTC) + ":" + the file's path
//
// Like a registry line it starts with "*", which no path and no other line can: it is never listed as a file
// and never handed to a deletion. A record without these lines is one written before they existed: its files
// count as unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ruvex {

struct Fingerprint {
    std::uint64_t size = 0;
    std::uint64_t written = 0; // last-write time
    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

struct FingerprintEntry {
    std::wstring path;
    Fingerprint print;
};

[[nodiscard]] bool IsFingerprintLine(const std::wstring& line) noexcept;
[[nodiscard]] std::wstring FingerprintLine(const std::wstring& path, const Fingerprint& print);
// Nothing for a line that is not of the form.
[[nodiscard]] std::optional<FingerprintEntry> ParseFingerprintLine(const std::wstring& line);

// The file's fingerprint as it stands; nothing when it cannot be looked at (or is a folder).
[[nodiscard]] std::optional<Fingerprint> TakeFingerprint(const std::wstring& path);
// The lines of the files that can be looked at now, in their order.
[[nodiscard]] std::vector<std::wstring> FingerprintLines(const std::vector<std::wstring>& files);

// The files that exist and differ from every fingerprint recorded for them (without regard to case of the
// path), in the order of files. A file with no fingerprint, or one that cannot be looked at, is not listed.
[[nodiscard]] std::vector<std::wstring> ChangedSinceRecorded(const std::vector<std::wstring>& files,
                                                             const std::vector<std::wstring>& fingerprintLines);

} // namespace ruvex
