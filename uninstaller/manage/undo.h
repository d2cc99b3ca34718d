// Undo: a kept run put back where it came from.
#pragma once

#include "uninstaller/manage/quarantine.h"
#include "uninstaller/monitor/RunHost.h"

#include <string>
#include <vector>

namespace ruvex {

struct UndoRequest {
    std::wstring dataFolder;
    std::wstring windowsFolder;
    std::wstring systemFolder; // where reg.exe is
};

struct UndoOutcome {
    RunRefusal refused = RunRefusal::None; // the run was not the program's own: nothing was restored
    FileResult database;                   // uninstall.dat could not be read or rewritten: nothing was restored
    std::size_t restored = 0;              // files put back
    std::vector<std::wstring> occupied;    // a file stands there now: it stays, and so does the kept one
    std::vector<std::wstring> failed;      // could not be put back (a link on the way, no access): still kept
    bool registryFailed = false;           // the registry backup could not be imported
    bool winIniFailed = false;             // win.ini could not be rewritten
    bool recordJoined = false;             // a record of the name was there: the lines went into it
    bool runRemoved = false;               // everything came back: the run is gone
};

// Puts back each file (never through a link, never over a file that stands there now), the registry from the
// run's backup (services registered with the service manager again), the win.ini sections that are missing,
// and the record. What came back is taken out of the run; the run goes when nothing is left in it.
[[nodiscard]] UndoOutcome UndoKeptRun(const KeptRun& run, const UndoRequest& request);
// The result message of an undo.
[[nodiscard]] std::wstring UndoMessage(const KeptRun& run, const UndoOutcome& outcome);

// The win.ini sections (header and lines up to the next empty or "[" line) that the headers name, as they
// stand in lines.
[[nodiscard]] std::vector<std::wstring> WinIniSectionLines(const std::vector<std::wstring>& lines,
                                                           const std::vector<std::wstring>& headers);
// lines with each section of sections (as WinIniSectionLines gives them) added at the end whose header
// lines does not hold: as the uninstall took it out, so that win.ini comes back as it was.
[[nodiscard]] std::vector<std::wstring> WithWinIniSections(std::vector<std::wstring> lines,
                                                           const std::vector<std::wstring>& sections);
// The database with a kept record put back: the lines of its body that the first record of its name does not
// hold yet go after that record's header (joined, when there were any), else the record is added at the end.
[[nodiscard]] std::vector<std::wstring> WithRecordBack(std::vector<std::wstring> lines,
                                                       const std::vector<std::wstring>& record, bool& joined);

} // namespace ruvex
