#include "inputs.h"

#include "host.h"
#include "hostformat/byte_io.h"
#include "hostformat/document_shape.h"
#include "hostformat/style_block.h"
#include "hostformat/style_record.h"

#include <dirent.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#ifndef RV12_BENCH_DATA_DIR
// Used when the build does not define a directory. Being relative, it is resolved against the
// directory the program is started in.
#define RV12_BENCH_DATA_DIR "tests/data"
#endif

namespace rv12::bench {

namespace {

// Small, fast and the same everywhere: the generators must not depend on
// the standard library's distributions.
class Lcg {
public:
    explicit Lcg(uint64_t seed) : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    uint32_t Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps the top 31 bits, as the low bits of a generator that wraps at a power of two
        // repeat after short periods. Results lie below 2^31.
        return uint32_t(state_ >> 33);
    }
    // n must not be 0. The result runs from 0 to n - 1.
    uint32_t Below(uint32_t n) { return Next() % n; }
    bool OneIn(uint32_t n) { return Below(n) == 0; }

private:
    uint64_t state_;
};

// N is deduced from the array, so a list can grow without a count to keep in step. Growing one
// still changes every generated input that draws from it.
template <size_t N>
const char* Pick(Lcg& rng, const char* const (&choices)[N]) {
    return choices[rng.Below(N)];
}

// The environment variable wins over the built-in directory; an empty value counts as unset.
std::string DataDir() {
    const char* dir = std::getenv("RV12_BENCH_DATA");
    return dir != nullptr && *dir != 0 ? dir : RV12_BENCH_DATA_DIR;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// --- sheets ------------------------------------------------------------

const char* const kElements[] = {"p", "h1", "h2", "h3", "li", "span", "div", "td", "blockquote", "pre"};
const char* const kClassStems[] = {"note", "title", "item", "entry", "lead", "caption", "card", "nav"};
const char* const kStyleStems[] = {"Body_Text_", "Heading_", "List_Paragraph_", "Quote_", "Caption_"};
const char* const kFaces[] = {"Arial",
                              "Georgia, serif",
                              "'Times New Roman', Times, serif",
                              "Verdana, sans-serif",
                              "\"Courier New\", monospace",
                              "Tahoma",
                              "Garamond"};
const char* const kNamedColors[] = {"red", "navy", "teal", "maroon", "gray", "black", "silver", "olive"};
const char* const kBorderStyles[] = {"solid", "dashed", "dotted", "double", "groove"};
const char* const kAligns[] = {"left", "right", "center", "justify"};
const char* const kLengthUnits[] = {"pt", "px", "em", "mm"};

void AppendName(std::string& out, int index, Lcg& rng) {
    char buffer[64];
    switch (index % 4) {
        case 0:  // element.class
            std::snprintf(buffer, sizeof buffer, "%s.%s-%d", Pick(rng, kElements),
                          Pick(rng, kClassStems), index);
            break;
        case 1:  // .class
            std::snprintf(buffer, sizeof buffer, ".%s-%d", Pick(rng, kClassStems), index);
            break;
        case 2:  // a host style name
            std::snprintf(buffer, sizeof buffer, "%s%d", Pick(rng, kStyleStems), index);
            break;
        default:  // element#id, which the import keeps as a class part
            std::snprintf(buffer, sizeof buffer, "%s#%s%d", Pick(rng, kElements), Pick(rng, kClassStems),
                          index);
            break;
    }
    out += buffer;
}

void AppendDeclaration(std::string& out, int kind, Lcg& rng) {
    char buffer[160];
    const char* unit = Pick(rng, kLengthUnits);
    switch (kind) {
        case 0: std::snprintf(buffer, sizeof buffer, "color: #%06x", rng.Below(0x1000000)); break;
        case 1:
            std::snprintf(buffer, sizeof buffer, "background-color: rgb(%u, %u, %u)", rng.Below(256),
                          rng.Below(256), rng.Below(256));
            break;
        case 2:  // shorthand
            std::snprintf(buffer, sizeof buffer, "font: %s%s%upt %s", rng.OneIn(2) ? "italic " : "",
                          rng.OneIn(2) ? "bold " : "", 8 + rng.Below(17), Pick(rng, kFaces));
            break;
        case 3: std::snprintf(buffer, sizeof buffer, "font-family: %s", Pick(rng, kFaces)); break;
        case 4: std::snprintf(buffer, sizeof buffer, "font-size: %upx", 9 + rng.Below(24)); break;
        case 5:
            std::snprintf(buffer, sizeof buffer, "font-weight: %s", rng.OneIn(2) ? "bold" : "normal");
            break;
        case 6:  // shorthand, two sides
            std::snprintf(buffer, sizeof buffer, "margin: %u%s %u%s", rng.Below(20), unit, rng.Below(20),
                          unit);
            break;
        case 7:  // shorthand, four sides
            std::snprintf(buffer, sizeof buffer, "padding: %upx %upx %upx %upx", rng.Below(12),
                          rng.Below(12), rng.Below(12), rng.Below(12));
            break;
        case 8:  // shorthand
            std::snprintf(buffer, sizeof buffer, "border: %upx %s %s", 1 + rng.Below(3),
                          Pick(rng, kBorderStyles), Pick(rng, kNamedColors));
            break;
        case 9: std::snprintf(buffer, sizeof buffer, "text-align: %s", Pick(rng, kAligns)); break;
        case 10: std::snprintf(buffer, sizeof buffer, "text-indent: %u%s", rng.Below(30), unit); break;
        case 11:
            if (rng.OneIn(2)) {
                std::snprintf(buffer, sizeof buffer, "line-height: 1.%u", rng.Below(10));
            } else {
                std::snprintf(buffer, sizeof buffer, "line-height: %upt", 10 + rng.Below(20));
            }
            break;
        case 12:
            std::snprintf(buffer, sizeof buffer, "text-decoration: %s",
                          rng.OneIn(2) ? "underline" : "line-through");
            break;
        case 13:  // shorthand
            std::snprintf(buffer, sizeof buffer, "list-style: %s inside",
                          rng.OneIn(2) ? "square" : (rng.OneIn(2) ? "decimal" : "lower-roman"));
            break;
        case 14:
            std::snprintf(buffer, sizeof buffer, "margin-left: %u.%u%s", rng.Below(5), rng.Below(10),
                          unit);
            break;
        case 15:  // shorthand, one side
            std::snprintf(buffer, sizeof buffer, "border-bottom: 1px %s #%03x", Pick(rng, kBorderStyles),
                          rng.Below(0x1000));
            break;
        case 16:
            std::snprintf(buffer, sizeof buffer, "display: %s", rng.OneIn(3) ? "inline" : "block");
            break;
        case 17:
            std::snprintf(buffer, sizeof buffer, "font-style: %s", rng.OneIn(2) ? "italic" : "normal");
            break;
        case 18:
            std::snprintf(buffer, sizeof buffer, "page-break-before: %s",
                          rng.OneIn(2) ? "always" : "auto");
            break;
        default: std::snprintf(buffer, sizeof buffer, "width: %u%%", 10 + rng.Below(90)); break;
    }
    out += "  ";
    out += buffer;
    out += ";\n";
}

// Has to match the switch above: cases 0 to 18, with 19 falling to default. A new case needs a
// higher number here to be drawn at all.
constexpr int kDeclarationKinds = 20;

// --- documents ---------------------------------------------------------

namespace record = rv12::record;
namespace cf = rv12::record::cf;
namespace pf = rv12::record::pf;

const char* const kDocFaces[] = {"Arial",   "Times New Roman", "Courier New",
                                 "Georgia", "Verdana",         "Calibri"};
const int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 24};
const uint32_t kColors[] = {0x000000, 0x0000FF, 0x800000, 0x008000, 0x808080, 0x00A5FF, 0x336699};
const char* const kParagraphStems[] = {"Body Text ", "Heading ", "List Paragraph ", "Quote ",
                                       "Caption "};
const char* const kCharacterStems[] = {"Emphasis ", "Strong ", "Code ", "Hyperlink "};

// Fills the byte and the wide form of the face name alike, one unit for each byte, so the name has
// to be ASCII. A longer name is cut to leave room for a zero, but that zero is not written: the
// arrays must come in zeroed.
void SetFace(rv12::StyleRecordFields& r, const char* face) {
    const size_t n = std::min<size_t>(std::strlen(face), record::kFaceNameBytes - 1);
    for (size_t i = 0; i < n; ++i) {
        r.faceName[i] = uint8_t(face[i]);
        r.faceNameWide[i] = uint8_t(face[i]);
    }
}

// The fixed part, then the name in UTF-16 with its zero unit.
void AppendRecord(std::vector<uint8_t>& out, rv12::StyleRecordFields& fields,
                  const std::string& asciiName) {
    fields.nameSize = uint16_t(2 * (asciiName.size() + 1));
    fields.recordSize = uint32_t(record::kFixedSize + fields.nameSize);
    const size_t at = out.size();
    out.resize(at + fields.recordSize, 0);
    rv12::WriteStyleRecordFields(fields, &out[at]);
    for (size_t i = 0; i < asciiName.size(); ++i)
        out[at + record::kFixedSize + 2 * i] = uint8_t(asciiName[i]);
}

// The paragraph attributes of one style, each set or left 0 at random.
void FillParagraph(rv12::StyleRecordFields& r, Lcg& rng, uint32_t& paraFlags) {
    auto maybe16 = [&](int16_t& field, uint32_t bit, int value) {
        if (rng.OneIn(2)) return;
        field = int16_t(value);
        paraFlags |= bit;
    };
    if (rng.OneIn(3)) {
        r.paraAlign =
            uint16_t(uint32_t(rng.Below(4)) << 14 | (rng.OneIn(4) ? record::kKeepLinesTogether : 0));
        paraFlags |= pf::ParaAlign;
    }
    maybe16(r.leftIndent, pf::LeftIndent, 20 * int(rng.Below(72)));
    maybe16(r.rightIndent, pf::RightIndent, 20 * int(rng.Below(36)));
    maybe16(r.firstLineIndent, pf::FirstLineIndent, 20 * (int(rng.Below(48)) - 24));
    maybe16(r.spaceBefore, pf::SpaceBefore, 20 * int(rng.Below(24)));
    maybe16(r.spaceAfter, pf::SpaceAfter, 20 * int(rng.Below(24)));
    static const uint16_t kSpacings[] = {
        100, 115, 150, 200, record::kExactSpacing + 240, record::kExactSpacing + 360};
    if (rng.OneIn(2)) {
        r.lineSpacing = kSpacings[rng.Below(6)];
        paraFlags |= pf::LineSpacing;
    }
    if (rng.OneIn(8)) {
        r.frameFlags = uint16_t(record::kFrameLeft | record::kFrameRight | record::kFrameTop |
                                record::kFrameBottom |
                                (rng.OneIn(3) ? record::kFrameDouble : record::kFrameSingle));
        r.frameWidth = uint16_t(10 + 10 * rng.Below(4));
        r.framePadding = uint16_t(20 * rng.Below(8));
        paraFlags |= pf::FrameFlags | pf::FrameWidth | pf::FramePadding;
    }
    if (rng.OneIn(6)) {  // a list, with the parameters the import writes
        const bool bullets = rng.OneIn(2);
        r.listType = uint16_t(bullets ? record::kBullets : record::kDecimal + rng.Below(5));
        r.listParam2 = record::kListParam2Listed;
        if (bullets) {
            r.bulletChar = rng.OneIn(2) ? record::kBulletDisc : record::kBulletCircle;
            r.listParam7 = record::kListParam7Bullets;
        } else {
            r.listParam1 = record::kListParam1Numbered;
            r.listParam4 = record::kListParam4Numbered;
            r.listParam6 = record::kListParam6Numbered;
        }
        paraFlags |= pf::ListType | pf::ListParam1 | pf::ListParam6 | pf::BulletChar;
    } else {
        r.listType = record::kNoList;
    }
}

}  // namespace

// Reads the directory on the first call and keeps the result for the life of the process. Other
// code holds pointers into this vector, so it must not change afterwards.
const std::vector<NamedText>& CorpusFiles() {
    static const std::vector<NamedText> files = [] {
        std::vector<NamedText> found;
        const std::string dir = DataDir();
        if (DIR* d = opendir(dir.c_str())) {
            while (const dirent* entry = readdir(d)) {
                const std::string name = entry->d_name;
                // The length test skips a file called just ".css"; "a.css" is the shortest name
                // that passes.
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".css") == 0) {
                    found.push_back({name, ReadFile(dir + "/" + name)});
                }
            }
            closedir(d);
        }
        // Stopping here also protects CorpusConcatenation: with no files its unit would be empty
        // and its loop would never reach the wanted size.
        if (found.empty()) {
            std::fprintf(stderr, "no style sheets in %s (set RV12_BENCH_DATA)\n", dir.c_str());
            std::exit(2);
        }
        // readdir promises no order. Sorting fixes the order of the benchmark names and of the
        // concatenated text.
        std::sort(found.begin(), found.end(),
                  [](const NamedText& a, const NamedText& b) { return a.name < b.name; });
        return found;
    }();
    return files;
}

// Repeats the whole corpus until the text has at least minBytes and never cuts a copy short. A
// corpus of 3 MiB with a minimum of 8 MiB gives 3 copies and 9 MiB. The copy count is stored only
// if the caller passes a pointer.
std::string CorpusConcatenation(size_t minBytes, int* copies) {
    std::string once;
    for (const NamedText& file : CorpusFiles()) {
        once += file.text;
        // Keeps the last line of one file from running into the first line of the next.
        once += '\n';
    }
    std::string text;
    // The last copy begins below minBytes, so the text ends below this sum and never has to be
    // moved while it grows.
    text.reserve(minBytes + once.size());
    int n = 0;
    while (text.size() < minBytes) {
        text += once;
        ++n;
    }
    if (copies != nullptr) *copies = n;
    return text;
}

std::string GeneratedSheet(int rules, uint32_t variant) {
    std::string out;
    out.reserve(size_t(rules) * 220 + 64);
    out += "/* generated style sheet */\n";
    Lcg rng{uint64_t(rules) + (uint64_t(variant) << 32)};
    for (int i = 0; i < rules; ++i) {
        if (i % 64 == 0) out += "\n/* ---- section ---- */\n";
        AppendName(out, i, rng);
        out += " {\n";
        // 5 to 10 declarations, no kind twice, starting at a varying place.
        const int count = 5 + int(rng.Below(6));
        const int first = int(rng.Below(kDeclarationKinds));
        const int step = 1 + 2 * int(rng.Below(3));  // 1, 3 or 5: odd, so count distinct kinds
        for (int k = 0; k < count; ++k)
            AppendDeclaration(out, (first + k * step) % kDeclarationKinds, rng);
        out += "}\n\n";
    }
    return out;
}

std::string NamesSheet(int rules) {
    std::string out;
    out.reserve(size_t(rules) * 24);
    for (int i = 0; i < rules; ++i) out += "s" + std::to_string(i) + " { color: red }\n";
    return out;
}

std::vector<uint8_t> DocumentFromRecords(const std::vector<uint8_t>& records, uint32_t count) {
    // One section "Text" of kind 2 without data, a style list header part of 40 bytes.
    return rv12::BuildDocumentBlock(rv12::DocumentShape{}, records.data(), records.size(),
                                    uint16_t(count));
}

namespace {

// The records of GeneratedDocument(styles, variant), back to back.
std::vector<uint8_t> GeneratedRecords(int styles, uint32_t variant) {
    std::vector<uint8_t> records;
    records.reserve(size_t(styles) * 310);
    Lcg rng{uint64_t(styles) + 17 + (uint64_t(variant) << 32)};
    char name[64];
    for (int i = 1; i <= styles; ++i) {
        rv12::StyleRecordFields r;
        uint32_t charFlags = 0, paraFlags = 0;
        const bool character = i > 1 && i % 4 == 0;
        r.styleType = character ? record::kCharacterStyle : record::kParagraphStyle;

        // parentIndex is signed 16-bit: only the first 32,767 styles can be parents.
        int parent = 0;
        const int limit = std::min(i - 1, 32767);
        if (i > 2) {
            const uint32_t how = rng.Below(16);
            if (how == 0) {
                parent = 0;  // based on nothing
            } else if (how < 4) {
                parent = 1;  // based on Normal (no comparison)
            } else if (how < 8) {
                parent = 2 + int(rng.Below(uint32_t(limit - 1)));  // anywhere earlier
            } else {
                parent = std::max(2, limit - int(rng.Below(8)));  // a close predecessor
            }
        }
        r.parentIndex = int16_t(parent);

        if (i == 1) {
            std::snprintf(name, sizeof name, "Normal");
        } else if (character) {
            std::snprintf(name, sizeof name, "%s%d", Pick(rng, kCharacterStems), i);
        } else {
            std::snprintf(name, sizeof name, "%s%d", Pick(rng, kParagraphStems), i);
        }

        const bool all = !character;  // a paragraph style sets every character attribute
        if (all || rng.OneIn(2)) {
            SetFace(r, Pick(rng, kDocFaces));
            charFlags |= cf::FaceName;
        }
        if (all || rng.OneIn(2)) {
            r.fontHeight = int16_t(-20 * kPointSizes[rng.Below(9)]);
            charFlags |= cf::FontHeight;
        }
        if (all || rng.OneIn(2)) {
            r.fontWeight = rng.OneIn(3) ? record::kWeightBold : record::kWeightNormal;
            charFlags |= cf::FontWeight;
        }
        if (all || rng.OneIn(3)) {
            r.italic = rng.OneIn(3) ? 1 : 0;
            charFlags |= cf::Italic;
        }
        if (rng.OneIn(6)) {
            r.underline = 1;
            charFlags |= cf::Underline;
        }
        if (rng.OneIn(20)) {
            r.strikeOut = 1;
            charFlags |= cf::StrikeOut;
        }
        r.textColor = record::kAutoTextColor;
        if (rng.OneIn(2)) {
            r.textColor = kColors[rng.Below(7)];
            charFlags |= cf::TextColor;
        }
        r.backColor = record::kNoBackground;
        if (rng.OneIn(8)) {
            r.backColor = rng.OneIn(4) ? record::kWindowBackground : 0xFFFFE0;
            charFlags |= cf::BackColor;
        }
        if (character) {
            if (charFlags == 0) {  // a character style sets something
                r.fontWeight = record::kWeightBold;
                charFlags = cf::FontWeight;
            }
            r.listType = record::kNoList;
        } else {
            FillParagraph(r, rng, paraFlags);
        }
        r.charFlags = charFlags;
        r.paraFlags = paraFlags;
        AppendRecord(records, r, name);
    }
    return records;
}

}  // namespace

std::vector<uint8_t> GeneratedDocument(int styles, uint32_t variant) {
    styles = std::clamp(styles, 1, 65535);
    return DocumentFromRecords(GeneratedRecords(styles, variant), uint32_t(styles));
}

std::vector<uint8_t> RepeatedDocument(int styles, int copies) {
    styles = std::clamp(styles, 1, 65535);
    copies = std::clamp(copies, 1, 65535 / styles);
    const std::vector<uint8_t> once = GeneratedRecords(styles, 0);
    std::vector<uint8_t> records;
    records.reserve(once.size() * size_t(copies));
    for (int i = 0; i < copies; ++i) records.insert(records.end(), once.begin(), once.end());
    return DocumentFromRecords(records, uint32_t(styles * copies));
}

Records ExportableRecords(const uint8_t* block, size_t size) {
    Records kept;
    const rv12::StyleBlockRecords all = rv12::ReadStyleBlock(block, size);
    rv12::RecordSequence sequence(all.records, all.bytes, all.count);
    rv12::RecordSpan record;
    while (sequence.Next(record)) {
        // At most 99 characters, all of them ASCII that CSS can carry (a zero
        // unit inside the name is refused too).
        bool accepted = record.nameSize >= 4 && record.nameSize / 2 - 1 <= 99;
        for (uint32_t k = 0; accepted && k + 2 < record.nameSize; k += 2) {
            const uint16_t unit = rv12::ReadU16(record.data + record::kFixedSize + k);
            accepted =
                unit < 0x80 && std::strchr(record::kNameCharactersCssCannotCarry, int(unit)) == nullptr;
        }
        if (accepted) {
            kept.bytes.insert(kept.bytes.end(), record.data, record.data + record.size);
            ++kept.count;
        }
    }
    return kept;
}

// Runs a real import on each call and keeps nothing, so callers that need the result again should
// hold on to it. A failing import ends the process inside ImportToBytes.
Records CorpusRecords(const NamedText& file) {
    const std::vector<uint8_t> block = ImportToBytes(file.text, file.name.c_str());
    return ExportableRecords(block.data(), block.size());
}

// The most copies of all corpus records that fit a 16-bit style count: 400 records give 65535 /
// 400 = 163 copies, or 65200 styles. The result is 0 when no record is usable or when a single
// copy is already too large. Each call imports the whole corpus.
int CorpusCopies() {
    uint32_t count = 0;
    for (const NamedText& file : CorpusFiles()) count += CorpusRecords(file).count;
    return count == 0 ? 0 : int(65535 / count);
}

Records AllCorpusRecords(int copies) {
    Records once;
    for (const NamedText& file : CorpusFiles()) {
        const Records records = CorpusRecords(file);
        once.bytes.insert(once.bytes.end(), records.bytes.begin(), records.bytes.end());
        once.count += records.count;
    }
    Records all;
    all.bytes.reserve(once.bytes.size() * size_t(copies));
    for (int i = 0; i < copies; ++i)
        all.bytes.insert(all.bytes.end(), once.bytes.begin(), once.bytes.end());
    all.count = once.count * uint32_t(copies);
    return all;
}

}  // namespace rv12::bench
