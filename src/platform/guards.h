// Scope guards over the platform services, so that every way out of a call
// (a result code thrown from deep inside included) puts things back.
#pragma once

#include "platform/platform.h"

namespace rv12 {

// Shows the system wait cursor for its lifetime and then makes the cursor
// that was current before current again, on success and failure alike.
class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

// Holds one lock on a global memory block; unlocks it when destroyed.
class BlockLock {
public:
    BlockLock() = default;
    ~BlockLock() { Unlock(); }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    // Null when the block cannot be locked; then nothing is held.
    void* Lock(HGLOBAL block) {
        Unlock();
        data_ = GlobalLock(block);
        if (data_) block_ = block;
        return data_;
    }
    void Unlock() {
        if (data_) GlobalUnlock(block_);
        data_ = nullptr;
        block_ = nullptr;
    }
    void* Get() const { return data_; }

private:
    HGLOBAL block_ = nullptr;
    void* data_ = nullptr;
};

}  // namespace rv12
