/*
 * Reads and writes uninstall.dat: it lists record names, splits one record's body by line kind,
 * appends new records or bodies, and reads or replaces the whole file as a table. Each call opens
 * the file, works and closes it before returning, so no call leaves state for the next. After each
 * reading loop the reader's error decides whether the result counts as failed. Whatever was
 * gathered before a failure stays in the lists.
 */
#include "uninstaller/monitor/database.h"

#include "base/codec.h"
#include "base/text.h"
#include "uninstaller/monitor/fingerprint.h"

namespace ruvex {

namespace {

// Reports the bytes read so far on every 20th line, as every long loop does.
class ByteProgress {
public:
    // Without a host nothing is reported. A zero size leaves the bar's maximum unset, though Line
    // still counts.
    ByteProgress(RunHost* host, std::uint64_t size) : host_(host) {
        if (host_ && size > 0) {
            host_->SetProgressMax(static_cast<double>(size));
        }
    }
    void Line(const std::wstring& line) {
        ++count_;
        // The position adds each line's ANSI length plus two for its line end, so it follows file
        // bytes: 40 lines of 10 characters reach 480.
        position_ += AnsiLength(line) + 2;
        // Only every 20th line reaches the host, so the last batch of fewer than 20 lines is never
        // reported.
        if (host_ && count_ % 20 == 0) {
            host_->SetProgressPos(ProgressBar::Wait, static_cast<double>(position_));
        }
    }

private:
    RunHost* host_;
    std::uint64_t count_ = 0;
    std::uint64_t position_ = 0;
};

// Moves the reader past the first header that names the software; false when there is none.
bool SeekHeader(LineReader& reader, const std::wstring& header) {
    // Stops on the header line itself, so the reader's next line is the record's first body line.
    // A later duplicate header is never reached.
    std::wstring line;
    while (reader.Next(line)) {
        if (TextEquals(line, header)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::wstring DatabasePath(const std::wstring& dataFolder) {
    return dataFolder + L"\\uninstall.dat";
}

bool IsHeaderLine(const std::wstring& line) noexcept {
    return FirstChar(line) == L'[';
}
bool IsWinIniLine(const std::wstring& line) noexcept {
    return FirstChar(line) == L'-';
}
bool IsRegistryLine(const std::wstring& line) noexcept {
    // A fingerprint line also starts with "*", so it is taken out here, keeping the registry and
    // fingerprint kinds apart.
    return FirstChar(line) == L'*' && !IsFingerprintLine(line);
}
std::wstring HeaderFor(const std::wstring& name) {
    return L"[" + name + L"]";
}

bool DatabaseExists(const std::wstring& dataFolder) {
    return FileExists(DatabasePath(dataFolder));
}

FileResult CreateEmptyDatabase(const std::wstring& dataFolder) {
    return CreateEmptyFileIfMissing(DatabasePath(dataFolder));
}

SoftwareNames ListSoftwareNames(const std::wstring& dataFolder, RunHost& host) {
    SoftwareNames result;
    LineReader reader;
    // A missing file is no error: the empty list comes back with read left as it was.
    if (!DatabaseExists(dataFolder)) {
        return result;
    }
    if (!reader.Open(DatabasePath(dataFolder))) {
        result.read = FileResult::ReadFailed(reader.Error(), DatabasePath(dataFolder));
        return result;
    }
    ByteProgress progress(&host, reader.Size());
    std::wstring line;
    while (reader.Next(line)) {
        progress.Line(line);
        // A lone "[" starts a record but names nothing: there is no text between its first and last character.
        if (IsHeaderLine(line) && line.size() >= 2) {
            // Drops the first and last character, e.g. "[Foo]" gives "Foo".
            result.names.push_back(line.substr(1, line.size() - 2));
        }
    }
    // The loop ends both at the end of the file and on a read failure, and only the reader's error
    // tells the two apart.
    if (reader.Error() != ERROR_SUCCESS) {
        result.read = FileResult::ReadFailed(reader.Error(), DatabasePath(dataFolder));
    }
    return result;
}

SoftwareRecord ReadRecord(const std::wstring& dataFolder, const std::wstring& name) {
    SoftwareRecord record;
    LineReader reader;
    // A failed open or a header that is not found leaves the record empty; only the reader's error
    // below makes that a failure.
    if (reader.Open(DatabasePath(dataFolder)) && SeekHeader(reader, HeaderFor(name))) {
        std::wstring line;
        // The body runs to the next header or the end of the file, so lines appended later without
        // a header belong to the last record.
        while (reader.Next(line) && !IsHeaderLine(line)) {
            if (IsWinIniLine(line)) {
                record.winIni.push_back(line.substr(1));
            } else if (IsFingerprintLine(line)) {
                record.fingerprints.push_back(line);
            } else if (IsRegistryLine(line)) {
                record.registry.push_back(line);
            } else {
                record.files.push_back(line);
            }
        }
    }
    if (reader.Error() != ERROR_SUCCESS) {
        record.read = FileResult::ReadFailed(reader.Error(), DatabasePath(dataFolder));
    }
    return record;
}

// Files come first, then each section with a leading "-", which ReadRecord strips again.
static std::vector<std::wstring> BodyLines(const std::vector<std::wstring>& files,
                                           const std::vector<std::wstring>& sections) {
    std::vector<std::wstring> lines(files);
    for (const auto& section : sections) {
        lines.push_back(L"-" + section);
    }
    return lines;
}

FileResult AppendRecord(const std::wstring& dataFolder, const std::wstring& name,
                        const std::vector<std::wstring>& files, const std::vector<std::wstring>& sections,
                        const std::vector<std::wstring>& registry, const std::vector<std::wstring>& fingerprints) {
    // The header comes first, then files, sections, registry and fingerprint lines. ReadRecord
    // sorts by each line's first character, so it gets back the same lists.
    std::vector<std::wstring> lines{HeaderFor(name)};
    auto body = BodyLines(files, sections);
    lines.insert(lines.end(), body.begin(), body.end());
    lines.insert(lines.end(), registry.begin(), registry.end());
    lines.insert(lines.end(), fingerprints.begin(), fingerprints.end());
    return AppendLines(DatabasePath(dataFolder), lines);
}

FileResult AppendRecordBody(const std::wstring& dataFolder, const std::vector<std::wstring>& files,
                            const std::vector<std::wstring>& sections) {
    // No header is written: these lines join whichever record ends the file, so they belong to the
    // record AppendRecord just wrote only if nothing came between.
    return AppendLines(DatabasePath(dataFolder), BodyLines(files, sections));
}

FileLines ReadAllLines(const std::wstring& dataFolder, RunHost* host) {
    const std::wstring path = DatabasePath(dataFolder);
    if (!DatabaseExists(dataFolder)) {
        return {};
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    std::uint64_t size = 0;
    // If the attributes cannot be read, the size stays 0 and the bar gets no maximum; the read
    // below still decides success.
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    ByteProgress progress(host, size);
    return ReadAnsiLines(path, [&](const std::wstring& line) { progress.Line(line); });
}

FileResult CheckDatabaseRewritable(const std::wstring& dataFolder) {
    // The whole file is read first, so a database that cannot be read whole fails before the
    // rewrite test is made.
    if (FileLines table = ReadAllLines(dataFolder); !table.result) {
        return table.result;
    }
    return CheckRewritable(DatabasePath(dataFolder));
}

FileResult WriteAllLines(const std::wstring& dataFolder, const std::vector<std::wstring>& lines, EmptyLines empty) {
    if (empty == EmptyLines::Keep) {
        return ReplaceFileLines(DatabasePath(dataFolder), lines);
    }
    std::vector<std::wstring> kept;
    kept.reserve(lines.size());
    for (const auto& line : lines) {
        // With Drop, e.g. {"[A]", "", "C:\x"} is written as two lines.
        if (!line.empty()) {
            kept.push_back(line);
        }
    }
    return ReplaceFileLines(DatabasePath(dataFolder), kept);
}

} // namespace ruvex
