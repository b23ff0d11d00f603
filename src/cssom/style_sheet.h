// Rules in order of addition and the per-name cascade: every rule that has a
// selector with exactly the name contributes; the last value of a property
// wins. The sheet is flat: its selectors and declarations are small values in
// two arrays, each rule a range of both, every text in one arena.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/span.h"
#include "cssom/declaration.h"
#include "cssom/rule.h"
#include "cssom/run_store.h"
#include "cssom/text_arena.h"
#include "keywords/keywords.h"

namespace rv12 {

class ResolvedStyle {
public:
    ResolvedStyle() = default;
    ResolvedStyle(const ResolvedStyle&) = delete;
    ResolvedStyle& operator=(const ResolvedStyle&) = delete;

    // The value stored under the id; empty when none. Inline: a record's
    // converters ask for every property they know.
    std::string_view ValueRef(PropertyId id) const {
        if (id >= 1 && id <= prop::Count) {
            const uint8_t slot = slots_[id];
            return slot != 0 ? values_[slot - 1] : std::string_view();
        }
        return OtherValueRef(id);
    }
    bool IsEmpty() const { return count_ == 0 && otherValues_.empty(); }
    // The table ids stored, in the order they were first stored.
    Span<const PropertyId> StoredIds() const { return Span<const PropertyId>(idsOf_, count_); }
    // Forgets every value, keeping the room made for them.
    void Clear();

private:
    friend class StyleSheet;
    std::string_view OtherValueRef(PropertyId id) const;
    // Stores the value under the id, in place of any before it. Inline: a
    // style is resolved from every declaration that applies to its name.
    void Store(PropertyId id, std::string_view value) {
        if (id < 1 || id > prop::Count) return StoreOther(id, value);
        const uint8_t slot = slots_[id];
        if (slot != 0) {
            values_[slot - 1] = value;
            return;
        }
        idsOf_[count_] = id;
        values_[count_] = value;
        slots_[id] = ++count_;
    }
    void StoreOther(PropertyId id, std::string_view value);

    // Table ids keep their value at slots_[id] - 1 in values_ (0: absent),
    // which has room for every one of them; idsOf_[i] is the id of
    // values_[i], so that clearing touches only the slots set.
    uint8_t slots_[prop::Count + 1] = {};
    uint8_t count_ = 0;
    PropertyId idsOf_[prop::Count] = {};
    std::string_view values_[prop::Count];
    std::map<PropertyId, std::string_view> otherValues_;  // ids outside the table
};

class StyleSheet;

// A run of a sheet's declarations, each read back as a Declaration.
class DeclarationRun {
public:
    class Iterator {
    public:
        Iterator(const StyleSheet* sheet, const StoredDeclaration* at) : sheet_(sheet), at_(at) {}
        Declaration operator*() const;
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        const StyleSheet* sheet_;
        const StoredDeclaration* at_;
    };

    DeclarationRun(const StyleSheet* sheet, Span<const StoredDeclaration> stored)
        : sheet_(sheet), stored_(stored) {}
    Iterator begin() const { return Iterator(sheet_, stored_.begin()); }
    Iterator end() const { return Iterator(sheet_, stored_.end()); }
    size_t size() const { return stored_.size(); }
    bool empty() const { return stored_.empty(); }
    Declaration operator[](size_t i) const { return *Iterator(sheet_, stored_.begin() + i); }
    // Where the run is stored: it never moves once its rule is kept.
    const StoredDeclaration* Stored() const { return stored_.begin(); }

private:
    const StyleSheet* sheet_;
    Span<const StoredDeclaration> stored_;
};

class StyleSheet {
public:
    // The room a sheet's arrays and chunks hold, apart from any sheet: what
    // one sheet gives up, the next fills again instead of taking fresh
    // memory. None of the first sheet's content goes with it.
    class Room;

    StyleSheet() = default;
    // A new, empty sheet in the room given.
    explicit StyleSheet(Room&& room) noexcept;
    StyleSheet(const StyleSheet&) = delete;
    StyleSheet& operator=(const StyleSheet&) = delete;

    // Texts given later that lie within this one are kept as views of it
    // rather than copied: it must stay as it is while the sheet is used.
    void ViewTextsOf(std::string_view source) {
        source_ = source;
        texts_.SizeFor(source.size());
    }

    // Building: a rule is begun, given selectors and declarations (the texts
    // are copied unless they lie in the viewed source), then kept or
    // dropped. Beginning a rule drops one not yet kept. A failed addition
    // leaves the rule as it was.
    void BeginRule();
    // "*" is universal; a text with a "." or a "#" is element "." class (the
    // first of them, "p#intro" becoming "p.intro"); any other text is simple.
    void AddSelector(std::string_view text);
    Declaration AddDeclaration(PropertyId id, std::string_view value);
    // Declarations of the rule being built so far.
    DeclarationRun PendingDeclarations() const { return DeclarationRun(this, declarations_.Open()); }
    void KeepRule();
    void DropRule();
    // Building is over: the rules' and selectors' arrays give back the room
    // beyond their elements, before the sheet is read. Rules got before are
    // not to be used after.
    void FinishBuilding();

    // Bytes of the room the sheet's arrays, chunks and index hold.
    size_t RoomBytes() const;
    // Gives up the room, emptied, keeping of it what fits in bytes (the
    // declarations' chunks first, then the texts', the selectors', the
    // rules' and the index's arrays, each whole or not at all); frees the
    // rest. The sheet is left empty, without room.
    Room ReleaseRoom(size_t bytes) noexcept;

    const std::vector<StyleRule>& GetRules() const { return rules_; }
    // The rule is one of GetRules().
    Span<const Selector> SelectorsOf(const StyleRule& rule) const {
        const size_t next = size_t(&rule - rules_.data()) + 1;
        const uint32_t end = next < rules_.size() ? rules_[next].firstSelector : pendingSelector_;
        return Span<const Selector>(selectors_.data() + rule.firstSelector, end - rule.firstSelector);
    }
    DeclarationRun DeclarationsOf(const StyleRule& rule) const {
        return DeclarationRun(this,
                              Span<const StoredDeclaration>(rule.declarations, rule.declarationCount));
    }
    // A declaration of this sheet as it was added.
    Declaration Read(const StoredDeclaration& stored) const {
        if (stored.length == StoredDeclaration::kLongValue)
            return Declaration(stored.id, longValues_[stored.at]);
        const char* text =
            (stored.at & kInArena) != 0 ? texts_.At(stored.at & ~kInArena) : source_.data() + stored.at;
        return Declaration(stored.id, std::string_view(text, stored.length));
    }
    // Every selector of every kept rule, in order.
    Span<const Selector> AllSelectors() const {
        return Span<const Selector>(selectors_.data(), pendingSelector_);
    }

    // Distinct selector texts, numbered in order of first occurrence; the
    // number of the text of AllSelectors()[i].
    size_t NameCount() const;
    uint32_t NameOf(size_t selector) const;
    std::string_view NameText(uint32_t name) const;

    // Fills style with what applies to the name (a text, or the number of one).
    void ResolveInto(std::string_view name, ResolvedStyle& style) const;
    void ResolveInto(uint32_t name, ResolvedStyle& style) const;
    // Empties out, then adds every declaration of every matching rule in
    // order, repeats included.
    void CollectMatchingDeclarations(std::string_view name, DeclarationList& out) const;
    void CollectMatchingDeclarations(uint32_t name, DeclarationList& out) const;

private:
    template <class Holder>
    static size_t BytesHeld(const Holder& held);

    static constexpr uint32_t kNoLink = UINT32_MAX;
    static constexpr size_t kFirstCollected = 32;
    // A table of more slots (256 KB) is beyond the core's cache: the first
    // one is made no larger, and indexing a larger one fetches the slots
    // of the selectors this many places ahead.
    static constexpr size_t kCachedSlots = 32768;
    static constexpr size_t kSlotsFetchedAhead = 16;
    // A stored value's place: an offset into the viewed source, or with
    // this bit a position in the arena.
    static constexpr uint32_t kInArena = uint32_t(1) << 31;

    // Per selector text (twelve bytes): the chain of the rules that have a selector with
    // it, in order, each once.
    struct NameEntry {
        uint32_t selector;  // the first with the text
        uint32_t firstLink = kNoLink;
        uint32_t lastLink = kNoLink;
    };
    struct RuleLink {
        uint32_t rule;
        uint32_t next;
    };
    // An open-addressing slot: the name's hash and its entry's index + 1 (0: free).
    struct NameSlot {
        uint32_t hash = 0;
        uint32_t entry = 0;
    };
    static bool IsFreeSlot(const NameSlot& slot) { return slot.entry == 0; }

    // The index is made at the first lookup, over every rule kept by then;
    // rules kept later are indexed as they come. A sheet that is only
    // written never pays for it. Const lookups may make it too: like every
    // other use of a sheet, they are not to run on two threads at once.
    void EnsureIndex() const;
    // Makes room for this many more names and links. Indexing a rule kept
    // after the first lookup reserves first, so that it cannot fail half
    // way; the first indexing starts again from nothing when it fails.
    void ReserveIndex(size_t names) const;
    // A table with room for this many names in all.
    void ReserveSlots(size_t names) const;
    void IndexRule(uint32_t rule) const;
    static uint32_t HashName(std::string_view name);
    // The slot that holds the name, or the free one where it would go.
    size_t Probe(std::string_view name, uint32_t hash) const;
    const NameEntry* FindEntry(std::string_view name) const;
    void FillFrom(const NameEntry& entry, ResolvedStyle& style) const;
    void CollectFrom(const NameEntry& entry, DeclarationList& out) const;
    void Rehash(size_t slots) const;

    // The text of a selector kept, and what kind of selector it makes
    // (with the place of its "." for a class selector).
    std::string_view KeepSelectorText(std::string_view text, SelectorKind& kind, uint32_t& split);
    bool InSource(std::string_view text) const;
    // A text the sheet keeps: a view of the source or a copy.
    std::string_view Keep(std::string_view text);
    // A value AddDeclaration cannot place where it lies in the source: kept
    // (its text set in kept) in the arena, or beside the declarations when
    // it is too long or placed too far for eight bytes.
    StoredDeclaration StoreValue(PropertyId id, std::string_view value, std::string_view& kept);

    std::string_view source_;
    TextArena texts_;
    std::vector<Selector> selectors_;
    RunStore<StoredDeclaration> declarations_;
    // Values too long, or placed too far, for a stored declaration's fields.
    std::vector<std::string_view> longValues_;
    std::vector<StyleRule> rules_;
    // The rule being built: its first selector, just past those of the
    // rules kept; its declarations are the open run.
    uint32_t pendingSelector_ = 0;
    // The rules and selectors the room the sheet was made in had room for.
    size_t roomRules_ = 0;
    size_t roomSelectors_ = 0;

    mutable std::vector<NameEntry> entries_;
    mutable std::vector<NameSlot> slots_;  // a power of two, at most half in use
    mutable std::vector<RuleLink> links_;
    mutable std::vector<uint32_t> selectorNames_;  // per kept selector: its entry
    // Until the index is made: per selector, HashName of its text. Never part
    // of the kept room: it goes with the index made, or with the sheet.
    mutable std::vector<uint32_t> selectorHashes_;
    mutable bool indexed_ = false;
};

class StyleSheet::Room {
public:
    Room() = default;
    Room(Room&&) noexcept = default;
    Room& operator=(Room&&) noexcept = default;
    // Bytes of the arrays and chunks held.
    size_t Bytes() const;

private:
    friend class StyleSheet;
    TextArena texts_;
    RunStore<StoredDeclaration> declarations_;
    std::vector<Selector> selectors_;
    std::vector<std::string_view> longValues_;
    std::vector<StyleRule> rules_;
    std::vector<NameEntry> entries_;
    std::vector<NameSlot> slots_;
    std::vector<RuleLink> links_;
    std::vector<uint32_t> selectorNames_;
};

inline Declaration DeclarationRun::Iterator::operator*() const { return sheet_->Read(*at_); }

}  // namespace rv12
