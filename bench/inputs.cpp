#include "inputs.h"

#include "host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>

#ifndef RV12_BENCH_DATA_DIR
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
        return uint32_t(state_ >> 33);
    }
    uint32_t Below(uint32_t n) { return Next() % n; }
    bool OneIn(uint32_t n) { return Below(n) == 0; }

private:
    uint64_t state_;
};

template <size_t N>
const char* Pick(Lcg& rng, const char* const (&choices)[N]) {
    return choices[rng.Below(N)];
}

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

uint32_t Get32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint16_t Get16(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }

std::string DataDir() {
    const char* dir = std::getenv("RV12_BENCH_DATA");
    return dir != nullptr && *dir != 0 ? dir : RV12_BENCH_DATA_DIR;
}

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
const char* const kFaces[] = {"Arial", "Georgia, serif", "'Times New Roman', Times, serif",
                              "Verdana, sans-serif", "\"Courier New\", monospace", "Tahoma", "Garamond"};
const char* const kNamedColors[] = {"red", "navy", "teal", "maroon", "gray", "black", "silver", "olive"};
const char* const kBorderStyles[] = {"solid", "dashed", "dotted", "double", "groove"};
const char* const kAligns[] = {"left", "right", "center", "justify"};
const char* const kLengthUnits[] = {"pt", "px", "em", "mm"};

void AppendName(std::string& out, int index, Lcg& rng) {
    char buffer[64];
    switch (index % 4) {
        case 0:  // element.class
            std::snprintf(buffer, sizeof buffer, "%s.%s-%d", Pick(rng, kElements), Pick(rng, kClassStems), index);
            break;
        case 1:  // .class
            std::snprintf(buffer, sizeof buffer, ".%s-%d", Pick(rng, kClassStems), index);
            break;
        case 2:  // a host style name
            std::snprintf(buffer, sizeof buffer, "%s%d", Pick(rng, kStyleStems), index);
            break;
        default:  // element#id, which the import keeps as a class part
            std::snprintf(buffer, sizeof buffer, "%s#%s%d", Pick(rng, kElements), Pick(rng, kClassStems), index);
            break;
    }
    out += buffer;
}

void AppendDeclaration(std::string& out, int kind, Lcg& rng) {
    char buffer[160];
    const char* unit = Pick(rng, kLengthUnits);
    switch (kind) {
        case 0:
            std::snprintf(buffer, sizeof buffer, "color: #%06x", rng.Below(0x1000000));
            break;
        case 1:
            std::snprintf(buffer, sizeof buffer, "background-color: rgb(%u, %u, %u)", rng.Below(256), rng.Below(256),
                          rng.Below(256));
            break;
        case 2:  // shorthand
            std::snprintf(buffer, sizeof buffer, "font: %s%s%upt %s", rng.OneIn(2) ? "italic " : "",
                          rng.OneIn(2) ? "bold " : "", 8 + rng.Below(17), Pick(rng, kFaces));
            break;
        case 3:
            std::snprintf(buffer, sizeof buffer, "font-family: %s", Pick(rng, kFaces));
            break;
        case 4:
            std::snprintf(buffer, sizeof buffer, "font-size: %upx", 9 + rng.Below(24));
            break;
        case 5:
            std::snprintf(buffer, sizeof buffer, "font-weight: %s", rng.OneIn(2) ? "bold" : "normal");
            break;
        case 6:  // shorthand, two sides
            std::snprintf(buffer, sizeof buffer, "margin: %u%s %u%s", rng.Below(20), unit, rng.Below(20), unit);
            break;
        case 7:  // shorthand, four sides
            std::snprintf(buffer, sizeof buffer, "padding: %upx %upx %upx %upx", rng.Below(12), rng.Below(12),
                          rng.Below(12), rng.Below(12));
            break;
        case 8:  // shorthand
            std::snprintf(buffer, sizeof buffer, "border: %upx %s %s", 1 + rng.Below(3), Pick(rng, kBorderStyles),
                          Pick(rng, kNamedColors));
            break;
        case 9:
            std::snprintf(buffer, sizeof buffer, "text-align: %s", Pick(rng, kAligns));
            break;
        case 10:
            std::snprintf(buffer, sizeof buffer, "text-indent: %u%s", rng.Below(30), unit);
            break;
        case 11:
            if (rng.OneIn(2)) {
                std::snprintf(buffer, sizeof buffer, "line-height: 1.%u", rng.Below(10));
            } else {
                std::snprintf(buffer, sizeof buffer, "line-height: %upt", 10 + rng.Below(20));
            }
            break;
        case 12:
            std::snprintf(buffer, sizeof buffer, "text-decoration: %s", rng.OneIn(2) ? "underline" : "line-through");
            break;
        case 13:  // shorthand
            std::snprintf(buffer, sizeof buffer, "list-style: %s inside",
                          rng.OneIn(2) ? "square" : (rng.OneIn(2) ? "decimal" : "lower-roman"));
            break;
        case 14:
            std::snprintf(buffer, sizeof buffer, "margin-left: %u.%u%s", rng.Below(5), rng.Below(10), unit);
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
            std::snprintf(buffer, sizeof buffer, "page-break-before: %s", rng.OneIn(2) ? "always" : "auto");
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "width: %u%%", 10 + rng.Below(90));
            break;
    }
    out += "  ";
    out += buffer;
    out += ";\n";
}

constexpr int kDeclarationKinds = 20;

// --- documents ---------------------------------------------------------

// StyleRecord fixed part (offsets of the host's record layout).
namespace field {
constexpr size_t recordSize = 0, styleType = 4, parentIndex = 8, fontHeight = 10, fontWeight = 18, italic = 20,
                 underline = 21, strikeOut = 22, faceName = 28, faceNameWide = 76, textColor = 142, backColor = 146,
                 paraAlign = 150, leftIndent = 152, rightIndent = 154, firstLineIndent = 156, spaceBefore = 158,
                 spaceAfter = 160, lineSpacing = 162, frameFlags = 164, frameWidth = 166, framePadding = 168,
                 listType = 212, listParam1 = 214, listParam2 = 216, listParam4 = 219, listParam6 = 223,
                 bulletChar = 225, listParam7 = 226, nameSize = 246, charFlags = 248, paraFlags = 252;
constexpr size_t fixedSize = 274;
}  // namespace field

constexpr uint32_t kAutomaticText = 0x40000000, kNoBackground = 0x80000000;

const char* const kDocFaces[] = {"Arial", "Times New Roman", "Courier New", "Georgia", "Verdana", "Calibri"};
const int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 24};
const uint32_t kColors[] = {0x000000, 0x0000FF, 0x800000, 0x008000, 0x808080, 0x00A5FF, 0x336699};
const char* const kParagraphStems[] = {"Body Text ", "Heading ", "List Paragraph ", "Quote ", "Caption "};
const char* const kCharacterStems[] = {"Emphasis ", "Strong ", "Code ", "Hyperlink "};

void SetFace(std::vector<uint8_t>& r, const char* face) {
    const size_t n = std::min<size_t>(std::strlen(face), 31);
    for (size_t i = 0; i < n; ++i) {
        r[field::faceName + i] = uint8_t(face[i]);
        r[field::faceNameWide + 2 * i] = uint8_t(face[i]);
    }
}

void AppendRecord(std::vector<uint8_t>& out, std::vector<uint8_t>& fixed, const std::string& asciiName) {
    const uint32_t nameSize = uint32_t(2 * (asciiName.size() + 1));
    Put16(fixed, field::nameSize, nameSize);
    Put32(fixed, field::recordSize, uint32_t(field::fixedSize + nameSize));
    out.insert(out.end(), fixed.begin(), fixed.end());
    for (char c : asciiName) {
        out.push_back(uint8_t(c));
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(0);
}

// The paragraph attributes of one style, each set or left 0 at random.
void FillParagraph(std::vector<uint8_t>& r, Lcg& rng, uint32_t& paraFlags) {
    auto maybe16 = [&](size_t at, uint32_t bit, int value) {
        if (rng.OneIn(2)) return;
        Put16(r, at, uint32_t(value));
        paraFlags |= bit;
    };
    if (rng.OneIn(3)) {
        Put16(r, field::paraAlign, uint32_t(rng.Below(4)) << 14 | (rng.OneIn(4) ? 1 : 0));
        paraFlags |= 0x1;
    }
    maybe16(field::leftIndent, 0x2, 20 * int(rng.Below(72)));
    maybe16(field::rightIndent, 0x4, 20 * int(rng.Below(36)));
    maybe16(field::firstLineIndent, 0x8, 20 * (int(rng.Below(48)) - 24));
    maybe16(field::spaceBefore, 0x10, 20 * int(rng.Below(24)));
    maybe16(field::spaceAfter, 0x20, 20 * int(rng.Below(24)));
    static const uint16_t kSpacings[] = {100, 115, 150, 200, 0x8000 + 240, 0x8000 + 360};
    if (rng.OneIn(2)) {
        Put16(r, field::lineSpacing, kSpacings[rng.Below(6)]);
        paraFlags |= 0x40;
    }
    if (rng.OneIn(8)) {
        Put16(r, field::frameFlags, 0x0F | (rng.OneIn(3) ? 0x40 : 0x20));
        Put16(r, field::frameWidth, 10 + 10 * rng.Below(4));
        Put16(r, field::framePadding, 20 * rng.Below(8));
        paraFlags |= 0x80 | 0x100 | 0x200;
    }
    if (rng.OneIn(6)) {  // a list, with the parameters the import writes
        const bool bullets = rng.OneIn(2);
        Put16(r, field::listType, bullets ? 2 : 3 + rng.Below(5));
        r[field::listParam2] = 32;
        if (bullets) {
            r[field::bulletChar] = rng.OneIn(2) ? 183 : 111;
            Put16(r, field::listParam7, 0xFFFF);
        } else {
            Put16(r, field::listParam1, 1);
            Put16(r, field::listParam4, 1);
            Put16(r, field::listParam6, 32);
        }
        paraFlags |= 0x800 | 0x1000 | 0x8000 | 0x10000;
    } else {
        Put16(r, field::listType, 1);
    }
}

}  // namespace

const std::vector<NamedText>& CorpusFiles() {
    static const std::vector<NamedText> files = [] {
        std::vector<NamedText> found;
        const std::string dir = DataDir();
        if (DIR* d = opendir(dir.c_str())) {
            while (const dirent* entry = readdir(d)) {
                const std::string name = entry->d_name;
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".css") == 0) {
                    found.push_back({name, ReadFile(dir + "/" + name)});
                }
            }
            closedir(d);
        }
        if (found.empty()) {
            std::fprintf(stderr, "no style sheets in %s (set RV12_BENCH_DATA)\n", dir.c_str());
            std::exit(2);
        }
        std::sort(found.begin(), found.end(),
                  [](const NamedText& a, const NamedText& b) { return a.name < b.name; });
        return found;
    }();
    return files;
}

std::string CorpusConcatenation(size_t minBytes, int* copies) {
    std::string once;
    for (const NamedText& file : CorpusFiles()) {
        once += file.text;
        once += '\n';
    }
    std::string text;
    text.reserve(minBytes + once.size());
    int n = 0;
    while (text.size() < minBytes) {
        text += once;
        ++n;
    }
    if (copies != nullptr) *copies = n;
    return text;
}

std::string GeneratedSheet(int rules) {
    std::string out;
    out.reserve(size_t(rules) * 220 + 64);
    out += "/* generated style sheet */\n";
    Lcg rng{uint64_t(rules)};
    for (int i = 0; i < rules; ++i) {
        if (i % 64 == 0) out += "\n/* ---- section ---- */\n";
        AppendName(out, i, rng);
        out += " {\n";
        // 5 to 10 declarations, no kind twice, starting at a varying place.
        const int count = 5 + int(rng.Below(6));
        const int first = int(rng.Below(kDeclarationKinds));
        const int step = 1 + 2 * int(rng.Below(3));  // 1, 3 or 5: odd, so count distinct kinds
        for (int k = 0; k < count; ++k) AppendDeclaration(out, (first + k * step) % kDeclarationKinds, rng);
        out += "}\n\n";
    }
    return out;
}

std::vector<uint8_t> DocumentFromRecords(const std::vector<uint8_t>& records, uint32_t count) {
    // Header (14) + one section "Text" of kind 2 without data (4 + 8 + 2 + 4
    // = 18) + style list header part (8 + h, h = 40) + records.
    constexpr size_t kHeader = 14, kSection = 18, kListStart = kHeader + kSection;
    constexpr uint16_t kHeaderPart = 40;
    std::vector<uint8_t> doc(kListStart + 8 + kHeaderPart, 0);
    Put16(doc, 0, 1000);      // formatVersion
    Put16(doc, 2, 1);         // sectionCount
    Put32(doc, 4, kHeader);   // sectionOffset
    Put16(doc, 8, 0);         // entryCount: section layout
    Put32(doc, 10, 0);
    Put16(doc, kHeader + 0, 4);  // name length in units
    Put16(doc, kHeader + 2, 2);  // kind
    const char16_t sectionName[] = u"Text";
    for (int i = 0; i < 4; ++i) Put16(doc, kHeader + 4 + 2 * i, sectionName[i]);
    Put32(doc, kHeader + 14, 0);  // L
    const size_t list = kListStart;
    Put32(doc, list + 4, uint32_t(8 + kHeaderPart + records.size()));
    Put16(doc, list + 8, kHeaderPart);
    Put16(doc, list + 36, 0);
    Put16(doc, list + 38, 0);
    Put16(doc, list + 40, count);
    const size_t head = doc.size();
    doc.resize(head + records.size());
    if (!records.empty()) std::memcpy(doc.data() + head, records.data(), records.size());
    return doc;
}

std::vector<uint8_t> GeneratedDocument(int styles) {
    styles = std::clamp(styles, 1, 65535);
    std::vector<uint8_t> records;
    records.reserve(size_t(styles) * 310);
    Lcg rng{uint64_t(styles) + 17};
    std::vector<uint8_t> r(field::fixedSize);
    char name[64];
    for (int i = 1; i <= styles; ++i) {
        std::fill(r.begin(), r.end(), 0);
        uint32_t charFlags = 0, paraFlags = 0;
        const bool character = i > 1 && i % 4 == 0;
        Put16(r, field::styleType, character ? 2 : 1);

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
        Put16(r, field::parentIndex, uint32_t(parent));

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
            charFlags |= 0x1;
        }
        if (all || rng.OneIn(2)) {
            Put16(r, field::fontHeight, uint32_t(-20 * kPointSizes[rng.Below(9)]));
            charFlags |= 0x2;
        }
        if (all || rng.OneIn(2)) {
            Put16(r, field::fontWeight, rng.OneIn(3) ? 700 : 400);
            charFlags |= 0x4;
        }
        if (all || rng.OneIn(3)) {
            r[field::italic] = rng.OneIn(3) ? 1 : 0;
            charFlags |= 0x8;
        }
        if (rng.OneIn(6)) {
            r[field::underline] = 1;
            charFlags |= 0x10;
        }
        if (rng.OneIn(20)) {
            r[field::strikeOut] = 1;
            charFlags |= 0x20;
        }
        uint32_t textColor = kAutomaticText;
        if (rng.OneIn(2)) {
            textColor = kColors[rng.Below(7)];
            charFlags |= 0x80;
        }
        Put32(r, field::textColor, textColor);
        uint32_t backColor = kNoBackground;
        if (rng.OneIn(8)) {
            backColor = rng.OneIn(4) ? 0x40000000 : 0xFFFFE0;
            charFlags |= 0x100;
        }
        Put32(r, field::backColor, backColor);
        if (character) {
            if (charFlags == 0) {  // a character style sets something
                Put16(r, field::fontWeight, 700);
                charFlags = 0x4;
            }
            Put16(r, field::listType, 1);
        } else {
            FillParagraph(r, rng, paraFlags);
        }
        Put32(r, field::charFlags, charFlags);
        Put32(r, field::paraFlags, paraFlags);
        AppendRecord(records, r, name);
    }
    return DocumentFromRecords(records, uint32_t(styles));
}

Records ExportableRecords(const uint8_t* block, size_t size) {
    Records kept;
    if (size < 16) return kept;
    const uint32_t used = std::min<uint32_t>(Get32(block), uint32_t(size));
    const uint32_t count = Get32(block + 12);
    size_t at = Get32(block + 4);
    for (uint32_t i = 0; i < count && at + field::fixedSize <= used; ++i) {
        const uint8_t* record = block + at;
        const uint32_t recordSize = Get32(record);
        const uint32_t nameSize = Get16(record + field::nameSize);
        if (recordSize < field::fixedSize + nameSize || at + recordSize > used) break;
        bool accepted = nameSize >= 4 && nameSize / 2 - 1 <= 99;
        for (uint32_t k = 0; accepted && k + 2 < nameSize; k += 2) {
            const uint16_t unit = Get16(record + field::fixedSize + k);
            accepted = unit < 0x80 && std::strchr("#{}/@\\", int(unit)) == nullptr;
        }
        if (accepted) {
            kept.bytes.insert(kept.bytes.end(), record, record + recordSize);
            ++kept.count;
        }
        at += recordSize;
    }
    return kept;
}

Records CorpusRecords(const NamedText& file) {
    const std::vector<uint8_t> block = ImportToBytes(file.text, file.name.c_str());
    return ExportableRecords(block.data(), block.size());
}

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
    for (int i = 0; i < copies; ++i) all.bytes.insert(all.bytes.end(), once.bytes.begin(), once.bytes.end());
    all.count = once.count * uint32_t(copies);
    return all;
}

}  // namespace rv12::bench
