// The room of the import's style sheets, kept from one call to the next for
// each of a few threads, so that a host importing sheet after sheet fills
// the arrays and chunks of the sheet before again instead of having the
// system map and clear fresh pages for each. Each call makes a new sheet in
// the room, so nothing of one sheet's content reaches the next. A thread
// keeps at most kMaxKeptBytes; at most kMaxRooms threads keep room (the one
// that imported least recently gives its room up to another); everything
// kept is freed when the library is unloaded.
#pragma once

#include <cstddef>

#include "cssom/style_sheet.h"

namespace rv12 {

class KeptSheetRoom {
public:
    static constexpr size_t kMaxKeptBytes = size_t(16) << 20;
    static constexpr size_t kMaxRooms = 4;

    // The room kept for the calling thread, or none.
    static StyleSheet::Room Take() noexcept;
    // Keeps the room (at most kMaxKeptBytes of it: the caller has let go of
    // the rest) for the calling thread's next call; frees it when every
    // room is in use.
    static void Return(StyleSheet::Room room) noexcept;
    // Bytes of room kept for the calling thread (none while it is taken).
    static size_t KeptBytes();

    // A sheet in the calling thread's room for as long as this lives.
    class Lease {
    public:
        Lease() noexcept : sheet_(Take()) {}
        ~Lease() { Return(sheet_.ReleaseRoom(kMaxKeptBytes)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        StyleSheet& Sheet() { return sheet_; }

    private:
        StyleSheet sheet_;
    };
};

}  // namespace rv12
