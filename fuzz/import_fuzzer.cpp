// Import of arbitrary bytes through RV_Ex_Import: as ANSI text, and as
// UTF-16 behind each byte-order mark, both with each byte widened to a
// unit (the same text, so all three must give the same result) and with
// the bytes taken pairwise as units (texts the code page cannot hold).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "hostformat/byte_io.h"
#include "hostformat/style_block.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "rv12_css.h"
#include "support/style_block_check.h"

namespace {

using rv12::fuzz::Expect;
using rv12::fuzz::Finding;

struct Outcome {
    uint16_t code = 0;
    std::vector<uint8_t> block;  // the used part of the style block
};

// Calls the import, checks the contract, frees the block.
Outcome Import(const void* text) {
    const size_t blocksBefore = rv12::faults::LiveBlocks();
    void* const sentinel = reinterpret_cast<void*>(uintptr_t(0x5A5A5A5A));
    void* slot = sentinel;
    Outcome out;
    out.code = RV_Ex_Import(0, 0, text, &slot, 0, 0);
    if (out.code == 0) {
        Expect(slot != nullptr && slot != sentinel, "success without a block");
        const std::string fault = rv12::testing::CheckStyleBlock(slot);
        if (!fault.empty()) Finding("malformed style block: " + fault);
        out.block = rv12::testing::BlockBytes(slot);
        out.block.resize(rv12::ReadU32(out.block.data() + rv12::styleblock::kUsedSize));
        Expect(GlobalFree(slot) == nullptr, "block not freeable");
    } else {
        // Without memory faults only these can happen.
        Expect(out.code == 1 || out.code == 9, "unexpected code " + std::to_string(out.code));
        Expect(slot == nullptr, "failure without a null handle in the slot");
    }
    Expect(rv12::faults::LiveBlocks() == blocksBefore, "a block left behind");
    return out;
}

void Same(const Outcome& a, const Outcome& b, const char* what) {
    if (a.code != b.code)
        Finding(std::string(what) + ": codes " + std::to_string(a.code) + " and " +
                std::to_string(b.code));
    if (a.block != b.block) Finding(std::string(what) + ": different blocks");
}

// Little-endian units after the mark 0xFEFF, or byte-swapped after 0xFFFE;
// ends with the zero unit. The swapped form starts at an odd address, as a
// host's text may.
std::vector<uint8_t> Utf16(const std::u16string& units, bool swapped) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * units.size() + 5);
    if (swapped) bytes.push_back(0);
    auto put = [&](char16_t u) {
        const uint8_t lo = uint8_t(u), hi = uint8_t(u >> 8);
        bytes.push_back(swapped ? hi : lo);
        bytes.push_back(swapped ? lo : hi);
    };
    put(0xFEFF);
    for (char16_t u : units) put(u);
    put(0);
    return bytes;
}

const void* Text(const std::vector<uint8_t>& utf16, bool swapped) {
    return utf16.data() + (swapped ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The ANSI form: the bytes up to the first zero. Text that begins with
    // a byte-order mark is UTF-16 whatever the host meant, and then read up
    // to a zero unit: the extra zeros keep that read inside the buffer.
    std::string ansi(reinterpret_cast<const char*>(data), size);
    ansi.resize(std::strlen(ansi.c_str()));
    const std::string terminated = ansi + std::string(2, '\0');
    const Outcome fromAnsi = Import(terminated.c_str());

    // Widened through the code page, so that the text is the same.
    std::u16string widened(ansi.size() + 1, u'\0');
    if (!ansi.empty()) {
        const int units =
            MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), int(ansi.size()),
                                reinterpret_cast<WCHAR*>(&widened[0]), int(widened.size()));
        Expect(units == int(ansi.size()), "code page cannot widen a byte");
    }
    widened.resize(ansi.size());
    const Outcome little = Import(Text(Utf16(widened, false), false));
    const Outcome big = Import(Text(Utf16(widened, true), true));
    Same(little, big, "UTF-16 after 0xFEFF and 0xFFFE");
    // An ANSI text that starts with a mark is read as UTF-16, or as UTF-8
    // after the UTF-8 mark; an empty one is refused before it could be.
    const bool startsWithMark =
        (ansi.size() >= 2 && ((uint8_t(ansi[0]) == 0xFF && uint8_t(ansi[1]) == 0xFE) ||
                              (uint8_t(ansi[0]) == 0xFE && uint8_t(ansi[1]) == 0xFF))) ||
        ansi.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (!ansi.empty() && !startsWithMark) Same(fromAnsi, little, "ANSI and its UTF-16 form");

    // The bytes pairwise as units, up to the first zero unit.
    std::u16string raw;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t u = char16_t(data[i] | (data[i + 1] << 8));
        if (u == 0) break;
        raw.push_back(u);
    }
    Same(Import(Text(Utf16(raw, false), false)), Import(Text(Utf16(raw, true), true)),
         "raw UTF-16 after both marks");
    return 0;
}
