// The new files of a run that is interrupted (Ctrl+C, SIGINT, SIGTERM, a
// closed console) are removed before the tool ends: what an output would
// have replaced stays as it was, and nothing is left beside it.
#pragma once

namespace rv12css {

// Registers a file to remove when the run is interrupted; the first call
// installs the handlers. The path is copied. Unregistered by Forget, or by
// the file's commit (then it is the output itself).
void RemoveOnInterrupt(const char* path);
void Forget(const char* path);

// While one lives, the interrupting signals wait: a file made and
// registered within its scope is never left between the two.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    unsigned char saved_[256];  // the thread's signal mask before (a sigset_t)
#endif
};

}  // namespace rv12css
