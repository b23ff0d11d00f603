// The checker walks a block on its own, apart from hostformat's reader: it
// states what every block must satisfy, and says which part broke.
#include "support/style_block_check.h"

#include <cstring>
#include <set>
#include <string_view>

#include "hostformat/attribute_entry.h"
#include "hostformat/byte_io.h"
#include "hostformat/style_block.h"
#include "hostformat/style_record.h"

namespace rv12::testing {
namespace {

constexpr size_t kHeaderSize = styleblock::kHeaderSize;

std::string At(size_t offset, const std::string& what) {
    return "at offset " + std::to_string(offset) + ": " + what;
}

// One record at offset `at` of a block whose used part ends at `end`.
std::string CheckRecord(const uint8_t* block, size_t at, size_t end, std::string_view* name) {
    // The caller passes an offset below the end, so the subtraction cannot wrap. Once this test
    // has passed, the fields of the fixed part can be read.
    if (end - at < record::kFixedSize) return At(at, "record's fixed part overruns the used size");
    const uint8_t* r = block + at;
    const uint32_t size = ReadU32(r + record::kRecordSize);
    const uint16_t nameSize = ReadU16(r + record::kNameSize);
    if (size > end - at) return At(at, "recordSize " + std::to_string(size) + " overruns the used size");
    // A name holds at least its zero unit, two bytes, and comes in whole 16-bit units. With the
    // next test this also forces recordSize above the fixed size, so the walk over the records
    // moves forward.
    if (nameSize < 2 || nameSize % 2 != 0) return At(at, "nameSize " + std::to_string(nameSize));
    if (record::kFixedSize + nameSize > size) return At(at, "name overruns recordSize");
    const uint8_t* units = r + record::kFixedSize;
    if (ReadU16(units + nameSize - 2) != 0) return At(at, "name without its zero unit");
    // The last unit is left out, being the terminator tested above: with nameSize 6 the loop looks
    // at offsets 0 and 2 and stops before 4.
    for (size_t i = 0; i + 2 < nameSize; i += 2) {
        if (ReadU16(units + i) == 0) return At(at, "zero unit inside the name");
    }
    const uint16_t type = ReadU16(r + record::kStyleType);
    if (type > record::kCharacterStyle) return At(at, "styleType " + std::to_string(type));
    if (ReadI16(r + record::kParentIndex) != 0) return At(at, "parentIndex not 0");
    size_t next = record::kFixedSize + nameSize;
    // Entries must fill the rest of the record exactly. Each accepted size is above zero, so the
    // loop ends, and a remainder too short for another entry is reported, not skipped.
    while (next < size) {
        if (size - next < 4) return At(at + next, "attribute entry cut off");
        const uint32_t entrySize = ReadU32(r + next + entry::kSize);
        if (entrySize != entry::kHeaderSize && entrySize != entry::kNumberEntrySize &&
            entrySize != entry::kTableEntrySize)
            return At(at + next, "attribute entry of " + std::to_string(entrySize) + " bytes");
        if (entrySize > size - next) return At(at + next, "attribute entry overruns the record");
        next += entrySize;
    }
    *name = std::string_view(reinterpret_cast<const char*>(units), nameSize);
    return {};
}

}  // namespace

std::string CheckStyleBlock(const uint8_t* block, size_t size) {
    if (!block) return "no block";
    if (size < kHeaderSize) return "block of " + std::to_string(size) + " bytes";
    const uint32_t used = ReadU32(block + styleblock::kUsedSize);
    const uint32_t first = ReadU32(block + styleblock::kFirstRecord);
    const uint32_t constant = ReadU32(block + styleblock::kConstant);
    const uint32_t count = ReadU32(block + styleblock::kRecordCount);
    if (used < kHeaderSize || used > size)
        return "used size " + std::to_string(used) + " in a block of " + std::to_string(size);
    if (first != kHeaderSize) return "first record at " + std::to_string(first);
    if (constant != styleblock::kConstantValue) return "header constant " + std::to_string(constant);
    std::set<std::string_view> names;
    size_t at = kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        if (at >= used)
            return "record " + std::to_string(i + 1) + " of " + std::to_string(count) + " missing";
        std::string_view name;
        const std::string fault = CheckRecord(block, at, used, &name);
        if (!fault.empty()) return "record " + std::to_string(i + 1) + " " + fault;
        if (!names.insert(name).second)
            return "record " + std::to_string(i + 1) + " repeats an earlier name";
        at += ReadU32(block + at + record::kRecordSize);
    }
    if (at != used)
        return "records end at " + std::to_string(at) + ", used size " + std::to_string(used);
    for (size_t i = used; i < size; ++i) {
        if (block[i] != 0) return At(i, "stray byte past the used size");
    }
    return {};
}

// GlobalSize can be larger than what was asked for, so the copy may end in bytes past the used
// size.
std::vector<uint8_t> BlockBytes(HGLOBAL block) {
    const size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes) return {};
    std::vector<uint8_t> copy(bytes, bytes + size);
    GlobalUnlock(block);
    return copy;
}

std::string CheckStyleBlock(HGLOBAL block) {
    if (!block) return "null handle";
    const size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes) return "block cannot be locked";
    // The text is a string of its own, so it outlives the unlock. Each path that locked the block
    // unlocks it once.
    std::string fault = CheckStyleBlock(bytes, size);
    GlobalUnlock(block);
    return fault;
}

std::string CheckExportBlock(HGLOBAL block, uint32_t outLength) {
    if (!block) return "null handle";
    const size_t size = GlobalSize(block);
    if (size < size_t(outLength) + 1)
        return "block of " + std::to_string(size) + " bytes for " + std::to_string(outLength) +
               " text bytes";
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes) return "block cannot be locked";
    std::string fault;
    if (bytes[outLength] != 0)
        fault = "no zero byte after the text";
    else if (std::memchr(bytes, 0, outLength))
        fault = "zero byte inside the text";
    GlobalUnlock(block);
    return fault;
}

}  // namespace rv12::testing
