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

// Every id, whether the table has it or not, gives a plain declaration.
TEST(CreateDeclaration, KeepsAnyIdAndStripsOuterQuotes) {
    static const PropertyId kIds[] = {prop::BackgroundColor, prop::Color, prop::Display, prop::FontFamily,
                                      prop::Padding, 0, 103, -7, 32767};
    for (const PropertyId id : kIds) {
        const auto declaration = Make(id, "'v'");
        const Declaration& d = *declaration;
        EXPECT_EQ(typeid(d), typeid(Declaration)) << "id " << id;
        EXPECT_EQ(d.GetPropertyId(), id) << "id " << id;
        EXPECT_EQ(d.GetValue(), "v") << "id " << id;
    }
}

TEST(Declaration, ConstructorKeepsQuotes) {
    const Declaration plain(prop::FontFamily, "'Arial'");
    EXPECT_EQ(plain.GetValue(), "'Arial'");
}

}  // namespace
}  // namespace rv12
