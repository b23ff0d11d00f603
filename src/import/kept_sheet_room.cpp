// The kept sheets: a few rooms behind a mutex, each named by the thread that
// keeps it, freed with the library's statics.
#include "import/kept_sheet_room.h"

#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/platform.h"

namespace rv12 {
namespace {

struct Room {
    DWORD thread = 0;  // 0: no thread keeps this room
    bool taken = false;
    uint64_t lastUse = 0;
    std::unique_ptr<StyleSheet> sheet;
};

struct Rooms {
    std::mutex mutex;
    Room rooms[KeptSheetRoom::kMaxRooms];
    uint64_t uses = 0;

    Room* Of(DWORD thread) {
        for (Room& room : rooms)
            if (room.thread == thread) return &room;
        return nullptr;
    }
};

Rooms& TheRooms() {
    static Rooms rooms;
    return rooms;
}

}  // namespace

std::unique_ptr<StyleSheet> KeptSheetRoom::Take() {
    Rooms& rooms = TheRooms();
    {
        std::lock_guard<std::mutex> lock(rooms.mutex);
        Room* room = rooms.Of(GetCurrentThreadId());
        if (room != nullptr && !room->taken && room->sheet != nullptr) {
            room->taken = true;
            return std::move(room->sheet);
        }
    }
    return std::unique_ptr<StyleSheet>(new StyleSheet);
}

void KeptSheetRoom::Return(std::unique_ptr<StyleSheet> sheet) noexcept {
    if (sheet == nullptr) return;
    sheet->ClearKeeping(kMaxKeptBytes);
    const DWORD thread = GetCurrentThreadId();
    Rooms& rooms = TheRooms();
    std::unique_ptr<StyleSheet> released;  // freed once the lock is let go
    std::lock_guard<std::mutex> lock(rooms.mutex);
    Room* room = rooms.Of(thread);
    if (room != nullptr && room->sheet != nullptr) {
        // A call of this thread's inside another kept the room first.
        released = std::move(sheet);
        return;
    }
    if (room == nullptr) {
        // A room no thread keeps, else the idle one used least recently.
        for (Room& candidate : rooms.rooms) {
            if (candidate.taken) continue;
            if (room == nullptr || candidate.thread == 0 ||
                (room->thread != 0 && candidate.lastUse < room->lastUse))
                room = &candidate;
        }
        if (room == nullptr) {
            released = std::move(sheet);
            return;
        }
        released = std::move(room->sheet);
        room->thread = thread;
    }
    room->taken = false;
    room->lastUse = ++rooms.uses;
    room->sheet = std::move(sheet);
}

size_t KeptSheetRoom::KeptBytes() {
    Rooms& rooms = TheRooms();
    std::lock_guard<std::mutex> lock(rooms.mutex);
    const Room* room = rooms.Of(GetCurrentThreadId());
    return room != nullptr && room->sheet != nullptr ? room->sheet->RoomBytes() : 0;
}

}  // namespace rv12
