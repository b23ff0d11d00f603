// Inputs for the benchmarks: the real style sheets of tests/data, their
// concatenation, generated sheets and generated host documents. Everything
// here is made outside the timed loops and is deterministic, so two runs (and
// the peers of compare.sh) see the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rv12::bench {

struct NamedText {
    std::string name;  // file name without its folder
    std::string text;
};

// The style sheets of the data folder (tests/data/*.css), in name order.
// Exits with a message when the folder holds none.
const std::vector<NamedText>& CorpusFiles();

// All corpus files, each followed by a line break, repeated until the text
// holds at least minBytes bytes. copies receives the number of repetitions.
std::string CorpusConcatenation(size_t minBytes, int* copies = nullptr);

// The size of the concatenation: at least 8 MiB, enough that per-call costs vanish.
constexpr size_t kConcatenationBytes = size_t(8) << 20;

// A sheet of rules rules, one selector each, every selector name distinct
// (element and class names of several families), written the way people
// write unminified CSS: two-space indents, one declaration a line, now and
// then a comment. Each rule mixes longhands (color, font-size, text-indent,
// ...) with shorthands (font, margin, padding, border, list-style, ...);
// a rule is about 200 bytes. Another variant draws other names and values
// of the same kinds (variant 0 is the sheet of write-rules).
std::string GeneratedSheet(int rules, uint32_t variant = 0);

// A sheet of rules short rules ("s12 { color: red }"), every name distinct:
// the style block, not the parse, dominates its import, so it shows how the
// block's growth scales.
std::string NamesSheet(int rules);

// The bytes of a whole DocumentBlock: the 14-byte header, one section of
// kind 2, the style list and records (each record: fixed part, UTF-16 name,
// the given attribute entries). records holds complete records back to back.
std::vector<uint8_t> DocumentFromRecords(const std::vector<uint8_t>& records, uint32_t count);

// A document of styles styles (at most 65,535): a "Normal" base, then
// paragraph and character styles, each based on an earlier style at some
// distance (near, far, or none), with varied faces, sizes, weights, colors,
// indents, spacing, alignment, frames and lists, so that the reduction
// against the parent leaves a realistic mix.
// Another variant draws other records of the same kinds (variant 0 is the
// document the series use).
std::vector<uint8_t> GeneratedDocument(int styles, uint32_t variant = 0);

// The records of GeneratedDocument(styles), copies times over (at most 65,535
// styles in all; the parents of every copy are the first copy's styles): a
// document as large as a generated one of styles x copies styles whose
// records, and so the work and the branches each takes, repeat every styles
// styles.
std::vector<uint8_t> RepeatedDocument(int styles, int copies);

// The records of an import's style block (header stripped), keeping only
// those whose name the export accepts, and their count.
struct Records {
    std::vector<uint8_t> bytes;
    uint32_t count = 0;
};
Records ExportableRecords(const uint8_t* block, size_t size);

// The style counts of the generated documents that the export series use.
constexpr int kGeneratedStyleCounts[] = {1000, 2000, 4000, 8000, 16000, 32000, 60000};
// The copies of the 1,000-style document the export's repeated series use.
constexpr int kRepeatedCopies[] = {1, 60};

// How many distinct generated inputs of items items each a series point
// takes in turn, one a call: enough that one round holds at least
// kRoundItems items, the export's largest document, so that a small size is
// not one input met again and again, whose branches the processor learns
// and whose bytes stay in its caches; one where a single input is as large.
constexpr int kRoundItems = 60000;
constexpr int InputsPerRound(int items) {
    return items >= kRoundItems ? 1 : (kRoundItems + items - 1) / items;
}

// The exportable records an import of one corpus file makes (through the
// library). Exits with a message when the import fails.
Records CorpusRecords(const NamedText& file);

// How many times the records of all corpus files fit into one style list
// (65,535 styles); 0 when the corpus makes no record.
int CorpusCopies();

// The records of all corpus files, in name order, copies times over.
Records AllCorpusRecords(int copies);

}  // namespace rv12::bench
