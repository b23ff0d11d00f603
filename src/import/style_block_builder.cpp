// One record per distinct selector name: the name made, the record begun,
// converted and completed.
#include "import/style_block_builder.h"

#include <array>
#include <climits>

#include "base/byte_scan.h"
#include "hostformat/byte_io.h"
#include "hostformat/style_record.h"
#include "platform/code_page.h"

namespace rv12 {

namespace {

// What one look at a selector text tells.
struct TextScan {
    bool refused = false;  // it holds a character CSS cannot carry in a style name
    bool ascii = true;     // ASCII without a zero byte: its own UTF-16 form
};

// Per byte, what it tells a scan: one look up and one "or" a byte. A zero
// byte would end the text early: such a name takes the set of names too.
constexpr uint8_t kRefusedByte = 1;
constexpr uint8_t kNotAsciiByte = 2;
constexpr auto kByteClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (size_t byte = 0; byte < classes.size(); ++byte) {
        if (record::IsNameCharacterCssCannotCarry(uint32_t(byte))) classes[byte] |= kRefusedByte;
        if (byte == 0 || byte >= 0x80) classes[byte] |= kNotAsciiByte;
    }
    return classes;
}();

#if defined(__SSE2__)
// What sixteen bytes tell, into the two masks: the refused characters by
// comparison, bytes from 0x80 by their sign, the zero byte by comparison.
struct ScanMasks {
    __m128i refused = _mm_setzero_si128();
    __m128i notAscii = _mm_setzero_si128();

    void Add(__m128i v) {
        constexpr const char* set = record::kNameCharactersCssCannotCarry;
        static_assert(sizeof record::kNameCharactersCssCannotCarry == 7, "six refused characters");
        const __m128i some = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(set[0])),
                                                       _mm_cmpeq_epi8(v, _mm_set1_epi8(set[1]))),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(set[2])),
                                                       _mm_cmpeq_epi8(v, _mm_set1_epi8(set[3]))));
        refused = _mm_or_si128(
            refused, _mm_or_si128(some, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(set[4])),
                                                     _mm_cmpeq_epi8(v, _mm_set1_epi8(set[5])))));
        notAscii = _mm_or_si128(notAscii, _mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_setzero_si128())));
    }
    uint8_t Seen() const {
        return uint8_t((_mm_movemask_epi8(refused) != 0 ? kRefusedByte : 0) |
                       (_mm_movemask_epi8(notAscii) != 0 ? kNotAsciiByte : 0));
    }
};
#endif

// What the bytes of a text tell, as kRefusedByte and kNotAsciiByte.
uint8_t ScanBytes(const char* p, size_t n) {
#if defined(__SSE2__)
    if (n >= 8) {
        ScanMasks masks;
        AnyBlock(p, n, [&masks](__m128i v) {
            masks.Add(v);
            return false;
        });
        return masks.Seen();
    }
#endif
    uint8_t seen = 0;
    for (size_t at = 0; at < n; ++at) seen |= kByteClasses[uint8_t(p[at])];
    return seen;
}

TextScan ScanText(std::string_view text) {
    const uint8_t seen = ScanBytes(text.data(), text.size());
    TextScan scan;
    scan.refused = (seen & kRefusedByte) != 0;
    scan.ascii = (seen & kNotAsciiByte) == 0;
    return scan;
}

}  // namespace

StyleBlockBuilder::StyleBlockBuilder(StyleSheet& sheet)
    : sheet_(sheet), buffer_(block_), converter_(sheet, buffer_, fixed_) {}

void StyleBlockBuilder::SetObserver(ImportObserver* observer) {
    observer_ = observer;
    converter_.SetObserver(observer);
}

void StyleBlockBuilder::ConvertRules() {
    const Span<const Selector> selectors = sheet_.AllSelectors();
    // What the first selector with each text came to: a later one with the
    // same text repeats a name that is refused, or repeats a record.
    firstOutcome_.assign(sheet_.NameCount(), kUnseen);
    size_t namesSeen = 0;
    for (size_t i = 0; i < selectors.size(); ++i) {
        const uint32_t nameNumber = sheet_.NameOf(i);
        if (firstOutcome_[nameNumber] == kUnseen) {
            firstOutcome_[nameNumber] = uint8_t(ConvertSelector(selectors[i], nameNumber));
            if (++namesSeen % kProjectionStep == 0) ProjectBlockSize(namesSeen, firstOutcome_.size());
            continue;
        }
        const uint8_t first = firstOutcome_[nameNumber];
        const auto outcome = SelectorOutcome(first);
        Report(selectors[i],
               outcome == SelectorOutcome::UnwritableName || outcome == SelectorOutcome::NameTooLong
                   ? outcome
                   : SelectorOutcome::Repeated);
    }
}

// The names still to come are taken to make records of the average size so
// far, and a sixteenth more, so that a sheet of even records grows its
// block once or twice and ends with little room unused, which the block
// holds beside the whole sheet at the call's peak; names that make no record
// only make the guess larger. A guess below kProjectedFrom bytes is not
// told: a few names tell too little, and a small block grows by its usual
// steps.
void StyleBlockBuilder::ProjectBlockSize(size_t namesSeen, size_t names) {
    const size_t made = block_.Fill() + buffer_.BytesUsed();
    const double projected = double(made) / double(namesSeen) * double(names) * 1.0625;
    if (projected < double(kProjectedFrom)) return;
    // After a sixteenth of the names the average has settled.
    block_.ExpectFinalSize(projected < double(SIZE_MAX / 2) ? size_t(projected) : SIZE_MAX / 2,
                           namesSeen >= names / kFirmShare);
}

SelectorOutcome StyleBlockBuilder::ConvertSelector(const Selector& selector, uint32_t nameNumber) {
    const std::string_view name = selector.GetText();
    const TextScan scan = ScanText(name);
    if (scan.refused) {
        Report(selector, SelectorOutcome::UnwritableName);
        return SelectorOutcome::UnwritableName;
    }
    SelectorOutcome outcome = MakeWideName(name, scan.ascii);
    if (outcome == SelectorOutcome::NameTooLong || HasStyleNamed(scan.ascii, outcome)) {
        if (outcome != SelectorOutcome::NameTooLong) outcome = SelectorOutcome::Repeated;
        Report(selector, outcome);
        return outcome;
    }
    Report(selector, outcome);
    BeginRecord();
    converter_.ConvertProperties(nameNumber);
    fixed_.SetU32(record::kRecordSize, uint32_t(buffer_.CurrentRecordBytes()));
    buffer_.OverwriteRecordStart(fixed_.Bytes(), fixed_.Size());
    if (!asciiNamesOnly_) names_.Add(wideName_.Data(), wideName_.Size());
    if (observer_ != nullptr) observer_->OnRecordFinished(fixed_.Bytes());
    return outcome;
}

bool StyleBlockBuilder::HasStyleNamed(bool asciiText, SelectorOutcome outcome) {
    if (asciiNamesOnly_) {
        if (outcome == SelectorOutcome::Converted && asciiText) return false;
        StartNameSet();
    }
    return names_.Contains(wideName_.Data(), wideName_.Size());
}

void StyleBlockBuilder::StartNameSet() {
    names_.Reserve(firstOutcome_.size());
    WideString wide;
    for (uint32_t n = 0; n < firstOutcome_.size(); ++n) {
        if (firstOutcome_[n] != uint8_t(SelectorOutcome::Converted)) continue;
        const std::string_view text = sheet_.NameText(n);
        wide.assign(text.begin(), text.end());
        wide.push_back(WCHAR(0));
        names_.Add(wide.data(), wide.size());
    }
    asciiNamesOnly_ = false;
}

SelectorOutcome StyleBlockBuilder::MakeWideName(std::string_view name, bool ascii) {
    // Converted as the zero-terminated text it was read as, so that a lead
    // byte at its end meets the zero as before. ASCII without a zero byte
    // has no lead byte, and every code page gives it a unit a byte: its
    // bytes are converted where they lie in one call, into room for as many
    // units as bytes kept from name to name, the zero unit added. A code
    // page that would make more units refuses the name, as a failed call
    // does.
    bool converted = false;
    if (ascii && !name.empty()) {
        if (name.size() <= size_t(INT_MAX)) {
            const int count = int(name.size());
            WCHAR* const units = wideName_.Room(name.size() + 1);
            converted = MultiByteToWideChar(CP_ACP, 0, name.data(), count, units, count) == count;
            if (converted) {
                units[name.size()] = WCHAR(0);
                wideName_.SetSize(name.size() + 1);
            }
        }
    } else {
        zeroTerminated_.assign(name.data(), name.size());
        converted = ToWide(zeroTerminated_.c_str(), otherWide_);
        if (converted) wideName_.Assign(otherWide_.data(), otherWide_.size());
    }
    if (!converted) {
        // Unconvertible text keeps a record, under the empty name.
        const WCHAR zero = 0;
        wideName_.Assign(&zero, 1);
        return SelectorOutcome::NameUnconverted;
    }
    return wideName_.Size() - 1 <= kMaxNameUnits ? SelectorOutcome::Converted
                                                 : SelectorOutcome::NameTooLong;
}

void StyleBlockBuilder::BeginRecord() {
    const WCHAR* const units = wideName_.Data();
    const size_t count = wideName_.Size();
    const size_t nameBytes = 2 * count;

    buffer_.BeginRecord();
    fixed_.Reset(uint16_t(nameBytes));
    // The fixed part is complete only with the record: it is written once,
    // then. The name's units go little-endian straight into the record.
    WriteU16s(buffer_.ExtendRecord(fixed_.Size() + nameBytes) + fixed_.Size(), units, count);
}

HGLOBAL StyleBlockBuilder::TakeBlock() {
    // The records held are the last: the block takes exactly their room.
    block_.ReserveFinal(block_.Fill() + buffer_.BytesUsed());
    if (buffer_.RecordCount() != 0) buffer_.FlushRecords(RecordBuffer::Flush::All);
    return block_.Finish(buffer_.RecordCount());
}

}  // namespace rv12
