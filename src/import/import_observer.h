// Optional listener for what the conversion of a style sheet into records
// makes of each selector and of each value it reads. The filter never
// installs one; diagnostic tools do. Without one, a report costs a test of a
// null pointer.
#pragma once

#include <cstdint>

#include "cssom/declaration.h"

namespace rv12 {

class Selector;

// What became of a selector.
enum class SelectorOutcome {
    Converted,        // a record was begun for its name
    Repeated,         // an earlier selector made the record of its name
    UnwritableName,   // its name holds one of "#{}/@\": no record
    NameTooLong,      // more than 32766 UTF-16 units: no record
    NameUnconverted,  // no UTF-16 form: the record is made under the empty name
};

// Why a value the conversion read did not reach the record as written.
enum class ValueNote {
    NotAKeyword,     // no keyword the field takes, as written (letter case counts)
    UnitNotTaken,    // no unit the field takes (or no number at all)
    Negative,        // below 0, where the field keeps no such value
    Zero,            // 0 stores nothing; a border width of 0 draws no line
    NotAColor,       // no color (an "rgba(...)", an "rgb(...)" that does not parse)
    NoWidth,         // a border style on a side without a width
    Limited,         // stored at the limit of the field
    CutToField,      // stored shortened: a face name has 32 bytes
    OneFrameWidth,   // the frame has one width for all its sides: another side's
    OneLineKind,     // the frame has one kind of line for all its sides: single
    MakesTableCell,  // without a "display", a keyword here makes a table cell
    ListIndent,      // a list's hanging indent takes the field
    CssWideKeyword,  // "inherit", "initial", ... as a font family: no face name
};

class ImportObserver {
public:
    virtual ~ImportObserver() = default;

    // Every selector of every rule, in order. For Converted, the record's
    // conversion follows, up to OnRecordFinished.
    virtual void OnSelector(const Selector& /*selector*/, SelectorOutcome /*outcome*/) {}
    // The conversion of the current record read the value of a property
    // (whether or not the record's style has one).
    virtual void OnValueRead(PropertyId /*id*/) {}
    // ... and did not store it as written.
    virtual void OnValueNote(PropertyId /*id*/, ValueNote /*note*/) {}
    // The current record is complete: its 274-byte fixed part.
    virtual void OnRecordFinished(const uint8_t* /*fixedPart*/) {}
};

}  // namespace rv12
