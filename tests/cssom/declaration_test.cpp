#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "cssom/object_factory.h"
#include "keywords/keywords.h"

namespace rv12 {
namespace {

std::unique_ptr<Declaration> Make(PropertyId id, const char* text) {
    return std::unique_ptr<Declaration>(ObjectFactory::Instance().CreateDeclaration(id, text));
}

TEST(CreateDeclaration, StripsOneOuterPairOfQuotes) {
    static const struct {
        const char* text;
        const char* stored;
    } kCases[] = {
        {"'Times New Roman'", "Times New Roman"},
        {"\"Times New Roman\"", "Times New Roman"},
        {"\"Arial'", "Arial"},             // the two quotes need not match
        {"'Arial", "'Arial"},              // quote at the start only
        {"Arial\"", "Arial\""},            // quote at the end only
        {"'", ""},                         // one byte is both first and last
        {"''", ""},
        {"", ""},
        {"'a' 'b'", "a' 'b"},              // inner quotes stay
        {"''x''", "'x'"},                  // only the outermost pair goes
        {" 'Arial'", " 'Arial'"},          // nothing trimmed first
        {"Arial", "Arial"},
    };
    for (const auto& c : kCases) {
        const auto declaration = Make(prop::FontFamily, c.text);
        ASSERT_NE(declaration, nullptr) << c.text;
        EXPECT_EQ(declaration->GetValue(), c.stored) << "text «" << c.text << "»";
        EXPECT_EQ(declaration->GetPropertyId(), prop::FontFamily) << c.text;
    }
}

TEST(CreateDeclaration, LengthFormTakesExactlyTheGivenBytes) {
    const char text[] = "'red' trailing";
    std::unique_ptr<Declaration> declaration(
        ObjectFactory::Instance().CreateDeclaration(prop::Color, text, 5));
    EXPECT_EQ(declaration->GetValue(), "red");

    // A value may hold what a zero-terminated text could not.
    const char withZero[] = {'a', '\0', 'b'};
    declaration.reset(ObjectFactory::Instance().CreateDeclaration(prop::Content, withZero, 3));
    EXPECT_EQ(declaration->GetValue(), std::string(withZero, 3));
}

TEST(CreateDeclaration, NullTextMakesNothing) {
    EXPECT_EQ(ObjectFactory::Instance().CreateDeclaration(prop::Color, nullptr), nullptr);
    EXPECT_EQ(ObjectFactory::Instance().CreateDeclaration(prop::Color, nullptr, 3), nullptr);
}

TEST(CreateDeclaration, ClassFollowsPropertyId) {
    enum class Kind { Plain, Color, Display };
    static const struct {
        PropertyId id;
        Kind kind;
    } kCases[] = {
        {prop::BackgroundColor, Kind::Color},
        {prop::Color, Kind::Color},
        {prop::Display, Kind::Display},
        {prop::FontFamily, Kind::Plain},
        {prop::BorderTopColor, Kind::Plain},
        {prop::Padding, Kind::Plain},
        {0, Kind::Plain},
        {103, Kind::Plain},
        {-7, Kind::Plain},
        {32767, Kind::Plain},
    };
    for (const auto& c : kCases) {
        const auto declaration = Make(c.id, "'v'");
        const Declaration& d = *declaration;
        const std::type_info& expected = c.kind == Kind::Color     ? typeid(ColorDeclaration)
                                         : c.kind == Kind::Display ? typeid(DisplayDeclaration)
                                                                   : typeid(Declaration);
        EXPECT_EQ(typeid(d), expected) << "id " << c.id;
        EXPECT_EQ(d.GetPropertyId(), c.id) << "id " << c.id;
        EXPECT_EQ(d.GetValue(), "v") << "id " << c.id;
    }
}

TEST(Declaration, ConstructorKeepsQuotes) {
    const Declaration plain(prop::FontFamily, "'Arial'");
    EXPECT_EQ(plain.GetValue(), "'Arial'");
    const DisplayDeclaration display("block");
    EXPECT_EQ(display.GetPropertyId(), prop::Display);
}

TEST(Declaration, EqualsIsExactValueIsFoldsAsciiLetters) {
    static const struct {
        PropertyId id;
        const char* value;
        PropertyId otherId;
        const char* other;
        bool equals;
        bool valueIs;  // value ValueIs other
    } kCases[] = {
        {24, "red", 24, "red", true, true},
        {24, "red", 24, "RED", false, true},
        {24, "Red", 24, "rEd", false, true},
        {24, "red", 2, "red", false, true},       // ValueIs looks at the value only
        {24, "red", 24, "red ", false, false},
        {24, "red", 24, "re", false, false},
        {24, "", 24, "", true, true},
        {24, "a-b", 24, "a\rb", false, false},    // only letters fold: '\r' | 0x20 is '-'
        {24, "a@b", 24, "a`b", false, false},     // '@' and '`' differ by 0x20 too
        {24, "[x]", 24, "{x}", false, false},
        {24, "\xC0", 24, "\xE0", false, false},   // beyond ASCII: by value
    };
    for (const auto& c : kCases) {
        const Declaration a(c.id, c.value), b(c.otherId, c.other);
        EXPECT_EQ(a.Equals(b), c.equals) << "«" << c.value << "» vs «" << c.other << "»";
        EXPECT_EQ(b.Equals(a), c.equals) << "«" << c.other << "» vs «" << c.value << "»";
        EXPECT_EQ(a.ValueIs(c.other), c.valueIs) << "«" << c.value << "» is «" << c.other << "»";
    }
    const Declaration withZero(24, std::string("re\0d", 4));
    EXPECT_FALSE(withZero.Equals(Declaration(24, "re")));
    EXPECT_FALSE(withZero.ValueIs("re"));
}

TEST(Declaration, AssignReplacesBothFieldsUpToTheFirstZero) {
    Declaration declaration(0, "");
    const char text[] = "bold\0ignored";
    declaration.Assign(prop::FontWeight, text);
    EXPECT_EQ(declaration.GetPropertyId(), prop::FontWeight);
    EXPECT_EQ(declaration.GetValue(), "bold");
}

}  // namespace
}  // namespace rv12
