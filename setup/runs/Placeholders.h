// The two folder placeholders of SETUP.INF values, and the "%s" of the framework-style messages.
#pragma once

#include <string>

namespace setup {

// Replaces every "<Program Folder>" (any case) by programFiles, then every "<Setup Folder>" by installFolder.
[[nodiscard]] std::wstring ExpandPlaceholders(const std::wstring& value, const std::wstring& programFiles,
                                              const std::wstring& installFolder);

// pattern with its "%s" replaced by argument.
[[nodiscard]] std::wstring WithArgument(const std::wstring& pattern, const std::wstring& argument);

} // namespace setup
