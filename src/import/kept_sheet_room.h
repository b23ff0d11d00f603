// Style sheets kept from one import to the next, one for each of a few
// threads, so that a host importing sheet after sheet reuses the arrays and
// chunks of the sheet before instead of having the system map and clear
// fresh pages for each. A thread keeps at most kMaxKeptBytes of a sheet's
// room; at most kMaxRooms threads keep one (the one that imported least
// recently gives its room up to another); everything kept is freed when the
// library is unloaded.
#pragma once

#include <cstddef>
#include <memory>

#include "cssom/style_sheet.h"

namespace rv12 {

class KeptSheetRoom {
public:
    static constexpr size_t kMaxKeptBytes = size_t(16) << 20;
    static constexpr size_t kMaxRooms = 4;

    // The calling thread's kept sheet, empty, or a new one.
    static std::unique_ptr<StyleSheet> Take();
    // Empties the sheet and keeps it, with at most kMaxKeptBytes of its
    // room, for the calling thread's next call; frees it when every room is
    // in use.
    static void Return(std::unique_ptr<StyleSheet> sheet) noexcept;
    // Bytes of room kept for the calling thread (none while its sheet is taken).
    static size_t KeptBytes();

    // The calling thread's sheet for as long as this lives.
    class Lease {
    public:
        Lease() : sheet_(Take()) {}
        ~Lease() { Return(std::move(sheet_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        StyleSheet& Sheet() { return *sheet_; }

    private:
        std::unique_ptr<StyleSheet> sheet_;
    };
};

}  // namespace rv12
