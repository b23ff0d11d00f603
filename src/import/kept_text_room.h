// Room for the import's copy of the host's text, kept from one call to the
// next, so that a host importing sheet after sheet does not have the system
// map and clear fresh pages for each copy. One room for the library's load,
// taken by one call at a time (a call that finds it taken uses room of its
// own), kept only up to kMaxKeptBytes and freed when the library is unloaded.
#pragma once

#include <cstddef>
#include <string>

namespace rv12 {

class KeptTextRoom {
public:
    static constexpr size_t kMaxKeptBytes = size_t(32) << 20;

    // The kept room, empty, or a new string when it is taken.
    static std::string Take();
    // Keeps the string's room for the next call when it is at most
    // kMaxKeptBytes and no room is kept; frees it otherwise.
    static void Return(std::string room);
};

}  // namespace rv12
