// Export body: host style records straight to CSS text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/drop_inherited.h"
#include "export/record_walk.h"
#include "export/text_sink.h"
#include "hostformat/document_block.h"
#include "platform/platform.h"

namespace rv12 {

// Writes the styles of one export as CSS text: checked and reduced first,
// then one rule each. Skips empty names, other types and the first
// "[NORMAL]"; reduces every other record against its parent.
class SheetWriter {
public:
    // Checks every record (FilterError{InvalidInput} for one that does not
    // fit), then converts the name of every style to be written and checks
    // it (FilterError{InvalidStyleName} for a forbidden character), so that
    // a failure comes before any text. With measure, also finds the length
    // of the text Write will give.
    enum class Measure { No, Yes };
    explicit SheetWriter(const StyleList& list, Measure measure = Measure::No);

    // The number of bytes Write gives; 0 unless measured.
    uint64_t TextSize() const { return textSize_; }
    // One line per rule: " sel {" declarations "}\r\n", RuleEnded after each;
    // a style without declarations gives none. Unless measured, the styles
    // are reduced here, as they are written.
    void Write(TextSink& sink);

private:
    // The marks a record's entry keeps beside what its reduction cleared.
    // The style makes a rule (unless it has no declarations).
    static constexpr uint32_t kWritten = 1u << 31;
    // Its selector is in names_; an ASCII name is its own selector and is
    // read again from the record.
    static constexpr uint32_t kConvertedName = 1u << 30;
    // What deciding one record after another needs: whether "[NORMAL]" was
    // met, and room for a name's units and its conversion, reused.
    struct Admission {
        bool normalStyleSeen = false;
        WideString name;
        std::string converted;
    };
    // Whether the record makes a rule, its name converted and checked: the
    // marks for its entry (0 for none) and the selector's length.
    uint32_t Admit(const uint8_t* record, Admission& admission, size_t& selectorLength);
    // What the style's parent shares with it, the parent as reduced so far.
    DroppedAttributes Reduction(const StyleRecordView& stored) const;

    static_assert((kAllDroppedAttributes & (kWritten | kConvertedName)) == 0,
                  "marks apart from the bits");

    RecordWalk walk_;
    std::string names_;                    // the converted selectors, back to back
    std::vector<uint32_t> convertedEnds_;  // where each of them ends in names_
    uint64_t textSize_ = 0;
    bool reduced_ = false;  // every entry holds its reduction
};

}  // namespace rv12
