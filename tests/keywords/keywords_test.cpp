#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "keywords/keywords.h"

namespace rv12 {
namespace {

std::string Upper(const char* text) {
    std::string upper(text);
    // The cast is needed because toupper is undefined for a negative char.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Texts next to a row find nothing, or the row of exactly that text.
template <class Lookup, class Name>
void ExpectNeighboursMiss(const char* name, Lookup lookup, Name nameOf) {
    const std::string longer = std::string(name) + "x";
    // Needs a name of at least one character, or the length would wrap around.
    const std::string shorter(name, std::strlen(name) - 1);
    for (const std::string& text : {longer, shorter}) {
        const int16_t found = lookup(std::string_view(text));
        // The order of the two tests matters: for 0 nameOf gives null, which must not be compared
        // with a string. A hit is allowed because a neighbour may itself be a row.
        EXPECT_TRUE(found == 0 || text == nameOf(found)) << "«" << text << "» gives " << found;
    }
}

bool HasLetter(const char* text) {
    for (; *text != '\0'; ++text) {
        if (std::isalpha(static_cast<unsigned char>(*text))) return true;
    }
    return false;
}

TEST(KeywordTables, EveryPropertyRowRoundTrips) {
    for (PropertyId id = 1; id <= prop::Count; ++id) {
        const char* name = GetPropertyName(id);
        ASSERT_NE(name, nullptr) << "id " << id;
        const size_t length = std::strlen(name);
        EXPECT_TRUE(length >= 3 && length <= 21) << name;
        EXPECT_EQ(LookupPropertyId(name), id) << name;
        EXPECT_EQ(LookupPropertyId(std::string_view(name)), id) << name;
        EXPECT_EQ(LookupPropertyId(Upper(name).c_str()), id) << Upper(name);
        ExpectNeighboursMiss(
            name, [](std::string_view t) { return LookupPropertyId(t); }, GetPropertyName);
    }
}

TEST(KeywordTables, EveryValueRowRoundTrips) {
    for (ValueId id = 1; id <= kw::Count; ++id) {
        const char* name = GetValueName(id);
        ASSERT_NE(name, nullptr) << "id " << id;
        const size_t length = std::strlen(name);
        EXPECT_TRUE(length >= 3 && length <= 20) << name;
        EXPECT_EQ(LookupValueId(name), id) << name;
        EXPECT_EQ(LookupValueId(std::string_view(name)), id) << name;
        EXPECT_EQ(LookupValueId(Upper(name).c_str()), HasLetter(name) ? 0 : id) << Upper(name);
        ExpectNeighboursMiss(
            name, [](std::string_view t) { return LookupValueId(t); }, GetValueName);
    }
}

// The numbering is shared by every subsystem; these rows pin it down.
TEST(KeywordTables, NumberingAsPublished) {
    static const struct {
        PropertyId id;
        const char* name;
    } kProperties[] = {
        {1, "background-attachment"},
        {2, "background-color"},
        {8, "border-top-color"},
        {19, "border-left-width"},
        {24, "color"},
        {30, "display"},
        {33, "font-family"},
        {46, "list-style-type"},
        {50, "margin-left"},
        {64, "padding-left"},
        {76, "text-decoration-color"},
        {80, "top"},
        {88, "z-index"},
        {89, "background"},
        {97, "border-width"},
        {98, "font"},
        {102, "padding"},
    };
    for (const auto& row : kProperties) EXPECT_STREQ(GetPropertyName(row.id), row.name) << row.id;

    static const struct {
        ValueId id;
        const char* name;
    } kValues[] = {
        {1, "inherit"},
        {2, "none"},
        {12, "xx-small"},
        {24, "normal"},
        {25, "bold"},
        {29, "100"},
        {37, "900"},
        {55, "-konq-center"},
        {62, "decimal-leading-zero"},
        {80, "list-item"},
        {93, "table-caption"},
        {94, "auto"},
        {116, "collapse"},
        {142, "line-through"},
        {170, "underline"},
        {172, "-konq-normal"},
        {173, "-konq-around-floats"},
    };
    for (const auto& row : kValues) EXPECT_STREQ(GetValueName(row.id), row.name) << row.id;
}

TEST(KeywordTables, PropertyLookupEdges) {
    static const struct {
        const char* name;
        PropertyId id;
    } kCases[] = {
        {"color", 24},
        {"Color", 24},
        {"COLOR", 24},
        {"cOlOr", 24},
        {"color ", 0},
        {" color", 0},
        {"", 0},
        {"xx", 0},
        {"col", 0},
        {"background-attachment", 1},
        {"BACKGROUND-ATTACHMENT", 1},
        {"top", 80},
        {"background-attachments", 0},
        {"font\rsize", 0},  // '\r' | 0x20 is '-': only letters may fold
        {"font\x0Dsize", 0},
        {"z\x0Dindex", 0},
        {"\x0Cont", 0},  // 0x0C | 0x20 is ','; no row
        {"fon\xD4", 0},
        {"c\xCFlor", 0},  // bytes beyond ASCII fold onto nothing here
        {"margin-top", 47},
        {"margin_top", 0},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(LookupPropertyId(c.name), c.id) << "«" << c.name << "»";
    }
    EXPECT_EQ(LookupPropertyId(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(LookupPropertyId(std::string_view("colorful", 5)), 24);
    EXPECT_EQ(LookupPropertyId(std::string(100000, 'a').c_str()), 0);
    EXPECT_EQ(LookupPropertyId(std::string("color\0x", 7)), 0);
}

TEST(KeywordTables, ValueLookupEdges) {
    static const struct {
        const char* text;
        ValueId id;
    } kCases[] = {
        {"bold", 25},
        {"Bold", 0},
        {"BOLD", 0},
        {"bold ", 0},
        {"", 0},
        {"no", 0},
        {"decimal-leading-zero", 62},
        {"decimal-leading-zeros", 0},
        {"100", 29},
        {"1000", 0},
        {"-konq-center", 55},
        {"konq-center", 0},
        {"sub", 44},
        {"pre", 155},
    };
    for (const auto& c : kCases) EXPECT_EQ(LookupValueId(c.text), c.id) << "«" << c.text << "»";
    EXPECT_EQ(LookupValueId(std::string_view("boldly", 4)), 25);
    EXPECT_EQ(LookupValueId(std::string(100000, 'b').c_str()), 0);
    EXPECT_EQ(LookupValueId(static_cast<const char*>(nullptr)), 0);
}

TEST(KeywordTables, NamesOfUnknownIdsAreNull) {
    // 0 and 103 lie just outside the valid 1 to 102; the last two values are the ends of the
    // signed 16-bit range.
    for (PropertyId id : {0, 103, -1, 32767, -32768}) EXPECT_EQ(GetPropertyName(id), nullptr) << id;
    for (ValueId id : {0, 174, -1, 32767, -32768}) EXPECT_EQ(GetValueName(id), nullptr) << id;
}

}  // namespace
}  // namespace rv12
