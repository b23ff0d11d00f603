// A host thread that writes the CSS text while an import reads it: each call
// must still hand over a sound block, as if it had read one text, whatever
// the bytes were at any moment. Selector names that differ in one byte are
// flipped between each other and the characters a name never holds, so that
// a name read twice (checked once, converted again) would show as two equal
// names or as a name with one of those characters.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "rv12_css.h"
#include "rv12_css_formats.h"
#include "support/style_block_check.h"

namespace rv12::testing {
namespace {

// The byte a writer flips in each rule's selector, and what it writes there.
struct FlippedText {
    std::vector<uint8_t> bytes;   // the text, with a zero byte after it
    std::vector<size_t> flipped;  // where the flipped bytes lie
};

constexpr char kFlips[] = {'a', 'b', '#', '{', '}', '/', '@', '\\', ' ', ';', '\0', '.', 'A'};

// Rules "p.nK" with K = "a" and "b" beside each other, as short as a name
// gets and as long as one that spills out of the small-name room.
FlippedText Sheet(bool wide) {
    std::string text;
    std::vector<size_t> flipped;
    for (int i = 0; i < 24; ++i) {
        for (const char* letter : {"a", "b"}) {
            const std::string stem =
                i % 2 ? "p.n" + std::to_string(i) : "long-selector-name-" + std::to_string(i);
            text += stem;
            flipped.push_back(text.size());
            text += letter;
            text += " { color: red; margin-left: " + std::to_string(i) + "pt }\n";
        }
    }
    FlippedText sheet;
    if (!wide) {
        sheet.bytes.assign(text.begin(), text.end());
        sheet.bytes.push_back(0);
        sheet.flipped = flipped;
        return sheet;
    }
    // Little-endian UTF-16 after a byte-order mark; the low byte of a unit flips.
    sheet.bytes = {0xFF, 0xFE};
    const size_t start = sheet.bytes.size();
    for (char c : text) {
        sheet.bytes.push_back(uint8_t(c));
        sheet.bytes.push_back(0);
    }
    sheet.bytes.push_back(0);
    sheet.bytes.push_back(0);
    for (size_t at : flipped) sheet.flipped.push_back(start + 2 * at);
    return sheet;
}

// What a sound block may not hold beyond what CheckStyleBlock looks at: a
// name with a character the import never puts in one.
std::string RefusedCharacterIn(HGLOBAL block) {
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes) return "block cannot be locked";
    auto u16 = [](const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); };
    auto u32 = [](const uint8_t* p) {
        return uint32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
    };
    const uint32_t count = u32(bytes + RV12_STYLE_BLOCK_RECORD_COUNT);
    size_t at = u32(bytes + RV12_STYLE_BLOCK_FIRST_RECORD);
    std::string fault;
    for (uint32_t i = 0; i < count && fault.empty(); ++i) {
        const uint8_t* record = bytes + at;
        const uint16_t nameSize = u16(record + RV12_RECORD_NAME_SIZE);
        for (size_t k = 0; k + 2 < nameSize; k += 2) {
            const uint16_t unit = u16(record + RV12_RECORD_FIXED_SIZE + k);
            if (unit != 0 && unit < 0x80 &&
                std::strchr(RV12_NAME_CHARACTERS_REFUSED, char(unit)) != nullptr)
                fault = "record " + std::to_string(i + 1) + " has a name holding '" + char(unit) + "'";
        }
        at += u32(record + RV12_RECORD_RECORD_SIZE);
    }
    GlobalUnlock(block);
    return fault;
}

class HostWritingText : public ::testing::TestWithParam<bool> {};

TEST_P(HostWritingText, EachImportReadsOneText) {
    FlippedText sheet = Sheet(GetParam());
    // The host's memory, which both threads see, written byte by byte.
    volatile uint8_t* const host = sheet.bytes.data();

    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (uint32_t n = 0; !stop.load(std::memory_order_relaxed); ++n) {
            const size_t at = sheet.flipped[n % sheet.flipped.size()];
            host[at] = uint8_t(kFlips[(n / 7) % sizeof kFlips]);
        }
    });

    constexpr int kCalls = 1500;
    std::string firstFault;
    int faults = 0, succeeded = 0;
    for (int call = 0; call < kCalls; ++call) {
        void* slot = nullptr;
        const uint16_t code = RV_Ex_Import(0, 0, const_cast<const uint8_t*>(host), &slot, 0, 0);
        if (code != RV12_OK) {
            // A text that lost every rule to the writer imports nothing; a
            // failure leaves the slot alone.
            if (slot != nullptr || code != RV12_ERR_GENERAL) {
                if (faults++ == 0)
                    firstFault = "call " + std::to_string(call) + ": code " + std::to_string(code);
            }
            continue;
        }
        ++succeeded;
        std::string fault = CheckStyleBlock(slot);
        if (fault.empty()) fault = RefusedCharacterIn(slot);
        if (!fault.empty() && faults++ == 0) firstFault = "call " + std::to_string(call) + ": " + fault;
        GlobalFree(slot);
    }
    stop = true;
    writer.join();
    EXPECT_EQ(faults, 0) << firstFault;
    EXPECT_GT(succeeded, 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, HostWritingText, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Utf16" : "Ansi");
                         });

}  // namespace
}  // namespace rv12::testing
