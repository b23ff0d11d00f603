// The fields of a style record's fixed part as the tool shows and reads them:
// what each means, its readable form, and the form a JSON description uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document_builder.h"

namespace rv12css {

using Json = nlohmann::ordered_json;

enum class FieldKind {
    FontHeight,  // negative twips, shown as the size in points
    Weight,      // 700 bold, 400 normal
    Italic,      // bytes: non-zero sets the attribute
    Underline,
    StrikeOut,
    TextColor,    // 0x00BBGGRR or the automatic color
    BackColor,    // 0x00BBGGRR, no background or the window color
    Alignment,    // paraAlign: alignment bits and keeping lines together
    SignedTwips,  // indents and spacing
    Twips,        // frame width and padding
    LineSpacing,  // percent, or exact twips with bit 15
    FrameSides,   // frameFlags
    ListType,
    Bullet,  // bulletChar in the host's bullet font
    Number,  // list parameters: the host's own meaning
};

// Whose flag word holds a field's bit.
using FieldGroup = rv12::record::FieldGroup;

struct FieldDef {
    const char* key;    // the record's field name, and the JSON key
    const char* label;  // what it means
    FieldKind kind;
    FieldGroup group;
    uint32_t flagBit;  // its charFlags or paraFlags bit; 0 for none
    int64_t min, max;
    int64_t unset;  // its "not set" value: what a description that leaves it out gets
    int64_t (*get)(const rv12::StyleRecordFields&);
    void (*set)(rv12::support::StyleDef&, int64_t);
    void (*put)(rv12::StyleRecordFields&, int64_t);
};

// Every numeric field in record order (faceName is a string, handled apart).
const std::vector<FieldDef>& NumericFields();
const FieldDef* FindField(const std::string& key);

// A value in its three forms.
struct ShownValue {
    Json json;         // what a description holds; ParseField reads it back exactly
    std::string text;  // for a person: "12pt", "#ff0000", "centered"
    std::string raw;   // the stored number: "-240", "0x000000ff"
};
ShownValue ShowField(FieldKind kind, int64_t value);
// Reads a description's value; throws ToolError naming what is wrong.
int64_t ParseField(const FieldDef& field, const Json& value);

// Flag words: the record's field names, hexadecimal for bits without one.
Json FlagNames(uint32_t flags, FieldGroup group);
std::string FlagText(uint32_t flags, FieldGroup group);
uint32_t ParseFlags(const Json& value, FieldGroup group);

// Face names are ANSI bytes; a description shows each byte as the code point
// of the same number, so that every byte string survives the trip.
std::string FaceNameJsonText(const std::string& bytes);
std::string FaceNameBytes(const std::string& utf8);  // throws ToolError

// A number given as a JSON integer or as a decimal or "0x" string, within
// [min, max]; throws ToolError with what in the message.
int64_t ParseInteger(const Json& value, int64_t min, int64_t max, const std::string& what);

// A value as a message shows it: a number exactly as it was written (every
// digit of one too large for 64 bits), anything else as JSON cut after 60
// bytes, so that a huge or deep value never makes a huge message.
std::string WrittenValue(const Json& value);

}  // namespace rv12css
