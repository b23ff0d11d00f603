// The kept room: one string behind a mutex, freed with the library's statics.
#include "import/kept_text_room.h"

#include <mutex>
#include <utility>

namespace rv12 {
namespace {

struct Kept {
    std::mutex mutex;
    std::string room;
    bool held = false;  // the room is in this struct, not in a call
};

Kept& TheKept() {
    static Kept kept;
    return kept;
}

}  // namespace

std::string KeptTextRoom::Take() {
    Kept& kept = TheKept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (!kept.held) return std::string();
    kept.held = false;
    std::string room = std::move(kept.room);
    room.clear();
    return room;
}

void KeptTextRoom::Return(std::string room) {
    if (room.capacity() > kMaxKeptBytes) return;
    Kept& kept = TheKept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.held && kept.room.capacity() >= room.capacity()) return;
    kept.room = std::move(room);
    kept.held = true;
}

}  // namespace rv12
