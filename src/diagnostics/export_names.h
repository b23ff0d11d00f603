// The export's names for what the tools show beside its text.
#pragma once

#include <optional>
#include <string>

namespace rv12::diagnostics {

// The selector the export writes for a style name: the name in the code
// page, each blank as "_". Nothing for a name the export refuses.
std::optional<std::string> ExportedSelector(const std::u16string& name);

}  // namespace rv12::diagnostics
