// The declaration sink: the value check before a declaration is added, and
// where the pieces of a pair came from.
#include "parser/declaration_sink.h"

#include <functional>

#include "base/inlining.h"
#include "base/quotes.h"
#include "parser/byte_classes.h"
#include "parser/value_tests.h"

namespace rv12 {

namespace {

// Index of piece within whole, when piece is a view into it.
bool IndexIn(std::string_view whole, std::string_view piece, size_t& index) {
    if (whole.empty()) return false;
    const char* begin = whole.data();
    const char* end = begin + whole.size();
    if (std::less<const char*>()(piece.data(), begin) || !std::less<const char*>()(piece.data(), end))
        return false;
    index = static_cast<size_t>(piece.data() - begin);
    return true;
}

}  // namespace

size_t DeclarationSink::OffsetOf(std::string_view piece) const {
    size_t index = 0;
    if (!IndexIn(value_, piece, index) && !IndexIn(twin_, piece, index)) index = 0;
    if (offsets_ != nullptr) return index < offsets_->size() ? (*offsets_)[index] : nameOffset_;
    return nameOffset_ + index;
}

void DeclarationSink::ReportUnused(PropertyId shorthand, std::string_view word) const {
    if (observer_ != nullptr) observer_->OnWordUnused(OffsetOf(word), shorthand, word);
}

namespace {

// A value the property takes, trimmed, its outer quotes gone.
RV12_ALWAYS_INLINE void Store(DeclarationSink& sink, PropertyId id, std::string_view value,
                              std::string_view stored) {
    const Declaration declaration = sink.Sheet().AddDeclaration(id, stored);
    if (ParseObserver* observer = sink.Observer())
        observer->OnDeclarationAdded(sink.OffsetOf(value), declaration);
}

}  // namespace

void AddAcceptedDeclaration(DeclarationSink& sink, PropertyId id, std::string_view value) {
    value = TrimEnd(value);
    Store(sink, id, value, WithoutOuterQuotes(value));
}

void AddDeclaration(DeclarationSink& sink, PropertyId id, std::string_view value) {
    value = TrimEnd(value);
    if (IsValidValue(id, value)) {
        // One outer pair of quotes goes, so a family such as '"' or '" "' is
        // left with nothing or blanks: it names no font.
        const std::string_view stored = WithoutOuterQuotes(value);
        if (id != prop::FontFamily || !TrimEnd(stored).empty()) {
            Store(sink, id, value, stored);
            return;
        }
    }
    if (ParseObserver* observer = sink.Observer()) {
        if (id == prop::Outline)
            observer->OnShorthandWithoutHandler(sink.NameOffset(), id, value);
        else
            observer->OnValueRefused(sink.OffsetOf(value), id, value, DescribeAcceptedValues(id));
    }
}

}  // namespace rv12
