// The kept rooms: a few behind a mutex, each named by the thread that keeps
// it, freed with the library's statics.
#include "import/kept_sheet_room.h"

#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/platform.h"

namespace rv12 {
namespace {

struct Kept {
    DWORD thread = 0;    // 0: no thread keeps this room
    bool taken = false;  // its thread's call holds the room
    uint64_t lastUse = 0;
    StyleSheet::Room room;
};

struct Rooms {
    std::mutex mutex;
    Kept kept[KeptSheetRoom::kMaxRooms];
    uint64_t uses = 0;

    Kept* Of(DWORD thread) {
        for (Kept& room : kept)
            if (room.thread == thread) return &room;
        return nullptr;
    }
};

Rooms& TheRooms() {
    static Rooms rooms;
    return rooms;
}

}  // namespace

StyleSheet::Room KeptSheetRoom::Take() noexcept {
    Rooms& rooms = TheRooms();
    std::lock_guard<std::mutex> lock(rooms.mutex);
    Kept* kept = rooms.Of(GetCurrentThreadId());
    if (kept == nullptr || kept->taken) return StyleSheet::Room();
    kept->taken = true;
    return std::move(kept->room);
}

void KeptSheetRoom::Return(StyleSheet::Room room) noexcept {
    const DWORD thread = GetCurrentThreadId();
    Rooms& rooms = TheRooms();
    StyleSheet::Room released;  // freed once the lock is let go
    std::lock_guard<std::mutex> lock(rooms.mutex);
    Kept* kept = rooms.Of(thread);
    if (kept != nullptr && !kept->taken) {
        // A call of this thread's inside another gave the room back first.
        released = std::move(room);
        return;
    }
    if (kept == nullptr) {
        // A room no thread keeps, else the idle one used least recently.
        for (Kept& candidate : rooms.kept) {
            if (candidate.taken) continue;
            if (kept == nullptr || candidate.thread == 0 ||
                (kept->thread != 0 && candidate.lastUse < kept->lastUse))
                kept = &candidate;
        }
        if (kept == nullptr) {
            released = std::move(room);
            return;
        }
        released = std::move(kept->room);
        kept->thread = thread;
    }
    kept->taken = false;
    kept->lastUse = ++rooms.uses;
    kept->room = std::move(room);
}

size_t KeptSheetRoom::KeptBytes() {
    Rooms& rooms = TheRooms();
    std::lock_guard<std::mutex> lock(rooms.mutex);
    const Kept* kept = rooms.Of(GetCurrentThreadId());
    return kept != nullptr && !kept->taken ? kept->room.Bytes() : 0;
}

}  // namespace rv12
