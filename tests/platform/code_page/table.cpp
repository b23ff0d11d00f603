/*
 * Measures the ANSI code page by converting each UTF-16 unit and each byte on its own, and turns
 * the result into text and back. MeasureCodePage fills a CodePageTable, FormatTable writes it as
 * runs of equal rules, and ParseTable reads such text, demanding that each unit and byte be
 * covered exactly once. Only one surrogate pair is stored, so FirstPairNotGiving must confirm that
 * the others convert alike before that entry can stand for them.
 */
#include "platform/code_page/table.h"

#include <cstdio>
#include <sstream>

#include "platform/code_page.h"

namespace rv12::testing {
namespace {

// These are counts, one past the last value. Loops therefore run in unsigned: a 16-bit counter
// would wrap after FFFF and never reach kUnits.
constexpr unsigned kUnits = 0x10000;
constexpr unsigned kBytes = 0x100;
constexpr unsigned kFirstHigh = 0xD800, kLastHigh = 0xDBFF, kFirstLow = 0xDC00, kLastLow = 0xDFFF;

// FormatTable writes this text and ParseTable skips it, but the test compares the formatted table
// with the committed file in full, so a change of wording here needs a new file too.
const char* const kHeader =
    "# The ANSI code page as the system converts it without best fit:\n"
    "# WideCharToMultiByte with WC_NO_BEST_FIT_CHARS, MultiByteToWideChar with\n"
    "# no flags. Made under Wine by scripts/generate-code-page-table.\n"
    "#\n"
    "#   unit FIRST[-LAST] BYTES   each unit alone becomes BYTES (hex); \"=\" is\n"
    "#                             the byte of the unit's own value\n"
    "#   byte FIRST[-LAST] UNITS   each byte becomes UNITS (hex, four digits\n"
    "#                             each); \"=\" is the unit of the byte's value\n"
    "#   pair BYTES                every surrogate pair, high then low\n";

// Digits is a minimum width, padded with zeros. The letters are upper case, the only ones ParseHex
// accepts.
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string BytesText(const std::string& bytes) {
    std::string text;
    // Read as unsigned char, since a signed 0x80 would widen to FFFFFF80.
    for (unsigned char b : bytes) text += Hex(b, 2);
    return text;
}

std::string UnitsText(const WideString& units) {
    std::string text;
    for (WCHAR u : units) text += Hex(unsigned(u), 4);
    return text;
}

// The text of one entry, "=" where it is the value itself.
std::string UnitRule(unsigned unit, const std::string& bytes) {
    // The cast lets a byte such as E9 equal unit 00E9 where char is signed. An empty conversion
    // gives an empty rule, which ParseTable refuses.
    if (unit < kBytes && bytes.size() == 1 && (unsigned char)bytes[0] == unit) return "=";
    return BytesText(bytes);
}

std::string ByteRule(unsigned byte, const WideString& units) {
    if (units.size() == 1 && unsigned(units[0]) == byte) return "=";
    return UnitsText(units);
}

// Runs of equal rules: "KIND FIRST[-LAST] RULE" lines.
template <class RuleOf>
void WriteRuns(std::ostringstream& out, const char* kind, unsigned count, int digits, RuleOf ruleOf) {
    unsigned first = 0;
    std::string rule = ruleOf(0);
    for (unsigned i = 1; i <= count; ++i) {
        // The step at count yields a line break, which equals no rule, so the last run is written
        // as well. A run 0100-0151 is written when i reaches 0152, as first and i - 1.
        const std::string next = i < count ? ruleOf(i) : std::string("\n");
        if (next == rule) continue;
        out << kind << ' ' << Hex(first, digits);
        if (i - 1 != first) out << '-' << Hex(i - 1, digits);
        out << ' ' << rule << '\n';
        first = i;
        rule = next;
    }
}

bool ParseHex(const std::string& text, unsigned& value) {
    // Four digits at most keep the value within FFFF, so the sum below cannot overflow.
    if (text.empty() || text.size() > 4) return false;
    value = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return false;
        value = value * 16 + unsigned(digit);
    }
    return true;
}

// "FIRST" or "FIRST-LAST", within [0, limit).
bool ParseRange(const std::string& text, unsigned limit, unsigned& first, unsigned& last) {
    const size_t dash = text.find('-');
    // Without a dash, substr takes the whole text and last stays equal to first. A dash with
    // nothing after it fails, because ParseHex refuses empty text.
    if (!ParseHex(text.substr(0, dash), first)) return false;
    last = first;
    if (dash != std::string::npos && !ParseHex(text.substr(dash + 1), last)) return false;
    return first <= last && last < limit;
}

// Hex digits in groups of `digits`.
bool ParseGroups(const std::string& text, size_t digits, std::vector<unsigned>& values) {
    // With two digits per group, 3F3F gives 3F and 3F; a leftover digit fails the whole text.
    if (text.empty() || text.size() % digits != 0) return false;
    values.clear();
    for (size_t at = 0; at < text.size(); at += digits) {
        unsigned value = 0;
        if (!ParseHex(text.substr(at, digits), value)) return false;
        values.push_back(value);
    }
    return true;
}

}  // namespace

CodePageTable MeasureCodePage() {
    CodePageTable table;
#ifdef _WIN32
    table.codePage = GetACP();
#else
    table.codePage = 1252;
#endif
    table.unitBytes.resize(kUnits);
    for (unsigned u = 0; u < kUnits; ++u) {
        const WCHAR unit = WCHAR(u);
        ToAnsi(&unit, 1, table.unitBytes[u]);
    }
    table.byteUnits.resize(kBytes);
    for (unsigned b = 0; b < kBytes; ++b) {
        const char byte = char(b);
        ToWide(&byte, 1, table.byteUnits[b]);
    }
    // Both halves go in one call, as the table records the pair's bytes and not those of each
    // half.
    const WCHAR pair[] = {WCHAR(kFirstHigh), WCHAR(kFirstLow)};
    ToAnsi(pair, 2, table.pairBytes);
    return table;
}

std::string FirstPairNotGiving(const std::string& bytes) {
    WideString pairs;
    // 1024 high times 1024 low surrogates, two units each.
    pairs.reserve(2u * 1024 * 1024);
    for (unsigned high = kFirstHigh; high <= kLastHigh; ++high) {
        for (unsigned low = kFirstLow; low <= kLastLow; ++low) {
            pairs += WCHAR(high);
            pairs += WCHAR(low);
        }
    }
    std::string converted;
    ToAnsi(pairs.data(), pairs.size(), converted);
    const size_t count = pairs.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        // Each pair must take the same number of bytes, so pair i starts at i times that size. A
        // text that ends early differs at the first pair it lacks, so the position never passes
        // the end, where compare would throw. Empty bytes report the first pair at once.
        if (bytes.empty() || converted.compare(i * bytes.size(), bytes.size(), bytes) != 0)
            return Hex(unsigned(pairs[2 * i]), 4) + " " + Hex(unsigned(pairs[2 * i + 1]), 4);
    }
    if (converted.size() != count * bytes.size()) return "bytes after the last pair";
    return std::string();
}

std::string FormatTable(const CodePageTable& table) {
    std::ostringstream out;
    out << kHeader << "code-page " << table.codePage << '\n';
    WriteRuns(out, "unit", kUnits, 4, [&](unsigned u) { return UnitRule(u, table.unitBytes[u]); });
    WriteRuns(out, "byte", kBytes, 2, [&](unsigned b) { return ByteRule(b, table.byteUnits[b]); });
    out << "pair " << BytesText(table.pairBytes) << '\n';
    return out.str();
}

std::string ParseTable(const std::string& text, CodePageTable& table) {
    table = CodePageTable();
    table.unitBytes.resize(kUnits);
    table.byteUnits.resize(kBytes);
    // Flags record coverage, because an entry's content alone would not show whether a line had
    // set it.
    std::vector<bool> unitSeen(kUnits), byteSeen(kBytes);
    bool pairSeen = false;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind, range, rule, extra;
        fields >> kind >> range >> rule;
        if (kind == "code-page") {
            table.codePage = 0;
            for (char c : range) {
                // Checked before the multiplication, which caps the number at 999999 and keeps it
                // from overflowing.
                if (c < '0' || c > '9' || table.codePage > 99999) return where + "bad code page";
                table.codePage = table.codePage * 10 + unsigned(c - '0');
            }
            continue;
        }
        if (kind == "pair") {
            std::vector<unsigned> bytes;
            // A pair line has no range: its bytes are the second field, so a third is an error.
            if (!ParseGroups(range, 2, bytes) || !rule.empty()) return where + "bad pair line";
            for (unsigned b : bytes) table.pairBytes += char(b);
            pairSeen = true;
            continue;
        }
        if (fields >> extra) return where + "too many fields";
        const bool units = kind == "unit";
        if (!units && kind != "byte") return where + "unknown kind \"" + kind + "\"";
        unsigned first = 0, last = 0;
        if (!ParseRange(range, units ? kUnits : kBytes, first, last)) return where + "bad range";
        std::vector<unsigned> values;
        // For "=" the values stay empty, and the loops over them below add nothing.
        if (rule != "=" && !ParseGroups(rule, units ? 2 : 4, values)) return where + "bad conversion";
        for (unsigned i = first; i <= last; ++i) {
            std::vector<bool>& seen = units ? unitSeen : byteSeen;
            if (seen[i]) return where + "covered twice: " + Hex(i, units ? 4 : 2);
            seen[i] = true;
            if (units) {
                // Casting unit 0100 to char would keep only its low byte, 00, so "=" is refused
                // from there on.
                if (rule == "=" && i >= kBytes) return where + "no byte of that value: " + Hex(i, 4);
                std::string& bytes = table.unitBytes[i];
                if (rule == "=") bytes = std::string(1, char(i));
                for (unsigned b : values) bytes += char(b);
            } else {
                WideString& wide = table.byteUnits[i];
                if (rule == "=") wide = WideString(1, WCHAR(i));
                for (unsigned u : values) wide += WCHAR(u);
            }
        }
    }
    for (unsigned u = 0; u < kUnits; ++u) {
        if (!unitSeen[u]) return "no line for unit " + Hex(u, 4);
    }
    for (unsigned b = 0; b < kBytes; ++b) {
        if (!byteSeen[b]) return "no line for byte " + Hex(b, 2);
    }
    // The code page starts at 0, so this catches a missing line as well as one that gives 0.
    if (!pairSeen || table.codePage == 0) return "no pair or code-page line";
    return std::string();
}

}  // namespace rv12::testing
