// Turns every selector of a filled StyleSheet into at most one record (one
// per distinct name, first occurrence wins) and builds the StyleBlock.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cssom/selector.h"
#include "cssom/style_sheet.h"
#include "import/fixed_part.h"
#include "import/import_observer.h"
#include "import/name_set.h"
#include "import/record_buffer.h"
#include "import/record_converter.h"
#include "hostformat/style_block_writer.h"
#include "platform/platform.h"

namespace rv12 {

class StyleBlockBuilder {
public:
    // nameSize is 16 bits and counts the zero unit too.
    static constexpr size_t kMaxNameUnits = 32766;

    explicit StyleBlockBuilder(StyleSheet& sheet);
    StyleBlockBuilder(const StyleBlockBuilder&) = delete;
    StyleBlockBuilder& operator=(const StyleBlockBuilder&) = delete;

    // Null for none; only diagnostic tools listen. The filter never sets one.
    void SetObserver(ImportObserver* observer);

    // Every selector of every rule, in order: one record per distinct text
    // (first occurrence wins), and one per distinct record name.
    void ConvertRules();
    // One selector as the first with its text: what became of it.
    SelectorOutcome ConvertSelector(const Selector& selector);
    // Moves the last records, writes the header and gives up the block; the
    // caller owns the handle.
    HGLOBAL TakeBlock();

private:
    // Sets wideName_ (zero unit included): Converted, NameUnconverted (the
    // empty name), or NameTooLong for a name too long for a record.
    SelectorOutcome MakeWideName(std::string_view name);
    void Report(const Selector& selector, SelectorOutcome outcome) const {
        if (observer_ != nullptr) observer_->OnSelector(selector, outcome);
    }
    bool HasStyleNamed() const { return names_.Contains(wideName_.data(), wideName_.size()); }
    void BeginRecord();

    StyleSheet& sheet_;
    StyleBlockWriter block_;
    RecordBuffer buffer_;
    FixedPart fixed_;
    RecordConverter converter_;
    ImportObserver* observer_ = nullptr;

    WideString wideName_;
    std::vector<uint8_t> nameBytes_;  // wideName_ little-endian, reused between records
    NameSet names_;  // every name made so far
};

}  // namespace rv12
