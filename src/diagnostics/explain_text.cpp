#include "diagnostics/explain_text.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>
#include <unordered_map>

#include "base/ascii.h"
#include "base/filter_result.h"
#include "cssom/style_sheet.h"
#include "diagnostics/code_page_text.h"
#include "diagnostics/source_places.h"
#include "diagnostics/value_texts.h"
#include "hostformat/style_record.h"
#include "import/import_observer.h"
#include "import/import_sheet.h"
#include "import/import_text.h"
#include "import/style_block_builder.h"
#include "keywords/keywords.h"
#include "parser/byte_classes.h"
#include "parser/parse_observer.h"
#include "platform/code_page.h"

namespace rv12::diagnostics {
namespace {

constexpr size_t kExcerptLength = 60;

std::string Quoted(std::string_view utf8) { return "\"" + std::string(utf8) + "\""; }

std::string PropertyName(PropertyId id) {
    const char* name = GetPropertyName(id);
    return name ? name : "property " + std::to_string(id);
}

bool IsBareNumber(std::string_view value) {
    if (value.empty()) return false;
    for (char c : value)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
    return true;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool HasDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What "!important" leaves in a value.
const char* ImportantHint(std::string_view value) {
    return EndsWith(value, " important")
               ? " (\"!important\" is not understood: it stays part of the value)"
               : "";
}

// The findings of one text as they are made, handed on in text order. The
// parse makes its findings before the conversion makes any, and the
// conversion's stand at the rule it converts or after it: each finding waits
// only until nothing made later can stand before it (Pass), so that a large
// text never holds its findings all at once.
class FindingList {
public:
    FindingList(std::string_view text, const LineIndex& locator, FindingSink& sink)
        : text_(text), locator_(locator), sink_(sink) {}

    // The finding made, to be filled in before the next is made.
    Finding& Add(size_t offset, FindingKind kind, std::string message) {
        return Make(offset, made_++, kind, std::move(message));
    }
    // One that goes after every other of its offset, whenever it is made:
    // what a write back loses, said once the import has said all it has.
    Finding& AddLast(size_t offset, FindingKind kind, std::string message) {
        return Make(offset, kLast + madeLast_++, kind, std::move(message));
    }

    // The blocks of the text, once the parse has placed them: the findings
    // inside a rule's block that name no style name the rule's selectors.
    void SetBlocks(const std::vector<SourceBlock>* blocks) { blocks_ = blocks; }

    // Hands on every finding before offset: nothing made from now on stands there.
    void Pass(size_t offset) {
        Hold();
        std::vector<Finding> group;  // the findings of one offset, in the order made
        while (!waiting_.empty() && waiting_.begin()->first.first < offset) {
            const size_t at = waiting_.begin()->first.first;
            for (auto f = waiting_.begin(); f != waiting_.end() && f->first.first == at;
                 f = waiting_.erase(f))
                group.push_back(f->second.Unpacked(at));
            // What one declaration gives several styles stands together.
            std::stable_sort(group.begin(), group.end(), [](const Finding& a, const Finding& b) {
                if (!IsPerStyle(a.kind) || !IsPerStyle(b.kind)) return false;
                return std::tie(a.kind, a.property) < std::tie(b.kind, b.property);
            });
            for (Finding& f : group) {
                AttachSelector(f);
                f.line = locator_.LineOf(f.offset);
                f.column = locator_.ColumnOf(f.offset);
                sink_.Put(std::move(f));
            }
            group.clear();
        }
    }
    void Finish() { Pass(kNowhere); }

    std::string_view Text() const { return text_; }
    // The original text from an offset to the end of its statement or line.
    std::string Excerpt(size_t at) const {
        size_t end = at;
        while (end < text_.size() && text_[end] != ';' && text_[end] != '{' && text_[end] != '\n' &&
               text_[end] != '\r')
            ++end;
        while (end > at && IsWhitespaceByte(text_[end - 1])) --end;
        std::string excerpt = AnsiToUtf8(text_.substr(at, std::min(end - at, kExcerptLength)));
        if (end - at > kExcerptLength) excerpt += "...";
        return excerpt;
    }

private:
    static constexpr size_t kLast = size_t(1) << (sizeof(size_t) * 8 - 2);

    // A finding while it waits: its texts back to back in one string.
    class Held {
    public:
        explicit Held(const Finding& f) : kind_(f.kind) {
            const std::string* texts[] = {&f.property, &f.value, &f.selector, &f.message};
            size_t size = 0;
            for (const std::string* text : texts) size += text->size();
            texts_.reserve(size);
            for (size_t i = 0; i < 4; ++i) {
                if (i < 3) sizes_[i] = uint32_t(texts[i]->size());
                texts_ += *texts[i];
            }
        }
        Finding Unpacked(size_t offset) const {
            Finding f;
            f.kind = kind_;
            f.offset = offset;
            std::string* texts[] = {&f.property, &f.value, &f.selector};
            size_t at = 0;
            for (size_t i = 0; i < 3; ++i) {
                texts[i]->assign(texts_, at, sizes_[i]);
                at += sizes_[i];
            }
            f.message.assign(texts_, at, std::string::npos);
            return f;
        }

    private:
        FindingKind kind_;
        uint32_t sizes_[3] = {};  // property, value, selector; the message is the rest
        std::string texts_;
    };

    Finding& Make(size_t offset, size_t order, FindingKind kind, std::string message) {
        Hold();
        lastMade_ = Finding();
        lastMade_.offset = offset;
        lastMade_.kind = kind;
        lastMade_.message = std::move(message);
        madeOrder_ = order;
        held_ = false;
        return lastMade_;
    }
    // The finding last made, to wait with the others.
    void Hold() {
        if (held_) return;
        held_ = true;
        waiting_.emplace(std::make_pair(lastMade_.offset, madeOrder_), Held(lastMade_));
    }

    // The rule's selectors as written, for the findings inside its block;
    // the findings come in text order, and so does the search.
    void AttachSelector(Finding& f) {
        if (!f.selector.empty() || blocks_ == nullptr) return;
        const std::vector<SourceBlock>& blocks = *blocks_;
        while (block_ < blocks.size() && blocks[block_].closed && blocks[block_].end < f.offset)
            ++block_;
        if (block_ == blocks.size()) return;
        const SourceBlock& block = blocks[block_];
        if (block.selectors.empty() || f.offset < block.start) return;
        const size_t first = block.selectors.front().offset, last = block.selectors.back().last;
        f.selector = AnsiToUtf8(text_.substr(first, last - first + 1));
    }

    std::string_view text_;
    const LineIndex& locator_;
    FindingSink& sink_;
    std::map<std::pair<size_t, size_t>, Held> waiting_;  // by offset, then as made
    size_t made_ = 0, madeLast_ = 0;
    Finding lastMade_;  // the last made, until the next is made or any are passed
    size_t madeOrder_ = 0;
    bool held_ = true;
    const std::vector<SourceBlock>* blocks_ = nullptr;
    size_t block_ = 0;
};

// Where each declaration stands, by the address of its value text, which
// the sheet never moves. Sorted lists rather than a map: a large sheet has a
// great many declarations, and the lookups come after the parse. Most values
// are views of the text, held by their offset in half the room; the others
// are copies in the sheet's arena.
class DeclarationPlaces {
public:
    explicit DeclarationPlaces(std::string_view text) : text_(text) {}

    void Add(const char* value, size_t at) {
        sorted_ = false;
        if (InText(value) && at <= UINT32_MAX)
            viewed_.emplace_back(uint32_t(value - text_.data()), uint32_t(at));
        else
            copied_.emplace_back(value, at);
    }
    // The place first added for the value, or kNowhere.
    size_t Find(const char* value) {
        if (!sorted_) {
            // By value, then by place: the parse adds in text order, so the
            // first of a value is the one added first. Sorted in place, with
            // no second list beside the first.
            std::sort(viewed_.begin(), viewed_.end());
            std::sort(copied_.begin(), copied_.end());
            sorted_ = true;
        }
        return InText(value) ? First(viewed_, uint32_t(value - text_.data())) : First(copied_, value);
    }

private:
    bool InText(const char* value) const {
        return text_.size() <= UINT32_MAX && !text_.empty() && value >= text_.data() &&
               value < text_.data() + text_.size();
    }
    template <typename Key, typename Place>
    static size_t First(const std::vector<std::pair<Key, Place>>& places, Key key) {
        const auto found = std::lower_bound(places.begin(), places.end(), key,
                                            [](const auto& place, Key k) { return place.first < k; });
        return found != places.end() && found->first == key ? size_t(found->second) : kNowhere;
    }

    std::string_view text_;
    std::vector<std::pair<uint32_t, uint32_t>> viewed_;
    std::vector<std::pair<const char*, size_t>> copied_;
    bool sorted_ = true;
};

// The parser's reports as findings, and where each declaration stands.
class ParseCollector : public SourcePlaces {
public:
    // The blocks without their texts: the findings need only where they stand.
    explicit ParseCollector(FindingList& list)
        : SourcePlaces(list.Text(), SourcePlaces::kPlacesOnly),
          declarationOffsets(list.Text()),
          list_(list) {}

    std::vector<size_t> blocksWithoutRule;  // "{" offsets of blocks that made no rule
    DeclarationPlaces declarationOffsets;

    void OnAtRuleDropped(size_t at, std::string_view) override {
        list_.Add(at, FindingKind::AtRule,
                  "at-rule dropped: " + Quoted(list_.Excerpt(at)) + " (at-rules are not read)");
    }
    // Said once the blocks are known (AddAtRuleFindings): what became of
    // each rule inside depends on the braces after it.
    std::vector<std::pair<size_t, std::string>> atRulesReadAsRules;
    void OnAtRuleReadAsRule(size_t at, std::string_view selector) override {
        atRulesReadAsRules.emplace_back(at, AnsiToUtf8(selector));
    }
    void OnSelectorTextDropped(size_t at, std::string_view text) override {
        list_
            .Add(at, FindingKind::SelectorDropped,
                 "selector text " + Quoted(AnsiToUtf8(text)) +
                     " dropped: a \";\" ends it before any \"{\"")
            .selector = AnsiToUtf8(text);
    }
    void OnSelectorWithoutBlock(size_t at, std::string_view text) override {
        list_
            .Add(at, FindingKind::NoBlock,
                 "selector " + Quoted(AnsiToUtf8(text)) + " dropped: the text ends before its block")
            .selector = AnsiToUtf8(text);
    }
    void OnUnclosedBlock(size_t at) override {
        blocksWithoutRule.push_back(at);
        list_.Add(at, FindingKind::UnclosedBlock,
                  "block dropped: the text ends before its closing \"}\"");
    }
    void OnUnclosedComment(size_t at) override {
        list_.Add(at, FindingKind::UnclosedComment,
                  "comment never closed: the rest of the text is ignored");
    }
    void OnEmptyBlock(size_t at) override {
        blocksWithoutRule.push_back(at);
        list_.Add(at, FindingKind::EmptyBlock, "empty block: no style is made for its selectors");
    }
    void OnBlockWithoutSelector(size_t at) override {
        blocksWithoutRule.push_back(at);
        list_.Add(at, FindingKind::NoSelector, "block without a selector: its declarations are dropped");
    }
    void OnDeclarationAdded(size_t at, const Declaration& declaration) override {
        declarationOffsets.Add(declaration.GetValue().data(), at);
    }
    void OnPairWithoutName(size_t at, std::string_view value) override {
        const std::string text = AnsiToUtf8(value);
        list_
            .Add(at, FindingKind::NoName,
                 "declaration without a property name dropped (value " + Quoted(text) + ")")
            .value = text;
    }
    void OnPairWithoutValue(size_t at, std::string_view name) override {
        const std::string text = AnsiToUtf8(name);
        list_
            .Add(at, FindingKind::NoValue,
                 "declaration " + Quoted(text) + " dropped: it has no \":\" and value")
            .property = text;
    }
    void OnUnknownProperty(size_t at, std::string_view name) override {
        const std::string text = AnsiToUtf8(name);
        list_.Add(at, FindingKind::UnknownProperty, "unknown property " + Quoted(text) + " dropped")
            .property = text;
    }
    void OnValueRefused(size_t at, PropertyId id, std::string_view value,
                        std::string_view accepted) override {
        const std::string text = AnsiToUtf8(value);
        std::string message =
            PropertyName(id) + ": value " + Quoted(text) + " refused; it takes " + std::string(accepted);
        if (*ImportantHint(value) != 0)
            message += ImportantHint(value);
        else if (IsBareNumber(value) && accepted.find("a length") != std::string_view::npos)
            message += " (a number without a unit is no length)";
        Finding& f = list_.Add(at, FindingKind::RefusedValue, message);
        f.property = PropertyName(id);
        f.value = text;
    }
    void OnShorthandWithoutHandler(size_t at, PropertyId id, std::string_view value) override {
        Finding& f = list_.Add(
            at, FindingKind::UnexpandedShorthand,
            "shorthand " + Quoted(PropertyName(id)) + " dropped: the import does not expand it");
        f.property = PropertyName(id);
        f.value = AnsiToUtf8(value);
    }
    void OnWordUnused(size_t at, PropertyId id, std::string_view word) override {
        const std::string text = AnsiToUtf8(word);
        Finding& f =
            list_.Add(at, FindingKind::UnusedWord,
                      "word " + Quoted(text) + " of " + PropertyName(id) + " feeds no property");
        f.property = PropertyName(id);
        f.value = text;
    }
    void OnShorthandEmpty(size_t at, PropertyId id, std::string_view value) override {
        const std::string text = AnsiToUtf8(value);
        Finding& f =
            list_.Add(at, FindingKind::EmptyShorthand,
                      PropertyName(id) + ": " + Quoted(text) + " gives no property at all; dropped");
        f.property = PropertyName(id);
        f.value = text;
    }

private:
    FindingList& list_;
};

// Why a value did not reach a record as written, and which kind of finding that is.
struct NoteText {
    FindingKind kind;
    std::string reason;
};

NoteText DescribeNote(ValueNote note, PropertyId id, std::string_view value,
                      const StyleRecordFields& record) {
    switch (note) {
        case ValueNote::NotAKeyword:
            return {FindingKind::RefusedInConversion,
                    "the import takes no such keyword for it (keywords count only as written, in lower "
                    "case)"};
        case ValueNote::UnitNotTaken:
            if (!HasDigit(value)) return {FindingKind::RefusedInConversion, "it is no length"};
            if (IsBareNumber(value))
                return {FindingKind::RefusedInConversion, "a number without a unit is no length"};
            return {FindingKind::RefusedInConversion,
                    "the import takes no length in this unit here" + std::string(ImportantHint(value))};
        case ValueNote::Negative:
            return {FindingKind::RefusedInConversion, "the import keeps no negative value here"};
        case ValueNote::Zero:
            if (id >= prop::BorderTopWidth && id <= prop::BorderLeftWidth)
                return {FindingKind::RefusedInConversion, "a width of 0 draws no line"};
            return {FindingKind::RefusedInConversion, "0 stores nothing"};
        case ValueNote::NotAColor:
            return {FindingKind::RefusedInConversion,
                    "it is no color the import reads (a name, #rgb, #rrggbb or rgb(r, g, b))"};
        case ValueNote::NoWidth:
            return {FindingKind::RefusedInConversion,
                    "a border style on a side without a width draws no line"};
        case ValueNote::Limited:
            return {FindingKind::ChangedValue, "the number is limited to what the host's field holds"};
        case ValueNote::CutToField:
            return {FindingKind::CutFontName,
                    "a font name has 32 bytes: the host gets " +
                        Quoted(AnsiToUtf8(
                            std::string_view(reinterpret_cast<const char*>(record.faceName.data()),
                                             record.faceName.size())))};
        case ValueNote::OneFrameWidth:
            return {FindingKind::ChangedValue,
                    "the host's frame has one line width for all its sides: " +
                        PointsText(record.frameWidth)};
        case ValueNote::OneLineKind:
            return {FindingKind::ChangedValue,
                    "the host's frame has one kind of line for all its sides: a single line"};
        case ValueNote::MakesTableCell:
            return {FindingKind::ChangedValue,
                    "without a display, it makes the style a table cell (display code 19), whose box "
                    "goes into "
                    "the table payload"};
        case ValueNote::ListIndent:
            return {FindingKind::ChangedValue, "the list's hanging indent takes its place"};
        case ValueNote::CssWideKeyword:
            return {FindingKind::RefusedInConversion,
                    "a CSS-wide keyword names no font: the style gets no face name, as if it had no "
                    "font-family"};
    }
    return {FindingKind::RefusedInConversion, "it is not converted"};
}

// What the conversion makes of every selector and value, as findings.
class ImportCollector : public ImportObserver {
public:
    using Blocks = std::function<const std::vector<const SourceBlock*>&()>;
    ImportCollector(FindingList& list, StyleSheet& sheet, Blocks blocks,
                    DeclarationPlaces& declarationOffsets, const LineIndex& locator,
                    const StyleLosses& losses)
        : list_(list),
          losses_(losses),
          sheet_(sheet),
          rules_(sheet.GetRules()),
          blocksOf_(std::move(blocks)),
          declarationOffsets_(declarationOffsets),
          locator_(locator),
          winners_(size_t(prop::Count) + 1, nullptr) {}

    void OnSelector(const Selector& selector, SelectorOutcome outcome) override {
        const std::string_view text = selector.GetText();
        const std::string name = AnsiToUtf8(text);
        const Piece piece = Place(selector);
        // The conversion goes on in text order: what it makes from here on
        // stands at this selector or after it.
        list_.Pass(piece.first);
        switch (outcome) {
            case SelectorOutcome::UnwritableName: {
                const char held = text[text.find_first_of(record::kNameCharactersCssCannotCarry)];
                AddNoStyle(piece.first, name,
                           "its name holds " + Quoted(std::string(1, held)) +
                               ", which a style name cannot carry into CSS");
                return;
            }
            case SelectorOutcome::NameTooLong:
                AddNoStyle(piece.first, name,
                           "its name is longer than a style name can be (32,766 characters)");
                return;
            case SelectorOutcome::Repeated: {
                NoteRenamed(piece, text, name);
                const auto first = firstUse_.find(text);
                std::string message = "selector " + Quoted(name) + " repeats the name";
                if (first != firstUse_.end())
                    message += " first used at " + locator_.Position(first->second);
                list_
                    .Add(piece.first, FindingKind::RepeatedSelector,
                         message +
                             ": no second style is made (the rules for the name merge into the first)")
                    .selector = name;
                return;
            }
            case SelectorOutcome::NameUnconverted:
                AddNoStyle(piece.first, name,
                           "its name has no UTF-16 form: the record is made under the empty name, which "
                           "the export "
                           "skips");
                break;
            case SelectorOutcome::Converted: NoteRenamed(piece, text, name); break;
        }
        firstUse_.emplace(text, piece.first);
        current_ = &selector;
        currentOffset_ = piece.first;
        currentName_ = name;
        read_.reset();
        notes_.clear();
    }

    void OnValueRead(PropertyId id) override {
        if (id > 0 && id <= prop::Count) read_.set(size_t(id));
    }

    void OnValueNote(PropertyId id, ValueNote note) override {
        const auto entry = std::make_pair(id, note);
        if (std::find(notes_.begin(), notes_.end(), entry) == notes_.end()) notes_.push_back(entry);
    }

    void OnRecordFinished(const uint8_t* fixedPart) override {
        const size_t record = records_++;
        if (current_ == nullptr) return;
        NoteRecord(fixedPart);
        // What the host keeps of it and a write back loses, at its first
        // selector (the record's name is the selector's text).
        for (; loss_ < losses_.Size() && losses_[loss_].record <= record; ++loss_) {
            const StyleLoss loss = losses_[loss_];
            if (loss.record < record) continue;
            list_
                .AddLast(loss.style == currentName_ ? currentOffset_ : 0, FindingKind::NotWrittenBack,
                         LossText(loss))
                .selector = std::string(loss.style);
        }
        current_ = nullptr;
    }

private:
    void NoteRecord(const uint8_t* fixedPart) {
        const StyleRecordFields record = ReadStyleRecordFields(fixedPart);
        sheet_.CollectMatchingDeclarations(current_->GetText(), matching_);
        std::fill(winners_.begin(), winners_.end(), nullptr);
        for (const Declaration& d : matching_) {
            const PropertyId id = d.GetPropertyId();
            if (id > 0 && id <= prop::Count) winners_[size_t(id)] = &d;
        }
        const bool exported =
            record.styleType == record::kParagraphStyle || record.styleType == record::kCharacterStyle;
        if (!exported) {
            const Declaration* display = winners_[size_t(prop::Display)];
            const std::string why = display && read_.test(size_t(prop::Display))
                                        ? "display: " + AnsiToUtf8(display->GetValue())
                                        : "no declaration for it is left";
            list_
                .Add(currentOffset_, FindingKind::NotExported,
                     "style " + Quoted(currentName_) +
                         " is neither a paragraph nor a character style (" + why +
                         "): the export skips it")
                .selector = currentName_;
            return;
        }
        for (const auto& [id, note] : notes_) {
            const Declaration* d = winners_[size_t(id)];
            if (d == nullptr) continue;
            const std::string value = AnsiToUtf8(d->GetValue());
            const NoteText text = DescribeNote(note, id, d->GetValue(), record);
            const bool refused = text.kind == FindingKind::RefusedInConversion;
            AddForStyle(d, text.kind,
                        PropertyName(id) + ": " + Quoted(value) +
                            (refused ? " is not converted: " : " is stored, but ") + text.reason +
                            (refused ? LostFallback(d) : std::string()));
        }
        NoteGenericFamily(record);
        for (size_t id = 1; id < winners_.size(); ++id) {
            const Declaration* d = winners_[id];
            if (d == nullptr || read_.test(id)) continue;
            AddForStyle(d, FindingKind::NoField,
                        PropertyName(PropertyId(id)) + ": " + Quoted(AnsiToUtf8(d->GetValue())) +
                            " has no effect: the import has no field for it in this style");
        }
    }

    // Where the selector stands; the conversion visits the selectors in the
    // order of the sheet, so the search goes on from the last one found.
    // The first and last byte of a selector that the scanner keeps.
    struct Piece {
        size_t first = 0;
        size_t last = 0;
    };

    Piece Place(const Selector& selector) {
        const bool aligned = blocksOf_().size() == rules_.size();
        while (rule_ < rules_.size()) {
            const Span<const Selector> selectors = sheet_.SelectorsOf(rules_[rule_]);
            while (index_ < selectors.size()) {
                const size_t s = index_++;
                if (&selectors[s] != &selector) continue;
                if (!aligned) return {};
                const SourceBlock& block = *blocksOf_()[rule_];
                if (s >= block.selectors.size()) return {block.brace, block.brace};
                return {block.selectors[s].offset, block.selectors[s].last};
            }
            ++rule_;
            index_ = 0;
        }
        return {};
    }

    // A note when the style's name is not the selector as written.
    void NoteRenamed(const Piece& piece, std::string_view text, const std::string& name) {
        if (blocksOf_().size() != rules_.size()) return;
        const std::string_view written = list_.Text().substr(piece.first, piece.last - piece.first + 1);
        if (written == text) return;
        std::string why;
        if (written.find('#') != std::string_view::npos && text.find('#') == std::string_view::npos)
            why = "an id is read as a class";
        if (std::any_of(written.begin(), written.end(), [](char c) { return IsWhitespaceByte(c); }) ||
            written.find("/*") != std::string_view::npos)
            why += std::string(why.empty() ? "" : "; ") +
                   "whitespace and comments are dropped from selectors, so combined selectors make one "
                   "name";
        if (why.empty()) why = "the import reads selectors by their bytes alone";
        list_
            .Add(piece.first, FindingKind::RenamedSelector,
                 "selector " + Quoted(AnsiToUtf8(written)) + " is read as the style name " +
                     Quoted(name) + " (" + why + ")")
            .selector = name;
    }

    // The cascade picks the last declaration of a property before the
    // conversion reads it: when that one is refused, an earlier one that the
    // conversion would have taken (a CSS fallback such as "color: red" before
    // "color: rgba(...)") is lost too. What that earlier one was, or nothing.
    std::string LostFallback(const Declaration* winner) const {
        const Declaration* earlier = nullptr;
        for (const Declaration& d : matching_) {
            if (&d == winner) break;
            if (d.GetPropertyId() == winner->GetPropertyId()) earlier = &d;
        }
        if (earlier == nullptr) return std::string();
        const size_t at = declarationOffsets_.Find(earlier->GetValue().data());
        const std::string where = at != kNowhere ? " (" + locator_.Position(at) + ")" : "";
        return "; the earlier " + PropertyName(earlier->GetPropertyId()) + ": " +
               Quoted(AnsiToUtf8(earlier->GetValue())) + where +
               " is lost because of it: the last declaration is the one converted, and nothing falls "
               "back";
    }

    // A generic family reaches the host as the name of a font, which no
    // system has: the host falls back to a font of its own choosing.
    void NoteGenericFamily(const StyleRecordFields& record) {
        const Declaration* d = winners_[size_t(prop::FontFamily)];
        if (d == nullptr) return;
        const std::string_view face(
            reinterpret_cast<const char*>(record.faceName.data()),
            strnlen(reinterpret_cast<const char*>(record.faceName.data()), record.faceName.size()));
        for (std::string_view generic :
             {"serif", "sans-serif", "monospace", "cursive", "fantasy", "system-ui", "ui-serif",
              "ui-sans-serif", "ui-monospace", "ui-rounded", "math", "emoji", "fangsong"}) {
            if (!EqualsIgnoringAsciiCase(face, generic)) continue;
            AddForStyle(d, FindingKind::GenericFamily,
                        "font-family: " + Quoted(AnsiToUtf8(face)) +
                            " is a generic family, stored as a font's name: the host will look for a "
                            "font named " +
                            Quoted(AnsiToUtf8(face)) +
                            " (name a font first, the generic family after it)");
            return;
        }
    }

    void AddNoStyle(size_t offset, const std::string& name, const std::string& why) {
        list_.Add(offset, FindingKind::NoStyle, "selector " + Quoted(name) + " makes no style: " + why)
            .selector = name;
    }

    void AddForStyle(const Declaration* d, FindingKind kind, std::string message) {
        const size_t at = declarationOffsets_.Find(d->GetValue().data());
        Finding& f = list_.Add(at != kNowhere ? at : currentOffset_, kind, std::move(message));
        f.property = PropertyName(d->GetPropertyId());
        f.value = AnsiToUtf8(d->GetValue());
        f.selector = currentName_;
    }

    FindingList& list_;
    const StyleLosses& losses_;  // by record
    size_t records_ = 0, loss_ = 0;
    StyleSheet& sheet_;
    const std::vector<StyleRule>& rules_;
    Blocks blocksOf_;  // per rule, asked for once the parse is done
    DeclarationPlaces& declarationOffsets_;
    const LineIndex& locator_;
    size_t rule_ = 0, index_ = 0;
    std::unordered_map<std::string_view, size_t> firstUse_;  // views of the sheet's selector texts

    // The record being made.
    const Selector* current_ = nullptr;
    size_t currentOffset_ = 0;
    std::string currentName_;
    std::bitset<size_t(prop::Count) + 1> read_;
    std::vector<std::pair<PropertyId, ValueNote>> notes_;
    std::vector<const Declaration*> winners_;  // per property: the value that applies
    DeclarationList matching_;                 // of the record being made, reused
};

// The selector text of a piece as the parser keeps it.
std::string KeptText(std::string_view text, const SourceSelector& piece) {
    std::string kept;
    for (size_t i = piece.offset; i <= piece.last && i < text.size(); ++i)
        if (!IsWhitespaceByte(text[i]) && !IsControlByte(text[i])) kept += text[i];
    return kept;
}

// The rule scanner knows no nesting: an at-rule's block ends at the first
// "}", which is that of the first rule inside it, so that rule's text
// becomes the at-rule's declarations and is lost; the rules after it are
// read as rules of the sheet, applied as if they stood outside the block;
// the block's own "}" is then a stray one. Braces are counted as the
// scanner leaves them open, so that a block of several "{" is followed to
// its real end.
void AddAtRuleFindings(const std::vector<SourceBlock>& blocks,
                       const std::vector<std::pair<size_t, std::string>>& atRules,
                       const LineIndex& locator, FindingList& list) {
    const std::string_view text = list.Text();
    for (const auto& atRule : atRules) {
        // Named, not bound: lambdas below take it (C++17 lets none take a binding).
        const size_t at = atRule.first;
        const std::string& selector = atRule.second;
        const auto block = std::find_if(blocks.begin(), blocks.end(),
                                        [&](const SourceBlock& b) { return b.atRule && b.start == at; });
        std::string message = "at-rule " + Quoted(list.Excerpt(at)) +
                              " read as a rule for the selector " + Quoted(selector);
        if (block == blocks.end() || block->innerBrace == kNowhere) {
            list.Add(at, FindingKind::AtRuleBlock, message + ": its declarations make no style");
            continue;
        }
        // The first rule inside: from after the at-rule's "{" to its own "{".
        size_t first = block->brace + 1;
        while (first < block->innerBrace && IsWhitespaceByte(text[first])) ++first;
        size_t last = block->innerBrace;
        while (last > first && IsWhitespaceByte(text[last - 1])) --last;
        message += ": its block ends at the first \"}\" (" + locator.Position(block->end) +
                   "), so the rule " + Quoted(AnsiToUtf8(text.substr(first, last - first))) + " (" +
                   locator.Position(first) +
                   ") inside it is lost: its text is read as the at-rule's declarations";
        size_t open =
            size_t(std::count(text.begin() + block->brace + 1, text.begin() + block->end, '{'));
        size_t closing = kNowhere;
        for (auto next = block + 1; next != blocks.end() && closing == kNowhere; ++next) {
            for (size_t brace : next->strayBraces) {
                if (open > 0 && --open == 0) {
                    closing = brace;
                    break;
                }
            }
            if (closing != kNowhere) {
                std::string joined = "}";
                for (const SourceSelector& piece : next->selectors)
                    if (piece.offset <= closing && closing <= piece.last)
                        joined = AnsiToUtf8(KeptText(text, piece));
                message += "; the block's own \"}\" (" + locator.Position(closing) +
                           ") is read outside any block and joins the next selector, " + Quoted(joined);
                break;
            }
            if (!next->selectors.empty())
                list.Add(next->start, FindingKind::OutsideAtRule,
                         "rule " +
                             Quoted(AnsiToUtf8(text.substr(
                                 next->start, next->selectors.back().last + 1 - next->start))) +
                             " stands inside the block of " + Quoted(list.Excerpt(at)) + " (" +
                             locator.Position(at) + ") and is applied as if it stood outside it")
                    .selector = AnsiToUtf8(KeptText(text, next->selectors.front()));
            open +=
                next->innerBrace == kNowhere
                    ? 0
                    : size_t(std::count(text.begin() + next->brace + 1, text.begin() + next->end, '{'));
        }
        if (closing == kNowhere) {
            // No block follows it: the text ends in selector text, which is dropped.
            size_t after = block->end;
            for (auto next = block + 1; next != blocks.end(); ++next) after = next->end;
            const size_t brace =
                after < text.size() ? text.find('}', after + 1) : std::string_view::npos;
            message += brace == std::string_view::npos
                           ? "; the block has no \"}\" of its own"
                           : "; the block's own \"}\" (" + locator.Position(brace) +
                                 ") is read outside any block and dropped with the end of the text";
        }
        list.Add(at, FindingKind::AtRuleBlock, message);
    }
}

void AddBlockFindings(const std::vector<SourceBlock>& blocks, const LineIndex& locator,
                      FindingList& list) {
    const std::string_view text = list.Text();
    for (const SourceBlock& block : blocks) {
        for (size_t brace : block.strayBraces) {
            std::string joined = "}";
            for (const SourceSelector& piece : block.selectors)
                if (piece.offset <= brace && brace <= piece.last)
                    joined = AnsiToUtf8(KeptText(text, piece));
            list.Add(brace, FindingKind::StrayBrace,
                     "\"}\" outside any block: it becomes part of the next selector, " + Quoted(joined))
                .selector = joined;
        }
        // The block of an at-rule holds rules; the at-rule finding says so.
        if (block.innerBrace != kNowhere && !block.atRule) {
            std::string message =
                "\"{\" inside a block: blocks do not nest, so this block ends at the first \"}\"";
            if (block.closed)
                message += " (" + locator.Position(block.end) +
                           "), and what follows it up to the next \"}\" is read "
                           "as a selector";
            list.Add(block.innerBrace, FindingKind::NestedBlock, message);
        }
    }
}

// Characters of UTF-16 text that the conversion to the ANSI code page does
// not carry, found by walking the units beside the ANSI text they became.
void AddLostCharacters(const std::u16string& units, std::string_view ansi, FindingList& list) {
    size_t at = 0;  // into the ANSI text
    size_t runStart = 0, runEnd = 0;
    std::u16string lost;
    std::string codes;
    const auto flush = [&] {
        if (lost.empty()) return;
        const std::string became = AnsiToUtf8(ansi.substr(runStart, runEnd - runStart));
        Finding& f = list.Add(runStart, FindingKind::LostCharacter,
                              Quoted(Utf16ToUtf8(lost)) + " (" + codes +
                                  ") cannot be carried by the ANSI code page: the filter reads " +
                                  Quoted(became));
        f.value = Utf16ToUtf8(lost);
        lost.clear();
        codes.clear();
    };
    for (size_t i = 0; i < units.size() && at < ansi.size();) {
        const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() &&
                          units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        const size_t width = pair ? 2 : 1;
        if (units[i] < 0x80) {
            if (uint8_t(ansi[at]) != units[i]) break;  // out of step: nothing more can be told
            flush();
            ++at;
            ++i;
            continue;
        }
        // The character alone, converted as the filter converts, says how
        // many bytes of the ANSI text it became.
        const WideString wide(units.begin() + i, units.begin() + i + width);
        std::string alone;
        if (!ToAnsi(wide.data(), width, alone) || alone.empty() || at + alone.size() > ansi.size())
            break;
        const size_t made = alone.size();
        WideString back;
        const bool carried = ToWide(ansi.data() + at, made, back) && back == wide;
        if (!carried) {
            if (lost.empty()) runStart = at;
            lost.append(units.begin() + i, units.begin() + i + width);
            uint32_t cp = units[i];
            if (pair) cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
            codes += (codes.empty() ? "" : " ") + std::string(code);
            runEnd = at + made;
        } else {
            flush();
        }
        at += made;
        i += width;
    }
    flush();
}

// The UTF-16 units handed to the filter, up to the first zero unit, and how
// many non-zero units follow it.
std::u16string Utf16Units(const std::vector<uint8_t>& filterText, size_t& ignored) {
    const bool little = filterText[0] == 0xFF;
    std::u16string units;
    ignored = 0;
    bool ended = false;
    for (size_t i = 2; i + 1 < filterText.size(); i += 2) {
        const char16_t unit = char16_t(little ? filterText[i] | (filterText[i + 1] << 8)
                                              : (filterText[i] << 8) | filterText[i + 1]);
        if (ended) {
            ignored += unit != 0;
        } else if (unit == 0) {
            ended = true;
        } else {
            units += unit;
        }
    }
    return units;
}

// Findings of the text as a whole: a zero that ends it early, characters the
// code page cannot carry, a UTF-8 mark where the file was said to be ANSI.
void AddTextFindings(const std::vector<uint8_t>& bytes, bool utf16, std::string_view ansi,
                     FindingList& list) {
    const bool utf8Mark =
        !utf16 && bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    size_t ignored = 0;
    if (utf16) {
        const std::u16string units = Utf16Units(bytes, ignored);
        AddLostCharacters(units, ansi, list);
    } else if (utf8Mark) {
        // The filter reads such text as UTF-8, converted as UTF-16 is.
        const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t(0));
        ignored = size_t(std::count_if(zero, bytes.end(), [](uint8_t b) { return b != 0; }));
        WideString wide;
        Utf8ToWide(reinterpret_cast<const char*>(bytes.data()) + 3, size_t(zero - bytes.begin()) - 3,
                   wide);
        AddLostCharacters(std::u16string(wide.begin(), wide.end()), ansi, list);
        list.Add(
            0, FindingKind::Utf8Mark,
            "UTF-8 byte-order mark: the filter reads the text as UTF-8 and drops the mark, although "
            "--encoding ansi says the file is ANSI");
    } else {
        const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t(0));
        ignored = size_t(std::count_if(zero, bytes.end(), [](uint8_t b) { return b != 0; }));
    }
    if (ignored > 0)
        list.Add(ansi.size(), FindingKind::NulByte,
                 std::string(utf16 ? "a zero character" : "a zero byte") +
                     " ends the text here: the filter ignores what follows it (" +
                     std::to_string(ignored) + (utf16 ? " more characters)" : " more bytes)"));
}

}  // namespace

uint16_t ExplainText(const std::vector<uint8_t>& filterText, bool utf16, const StyleLosses& losses,
                     FindingSink& sink) {
    ImportText text;
    try {
        text.Normalise(filterText.data());
    } catch (const FilterError& e) {
        const bool empty = filterText.empty() || filterText[0] == 0;
        if (!empty) return uint16_t(e.result);
        const LineIndex locator("");
        FindingList list("", locator, sink);
        list.Add(
            0, FindingKind::EmptyText,
            "the text is empty: the import fails with result " + std::to_string(unsigned(e.result)));
        list.Finish();
        return 0;
    }
    const std::string_view ansi(text.Get());
    const LineIndex locator(ansi);
    FindingList list(ansi, locator, sink);
    AddTextFindings(filterText, utf16, ansi, list);

    try {
        StyleSheet sheet;
        ParseCollector parsed(list);
        // Placed by the parse, before the conversion asks for them.
        const std::vector<SourceBlock>& scanned = parsed.Blocks();
        // The blocks that made rules, one per rule, known once the parse is
        // done. The conversion asks for them first thing, and the scan's own
        // findings go before the conversion's then; without a rule, after the
        // parse's.
        std::vector<const SourceBlock*> ruleBlocks;
        bool placed = false;
        const auto place = [&] {
            placed = true;
            list.SetBlocks(&scanned);
            AddBlockFindings(scanned, locator, list);
            AddAtRuleFindings(scanned, parsed.atRulesReadAsRules, locator, list);
            std::sort(parsed.blocksWithoutRule.begin(), parsed.blocksWithoutRule.end());
            for (const SourceBlock& block : scanned)
                if (block.closed && !std::binary_search(parsed.blocksWithoutRule.begin(),
                                                        parsed.blocksWithoutRule.end(), block.brace))
                    ruleBlocks.push_back(&block);
        };
        const auto blocksOfRules = [&]() -> const std::vector<const SourceBlock*>& {
            if (!placed) place();
            return ruleBlocks;
        };
        ImportCollector converted(list, sheet, blocksOfRules, parsed.declarationOffsets, locator,
                                  losses);
        StyleBlockBuilder builder(sheet);
        try {
            ImportSheet(ansi, sheet, builder, {&parsed, &converted});
        } catch (const FilterError& e) {
            if (e.result != FilterResult::GeneralFailure || !sheet.GetRules().empty()) throw;
            if (ansi.empty())
                list.Add(0, FindingKind::EmptyText, "the text is empty: the import fails with result 9");
            else
                list.Add(ansi.size(), FindingKind::NoRules,
                         "the text holds no rule: the import fails with result 9");
        }
        if (!placed) place();
        list.Finish();
        return 0;
    } catch (const FilterError& e) {
        return uint16_t(e.result);
    }
}

uint16_t ImportedText(const std::vector<uint8_t>& filterText, std::string& ansi) {
    ImportText text;
    try {
        text.Normalise(filterText.data());
    } catch (const FilterError& e) {
        return uint16_t(e.result);
    }
    ansi = text.Get();
    return 0;
}

}  // namespace rv12::diagnostics
