// Text from a sheet made safe to show: a terminal obeys the control
// characters it is sent (ESC starts a command, CSI = 0x9B in 8-bit terms,
// U+202E turns the rest of a line around), so none of them is ever written
// raw to a terminal or into a text report.
#pragma once

#include <string>
#include <string_view>

namespace rv12css {

// The characters that reorder or hide text: the bidirectional embeddings,
// overrides, isolates and marks.
bool IsBidiControl(char32_t c);

// UTF-8 with every control character written as an escape that shows it:
// C0 controls other than tab, line feed and the CR of a CR LF, DEL and a byte that is no part
// of well-formed UTF-8 as "\x1B", C1 controls and bidi controls as "\u202E".
// Everything else stays as it is.
std::string VisibleText(std::string_view utf8);

// Whether standard output (or standard error) is a terminal.
bool StandardOutputIsTerminal();

}  // namespace rv12css
