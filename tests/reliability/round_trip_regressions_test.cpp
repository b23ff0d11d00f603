// Faults that the real style sheets showed on the way from CSS to host
// styles and back, each with the smallest text that shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "global_memory.h"
#include "hostformat/document_shape.h"
#include "hostformat/style_block.h"
#include "rv12_css.h"
#include "support/style_block_check.h"

namespace rv12::testing {
namespace {

// Imports the text and exports the records it gave, as a host does that
// reads a style sheet into a document and later writes the document's styles.
struct RoundTrip {
    uint16_t importCode = 0;
    uint16_t exportCode = 0;
    std::string text;
};

RoundTrip ImportThenExport(const std::string& css) {
    RoundTrip trip;
    void* block = nullptr;
    trip.importCode = RV_Ex_Import(0, 0, css.c_str(), &block, 0, 0);
    if (trip.importCode != 0) return trip;
    EXPECT_EQ(CheckStyleBlock(block), "");
    const std::vector<uint8_t> bytes = BlockBytes(block);
    GlobalFree(block);

    const StyleBlockRecords records = ReadStyleBlock(bytes.data(), bytes.size());
    const std::vector<uint8_t> doc =
        BuildDocumentBlock(DocumentShape{}, records.records, records.bytes, uint16_t(records.count));
    support::GlobalMemory docBlock = support::CopyToGlobalMemory(doc);
    void* out = nullptr;
    uint32_t length = 0;
    trip.exportCode = RV_Ex_Export(docBlock.Get(), RV12_MEMORY_OUTPUT, &out, nullptr, &length);
    if (out) {
        const std::vector<uint8_t> text = BlockBytes(out);
        trip.text.assign(text.begin(), text.begin() + length);
        GlobalFree(out);
    }
    return trip;
}

// The export leaves out a background equal to the text color, and the
// import gives a style without one the window's background: a white style
// must not flip between the two on every round.
TEST(RoundTripRegressions, ABackgroundLikeTheTextSettles) {
    for (const char* css :
         {".white { color: #ffffff }", ".white { color: #ffffff; background-color: #ffffff }",
          "p { color: red }"}) {
        std::string text = css;
        std::vector<std::string> rounds;
        for (int round = 0; round < 3; ++round) {
            const RoundTrip trip = ImportThenExport(text);
            ASSERT_EQ(trip.importCode, 0) << css << ", round " << round;
            ASSERT_EQ(trip.exportCode, 0) << css << ", round " << round;
            rounds.push_back(text = trip.text);
        }
        EXPECT_EQ(rounds[2], rounds[1]) << css;
    }
}

// A block nested in an at-rule ends with a brace of its own; that brace
// and the at-rule's prelude are not style names. Imported as names, they
// make every later export of the document fail on them.
TEST(RoundTripRegressions, EveryImportedNameCanBeExported) {
    const char* css = "@media print { h1 { color: red } }\nh2 { color: blue }";
    const RoundTrip trip = ImportThenExport(css);
    ASSERT_EQ(trip.importCode, 0);
    EXPECT_EQ(trip.exportCode, 0) << "a name the import made is refused";
}

}  // namespace
}  // namespace rv12::testing
