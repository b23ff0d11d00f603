// Real style sheets (tests/data): each imports into a well-formed block,
// the same from its UTF-16 form, and export and import settle after one
// round: exporting the styles that the exported text imports to gives that
// text again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "global_memory.h"
#include "hostformat/byte_io.h"
#include "hostformat/document_shape.h"
#include "hostformat/style_block.h"
#include "hostformat/style_record.h"
#include "platform/platform.h"
#include "rv12_css.h"
#include "support/style_block_check.h"

namespace rv12::testing {
namespace {

namespace fs = std::filesystem;

fs::path DataDirectory() {
    if (const char* dir = std::getenv("RV12_TEST_DATA")) return dir;
    return fs::path(__FILE__).parent_path().parent_path() / "data";
}

std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(DataDirectory(), error)) {
        if (entry.path().extension() == ".css") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Imported {
    uint16_t code = 0;
    std::vector<uint8_t> block;  // the used part
    std::string fault;           // what CheckStyleBlock found
};

Imported Import(const void* text) {
    Imported result;
    void* slot = nullptr;
    result.code = RV_Ex_Import(0, 0, text, &slot, 0, 0);
    if (!slot) return result;
    result.fault = CheckStyleBlock(slot);
    result.block = BlockBytes(slot);
    if (result.fault.empty()) result.block.resize(ReadU32(result.block.data() + styleblock::kUsedSize));
    GlobalFree(slot);
    return result;
}

bool Exportable(const RecordSpan& record) {
    for (size_t i = 0; i + 2 < record.nameSize; i += 2) {
        const uint16_t unit = ReadU16(record.data + record::kFixedSize + i);
        if (unit < 0x80 && std::string_view(record::kNameCharactersCssCannotCarry).find(char(unit)) !=
                               std::string_view::npos)
            return false;
    }
    return true;
}

// A host document whose style list holds the block's records as they are;
// with exportableOnly, those whose names the export would refuse are left
// out (see ImportedNamesCanBeExported below).
std::vector<uint8_t> DocumentOf(const std::vector<uint8_t>& block, bool exportableOnly = false) {
    const StyleBlockRecords all = ReadStyleBlock(block.data(), block.size());
    std::vector<uint8_t> records;
    uint32_t count = 0;
    RecordSequence sequence(all.records, all.bytes, all.count);
    RecordSpan record;
    while (sequence.Next(record)) {
        if (exportableOnly && !Exportable(record)) continue;
        records.insert(records.end(), record.data, record.data + record.size);
        ++count;
    }
    EXPECT_LE(count, 0xFFFFu) << "more records than a style list counts";
    return BuildDocumentBlock(DocumentShape{}, records.data(), records.size(), uint16_t(count));
}

// The memory export's text.
uint16_t Export(const std::vector<uint8_t>& document, std::string* text) {
    support::GlobalMemory doc = support::CopyToGlobalMemory(document);
    void* slot = nullptr;
    uint32_t length = 0;
    const uint16_t code = RV_Ex_Export(doc.Get(), RV12_MEMORY_OUTPUT, &slot, nullptr, &length);
    text->clear();
    if (code != 0) return code;
    EXPECT_EQ(CheckExportBlock(slot, length), "");
    const std::vector<uint8_t> bytes = BlockBytes(slot);
    GlobalFree(slot);
    text->assign(bytes.begin(), bytes.begin() + std::min<size_t>(length, bytes.size()));
    return code;
}

class RealCss : public ::testing::TestWithParam<fs::path> {};

TEST_P(RealCss, ImportsIntoAWellFormedBlock) {
    const std::string css = ReadFile(GetParam());
    ASSERT_FALSE(css.empty());
    const Imported ansi = Import(css.c_str());
    ASSERT_EQ(ansi.code, 0);
    ASSERT_EQ(ansi.fault, "");
    EXPECT_GT(ReadStyleBlock(ansi.block.data(), ansi.block.size()).count, 0u)
        << "no records from a real style sheet";

    // The same text as UTF-16 gives the same block.
    std::vector<WCHAR> wide(css.size() + 2);
    wide[0] = WCHAR(0xFEFF);
    const int units =
        MultiByteToWideChar(CP_ACP, 0, css.c_str(), int(css.size()), &wide[1], int(css.size()));
    ASSERT_EQ(units, int(css.size()));
    const Imported utf16 = Import(wide.data());
    ASSERT_EQ(utf16.code, 0);
    EXPECT_TRUE(utf16.block == ansi.block) << "the UTF-16 form imports differently";
}

// The line of each text where they first differ, or nothing when equal.
std::string FirstDifference(const std::string& before, const std::string& after) {
    size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    if (at == before.size() && at == after.size()) return {};
    const size_t newline = before.rfind('\n', at);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    return "\n  before: " + before.substr(start, before.find('\n', at) - start) +
           "\n  after:  " + after.substr(start, after.find('\n', at) - start);
}

// Each round exports the records and imports the text. What CSS says and
// a record holds differ in a few places (a character style's type, a
// table style, a list's indent), so the first round may still change the
// text; from the second round on it must stay as it is.
TEST_P(RealCss, ExportAndImportSettle) {
    const std::string css = ReadFile(GetParam());
    Imported imported = Import(css.c_str());
    ASSERT_EQ(imported.code, 0);
    ASSERT_EQ(imported.fault, "");
    std::vector<std::string> texts;
    for (int round = 0; round < 3; ++round) {
        texts.emplace_back();
        ASSERT_EQ(Export(DocumentOf(imported.block, true), &texts.back()), 0);
        ASSERT_FALSE(texts.back().empty());
        imported = Import(texts.back().c_str());
        ASSERT_EQ(imported.code, 0) << texts.back().substr(0, 500);
        ASSERT_EQ(imported.fault, "");
    }
    EXPECT_EQ(FirstDifference(texts[1], texts[2]), "") << "the text still changes in the second round";
}

INSTANTIATE_TEST_SUITE_P(Corpus, RealCss, ::testing::ValuesIn(CorpusFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// An empty or missing corpus would make the suite above vacuous.
TEST(RealCssCorpus, HasTheSevenStyleSheets) { EXPECT_GE(CorpusFiles().size(), 7u) << DataDirectory(); }

}  // namespace
}  // namespace rv12::testing
