// Turns every selector of a filled StyleSheet into at most one record (one
// per distinct name, first occurrence wins) and builds the StyleBlock.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "cssom/selector.h"
#include "cssom/style_sheet.h"
#include "hostformat/style_block_writer.h"
#include "import/fixed_part.h"
#include "import/import_observer.h"
#include "import/name_set.h"
#include "import/record_buffer.h"
#include "import/record_converter.h"
#include "platform/platform.h"

namespace rv12 {

class StyleBlockBuilder {
public:
    // nameSize is 16 bits and counts the zero unit too.
    static constexpr size_t kMaxNameUnits = 32766;

    explicit StyleBlockBuilder(StyleSheet& sheet);
    StyleBlockBuilder(const StyleBlockBuilder&) = delete;
    StyleBlockBuilder& operator=(const StyleBlockBuilder&) = delete;

    // Sizes the working room for a sheet of textBytes bytes of text; before
    // any rule is converted.
    void SizeFor(size_t textBytes) { buffer_.SizeFor(textBytes); }
    // Null for none; only diagnostic tools listen. The filter never sets one.
    void SetObserver(ImportObserver* observer);

    // Every selector of every rule, in order: one record per distinct text
    // (first occurrence wins), and one per distinct record name.
    void ConvertRules();
    // One selector as the first with its text (the sheet's name number):
    // what became of it.
    SelectorOutcome ConvertSelector(const Selector& selector, uint32_t nameNumber);
    // Moves the last records, writes the header and gives up the block; the
    // caller owns the handle.
    HGLOBAL TakeBlock();

private:
    // Sets wideName_ (zero unit included): Converted, NameUnconverted (the
    // empty name), or NameTooLong for a name too long for a record. ascii:
    // the text is ASCII without a zero byte.
    SelectorOutcome MakeWideName(std::string_view name, bool ascii);
    void Report(const Selector& selector, SelectorOutcome outcome) const {
        if (observer_ != nullptr) observer_->OnSelector(selector, outcome);
    }
    // Whether a record already has the name just made of the text (ASCII
    // without a zero byte, or not).
    bool HasStyleNamed(bool asciiText, SelectorOutcome outcome);
    // Fills the set with the names of the records made so far, all ASCII.
    void StartNameSet();
    void BeginRecord();
    // Tells the block what it is likely to hold once every name is made.
    void ProjectBlockSize(size_t namesSeen, size_t names);
    static constexpr size_t kProjectionStep = 64;
    static constexpr size_t kProjectedFrom = RecordBuffer::kCapacity;
    static constexpr size_t kFirmShare = 16;
    static constexpr uint8_t kUnseen = 0xFF;  // in firstOutcome_: no selector with the name yet

    StyleSheet& sheet_;
    StyleBlockWriter block_;
    RecordBuffer buffer_;
    FixedPart fixed_;
    RecordConverter converter_;
    ImportObserver* observer_ = nullptr;

    // The units of the name being made, in room kept from name to name.
    class NameUnits {
    public:
        // Room for n units, those held before kept; the size is set apart.
        WCHAR* Room(size_t n) {
            if (room_.size() < n) room_.resize(n);
            return room_.data();
        }
        void SetSize(size_t n) { size_ = n; }
        void Assign(const WCHAR* units, size_t n) {
            std::copy(units, units + n, Room(n));
            size_ = n;
        }
        const WCHAR* Data() const { return room_.data(); }
        size_t Size() const { return size_; }

    private:
        std::vector<WCHAR> room_;
        size_t size_ = 0;
    };

    std::string zeroTerminated_;  // the name being made, reused between records
    WideString otherWide_;        // a name that is not plain ASCII, as converted
    NameUnits wideName_;
    // What the first selector with each name number came to.
    std::vector<uint8_t> firstOutcome_;
    // While every record has an ASCII name, each name is its own UTF-16
    // form and distinct texts make distinct names, so no set is kept; the
    // first other name starts it with the names made before.
    bool asciiNamesOnly_ = true;
    NameSet names_;  // every name made so far, once started
};

}  // namespace rv12
