#include "style_reader.h"

#include "attribute_entries.h"
#include "calls/tool_error.h"
#include "text/value_text.h"

namespace rv12css {
namespace {

using rv12::support::DocumentDef;
using rv12::support::StyleDef;
namespace record = rv12::record;

const Json& Member(const Json& object, const char* key) {
    static const Json kNull;
    const auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

uint16_t ReadType(const Json& value) {
    if (value.is_null() || value == "paragraph") return record::kParagraphStyle;
    if (value == "character") return record::kCharacterStyle;
    if (!value.is_number_integer() && !(value.is_string() && ParseNumberText(value.get<std::string>())))
        throw ToolError("styleType: " + WrittenValue(value) +
                        " is not \"paragraph\", \"character\" or a number");
    return uint16_t(ParseInteger(value, 0, 0xFFFF, "styleType"));
}

std::string FieldNames() {
    std::string names = "faceName";
    for (const FieldDef& field : NumericFields()) names += std::string(", ") + field.key;
    return names;
}

// A field the description gives, with the value it stores.
struct GivenField {
    const FieldDef* field;  // null for faceName
    int64_t value;
};

void ReadFields(const Json& fields, StyleDef& definition, std::vector<GivenField>& given) {
    if (!fields.is_object())
        throw ToolError("fields: " + WrittenValue(fields) + " is not an object of fields");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (key == "faceName") {
            if (!it.value().is_string())
                throw ToolError("faceName: " + WrittenValue(it.value()) + " is not a string");
            definition.faceName = FaceNameBytes(it.value().get<std::string>());
            given.push_back({nullptr, int64_t(definition.faceName->size())});
            continue;
        }
        const FieldDef* field = FindField(key);
        if (!field)
            throw ToolError("fields: unknown field \"" + key + "\" (the fields are " + FieldNames() +
                            ")");
        const int64_t value = ParseField(*field, it.value());
        field->set(definition, value);
        given.push_back({field, value});
    }
}

// Whether the export reads a field given with this value: a field whose
// flag bit the style's flags leave clear does not count, and an edit of one
// would change nothing.
bool FieldCounts(const GivenField& given, const StyleDef& style, RecordSource source) {
    const bool character = given.field == nullptr || given.field->group == FieldGroup::Character;
    const uint32_t bit = given.field == nullptr ? record::cf::FaceName : given.field->flagBit;
    const std::optional<uint32_t>& flags = character ? style.charFlags : style.paraFlags;
    // Without flags of its own a style flags exactly the fields given.
    if (bit == 0 || !flags || (*flags & bit) != 0) return true;
    const int64_t unset = given.field == nullptr ? 0 : given.field->unset;
    if (given.value == unset) return true;
    // A host stores such a field as "not set"; an import leaves 0 in it.
    if (source == RecordSource::StyleBlock) return given.value == 0;
    // The export reads a paragraph style's character fields without their bits.
    if (character) return style.type != record::kCharacterStyle;
    return bit != record::pf::FramePadding;
}

void AddWarnings(const StyleDef& style, size_t position, size_t count, RecordSource source,
                 const std::vector<GivenField>& given, std::vector<std::string>& warnings) {
    std::string where = "style " + std::to_string(position);
    if (!style.name.empty()) where += " \"" + style.name + "\"";
    const auto warn = [&](const std::string& text) { warnings.push_back(where + ": " + text); };

    if (style.name.empty()) warn("no name: the export skips a style without one");
    // An import's styles of other types are counted in one line (SkippedStylesNote).
    if (style.type != record::kParagraphStyle && style.type != record::kCharacterStyle &&
        source != RecordSource::StyleBlock)
        warn("styleType " + std::to_string(style.type) +
             ": the export skips a style that is neither a paragraph nor a character style");
    const int parent = style.parent;
    if (parent < 0 || size_t(parent) > count)
        warn("parentIndex " + std::to_string(parent) + " is beyond the " + std::to_string(count) +
             " styles: the export writes the style in full");
    else if (parent == 1)
        warn(
            "parentIndex 1: the export compares a style with its parent only from 2 on, so it writes "
            "the style in full");
    else if (parent != 0 && size_t(parent) == position)
        warn("parentIndex " + std::to_string(parent) +
             " names the style itself: the export leaves out everything it shares with its parent, "
             "which is all");
    if (style.fontHeight && *style.fontHeight > 0)
        warn("fontHeight: a negative font size (" + PointsText(-*style.fontHeight) +
             ") makes no valid CSS; a font size is stored as negative twips");
    if (style.faceName && style.faceName->find_first_of("'\\") != std::string::npos)
        warn("faceName: \"" + FaceNameJsonText(*style.faceName) +
             "\" holds \"'\" or \"\\\", which the export writes between apostrophes as it stands: no "
             "valid CSS");
    for (const GivenField& field : given) {
        if (FieldCounts(field, style, source)) continue;
        const char* key = field.field == nullptr ? "faceName" : field.field->key;
        const bool character = field.field == nullptr || field.field->group == FieldGroup::Character;
        const char* flags = character ? "charFlags" : "paraFlags";
        warn(std::string("\"") + key + "\" has no effect: its " + flags + " bit is clear (add \"" + key +
             "\" to \"" + flags + "\", or leave \"" + flags + "\" out)");
    }
}

const char* const kStyleKeys = "name, styleType, parentIndex, fields, charFlags, paraFlags, attributes";

StyleDef ReadStyle(const Json& style, std::vector<GivenField>& given) {
    if (!style.is_object())
        throw ToolError(WrittenValue(style) + " is not an object with " + kStyleKeys);
    StyleDef definition;
    bool named = false;
    for (auto it = style.begin(); it != style.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "name") {
            if (!value.is_string()) throw ToolError("name: " + WrittenValue(value) + " is not a string");
            definition.name = value.get<std::string>();
            named = true;
        } else if (key == "styleType") {
            definition.type = ReadType(value);
        } else if (key == "parentIndex") {
            definition.parent = int16_t(ParseInteger(value, INT16_MIN, INT16_MAX, "parentIndex"));
        } else if (key == "fields") {
            ReadFields(value, definition, given);
        } else if (key == "charFlags") {
            definition.charFlags = ParseFlags(value, FieldGroup::Character);
        } else if (key == "paraFlags") {
            definition.paraFlags = ParseFlags(value, FieldGroup::Paragraph);
        } else if (key == "attributes") {
            if (!value.is_array())
                throw ToolError("attributes: " + WrittenValue(value) + " is not a list");
            for (size_t i = 0; i < value.size(); ++i) {
                try {
                    definition.attributes.push_back(ParseEntry(value[i]));
                } catch (const ToolError& e) {
                    throw ToolError("attribute entry " + std::to_string(i + 1) + ": " + e.what());
                }
            }
        } else {
            throw ToolError("unknown key \"" + key + "\" (a style has " + kStyleKeys + ")");
        }
    }
    if (!named) throw ToolError("no \"name\"");
    return definition;
}

RecordSource ReadSource(const Json& value) {
    for (RecordSource source : {RecordSource::Document, RecordSource::StyleBlock})
        if (value == SourceText(source)) return source;
    throw ToolError("source: " + WrittenValue(value) + " is not \"" +
                    SourceText(RecordSource::Document) + "\" or \"" +
                    SourceText(RecordSource::StyleBlock) + "\"");
}

}  // namespace

const char* SourceText(RecordSource source) {
    return source == RecordSource::StyleBlock ? "style block" : "document";
}

StyleDescription ReadStyleDescription(const Json& root) {
    if (!root.is_object()) throw ToolError("the description is not a JSON object");
    StyleDescription description;
    DocumentDef& doc = description.document;
    bool hasStyles = false;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        if (key == "styles") {
            if (!it.value().is_array()) throw ToolError("\"styles\" is not a list");
            hasStyles = true;
        } else if (key == "formatVersion") {
            doc.formatVersion = uint16_t(ParseInteger(it.value(), 0, 0xFFFF, "formatVersion"));
        } else if (key == "source") {
            description.source = ReadSource(it.value());
        } else if (key != "block" && key != "input") {
            throw ToolError("unknown key \"" + key +
                            "\" (the keys are styles, source, formatVersion, block and input)");
        }
    }
    if (!hasStyles) throw ToolError("no \"styles\" list");
    const Json& styles = Member(root, "styles");
    std::vector<GivenField> given;
    for (size_t i = 0; i < styles.size(); ++i) {
        try {
            given.clear();
            doc.styles.push_back(ReadStyle(styles[i], given));
            AddWarnings(doc.styles.back(), i + 1, styles.size(), description.source, given,
                        description.warnings);
        } catch (const ToolError& e) {
            const Json& name = styles[i].is_object() ? Member(styles[i], "name") : Json();
            std::string where = "style " + std::to_string(i + 1);
            if (name.is_string()) where += " \"" + name.get<std::string>() + "\"";
            throw ToolError(where + ": " + e.what());
        }
    }
    if (description.source == RecordSource::StyleBlock) {
        const std::string note = SkippedStylesNote(doc.styles);
        if (!note.empty()) description.notes.push_back(note);
    }
    return description;
}

std::string SkippedStylesNote(const std::vector<StyleDef>& styles) {
    size_t skipped = 0;
    for (const StyleDef& style : styles)
        skipped += style.type != record::kParagraphStyle && style.type != record::kCharacterStyle;
    if (skipped == 0) return std::string();
    return std::to_string(skipped) + " of the " + std::to_string(styles.size()) +
           " styles are neither paragraph nor character styles, and the export skips them (rv12css "
           "explain "
           "tells why)";
}

namespace {

// A description is a few levels deep; nesting far beyond them is no
// description, and parsing, printing or freeing it would recurse as deep.
constexpr size_t kMostNesting = 64;

std::string LineAndColumn(const std::string& text, size_t at) {
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < at && i < text.size(); ++i)
        if (text[i] == '\n') ++line, lineStart = i + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// Where the text first opens a list or object deeper than kMostNesting,
// strings stepped over; npos when it never does.
size_t TooDeep(const std::string& text) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMostNesting) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string::npos;
}

// "[json.exception.parse_error.101] parse error at ..." without its prefix.
std::string WithoutPrefix(const std::string& what) {
    const size_t at = what.find("] ");
    return at == std::string::npos ? what : what.substr(at + 2);
}

}  // namespace

Json ParseJsonText(const std::string& text) {
    if (const size_t deep = TooDeep(text); deep != std::string::npos)
        throw ToolError("not a description: lists and objects nested more than " +
                        std::to_string(kMostNesting) + " deep, at " + LineAndColumn(text, deep));
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ToolError("not valid JSON: " + WithoutPrefix(e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e999"): named, with where it stands.
        std::string message = "not valid JSON: " + WithoutPrefix(e.what());
        const size_t quote = message.find('\'');
        if (quote != std::string::npos) {
            const std::string token =
                message.substr(quote + 1, message.find('\'', quote + 1) - quote - 1);
            const size_t at = token.empty() ? std::string::npos : text.find(token);
            if (at != std::string::npos) message += " at " + LineAndColumn(text, at);
        }
        throw ToolError(message);
    }
}

}  // namespace rv12css
