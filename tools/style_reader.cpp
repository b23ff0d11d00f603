#include "style_reader.h"

#include "attribute_entries.h"
#include "tool_error.h"

namespace rv12css {
namespace {

using rv12::support::DocumentDef;
using rv12::support::StyleDef;
namespace record = rv12::record;

// Returns a reference, so the null for an absent key is a static that outlives the call. A missing
// key and an explicit null look the same to the caller.
const Json& Member(const Json& object, const char* key) {
    static const Json kNull;
    const auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

uint16_t ReadType(const Json& value) {
    if (value.is_null() || value == "paragraph") return record::kParagraphStyle;
    if (value == "character") return record::kCharacterStyle;
    return uint16_t(ParseInteger(value, 0, 0xFFFF, "styleType"));
}

void ReadFields(const Json& fields, StyleDef& definition) {
    if (!fields.is_object()) throw ToolError("fields: not an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (key == "faceName") {
            if (!it.value().is_string()) throw ToolError("faceName: not a string");
            definition.faceName = FaceNameBytes(it.value().get<std::string>());
            continue;
        }
        const FieldDef* field = FindField(key);
        if (!field) throw ToolError("fields: unknown field \"" + key + "\"");
        field->set(definition, ParseField(*field, it.value()));
    }
}

StyleDef ReadStyle(const Json& style) {
    if (!style.is_object()) throw ToolError("not an object");
    StyleDef definition;
    bool named = false;
    for (auto it = style.begin(); it != style.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "name") {
            if (!value.is_string()) throw ToolError("name: not a string");
            definition.name = value.get<std::string>();
            named = true;
        } else if (key == "styleType") {
            definition.type = ReadType(value);
        } else if (key == "parentIndex") {
            definition.parent = int16_t(ParseInteger(value, INT16_MIN, INT16_MAX, "parentIndex"));
        } else if (key == "fields") {
            ReadFields(value, definition);
        } else if (key == "charFlags") {
            definition.charFlags = ParseFlags(value, FieldGroup::Character);
        } else if (key == "paraFlags") {
            definition.paraFlags = ParseFlags(value, FieldGroup::Paragraph);
        } else if (key == "attributes") {
            if (!value.is_array()) throw ToolError("attributes: not a list");
            for (size_t i = 0; i < value.size(); ++i) {
                try {
                    definition.attributes.push_back(ParseEntry(value[i]));
                } catch (const ToolError& e) {
                    throw ToolError("attribute entry " + std::to_string(i + 1) + ": " + e.what());
                }
            }
        } else {
            throw ToolError("unknown key \"" + key + "\"");
        }
    }
    if (!named) throw ToolError("no \"name\"");
    return definition;
}

// A value that is not a string equals neither text and ends in the error, so an explicit null is
// refused here, unlike in styleType.
RecordSource ReadSource(const Json& value) {
    for (RecordSource source : {RecordSource::Document, RecordSource::StyleBlock})
        if (value == SourceText(source)) return source;
    throw ToolError("source: " + value.dump() + " is not \"" + SourceText(RecordSource::Document) +
                    "\" or \"" + SourceText(RecordSource::StyleBlock) + "\"");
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
        } else if (key != "block") {
            throw ToolError("unknown key \"" + key + "\" (expected \"styles\")");
        }
    }
    if (!hasStyles) throw ToolError("no \"styles\" list");
    const Json& styles = Member(root, "styles");
    for (size_t i = 0; i < styles.size(); ++i) {
        try {
            doc.styles.push_back(ReadStyle(styles[i]));
        } catch (const ToolError& e) {
            const Json& name = styles[i].is_object() ? Member(styles[i], "name") : Json();
            std::string where = "style " + std::to_string(i + 1);
            if (name.is_string()) where += " \"" + name.get<std::string>() + "\"";
            throw ToolError(where + ": " + e.what());
        }
    }
    return description;
}

Json ParseJsonText(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        // Cuts the library's bracketed prefix, keeping the text from "parse error at line" on. If
        // the separator is not found, the whole message is kept.
        const size_t at = what.find("] ");
        throw ToolError("not valid JSON: " + (at == std::string::npos ? what : what.substr(at + 2)));
    }
}

}  // namespace rv12css
