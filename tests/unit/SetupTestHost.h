// A scripted host for the setup program's runs: folders under a temporary folder, boxes recorded.
#pragma once

#include "setup/runs/SetupHost.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

// Stands in for the real host: every folder query answers with a path under one temporary folder,
// and warnings and errors are appended to vectors instead of being shown, so tests compare the
// exact texts a run produced.
class SetupTestHost : public setup::SetupHost {
public:
    // Programs is created before Programs\Startup because CreateDirectoryW makes only the last
    // folder of a path.
    SetupTestHost() {
        for (const wchar_t* name : {L"Program Files", L"Programs", L"Programs\\Startup", L"Desktop", L"SendTo"}) {
            CreateDirectoryW((root / name).c_str(), nullptr);
        }
    }
    std::optional<std::wstring> ProgramFilesDir() override { return root / L"Program Files"; }
    std::optional<std::wstring> ShellFolderPath(setup::ShellFolder which) override {
        switch (which) {
        case setup::ShellFolder::Programs:
            return root / L"Programs";
        case setup::ShellFolder::Startup:
            return root / L"Programs\\Startup"; // inside Programs, as Windows lays them out
        case setup::ShellFolder::Desktop:
            return root / L"Desktop";
        case setup::ShellFolder::SendTo:
            // SendTo, and any value outside the listed cases, falls through to the SendTo folder
            // below.
            break;
        }
        return root / L"SendTo";
    }
    void Warning(const std::wstring& text) override { warnings.push_back(text); }
    void Error(const std::wstring& text) override { errors.push_back(text); }

    testsupport::TempFolder root{L"host"};
    std::vector<std::wstring> warnings;
    std::vector<std::wstring> errors;
};
