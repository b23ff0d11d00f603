#include "interrupt_cleanup.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <initializer_list>

#ifdef _WIN32
#include "windows_api.h"
#else
#include <unistd.h>
#endif

namespace rv12css {
namespace {

// A few outputs at most are open at once. The handler reads the slots
// without a lock: each holds a path only while its flag says so.
constexpr int kSlots = 8;
constexpr size_t kPathBytes = 4096;
char paths[kSlots][kPathBytes];
std::atomic<bool> used[kSlots];

void RemoveAll() {
    for (int i = 0; i < kSlots; ++i) {
        if (!used[i].load()) continue;
#ifdef _WIN32
        DeleteFileA(paths[i]);
#else
        unlink(paths[i]);
#endif
    }
}

#if defined(__EMSCRIPTEN__)
// A module in a browser or node has no signals and no files of its own to leave.
void Install() { (void)RemoveAll; }
#elif defined(_WIN32)
BOOL WINAPI OnConsoleEvent(DWORD) {
    RemoveAll();
    return FALSE;  // the default handler ends the process
}

void Install() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }
#else
extern "C" void OnSignal(int signal) {
    RemoveAll();
    // Ended as the signal would have ended it, so that the caller sees why.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Install() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}
#endif

}  // namespace

#if defined(_WIN32) || defined(__EMSCRIPTEN__)
InterruptsHeld::InterruptsHeld() {}
InterruptsHeld::~InterruptsHeld() {}
#else
static_assert(sizeof(sigset_t) <= 256, "the saved mask does not fit");

InterruptsHeld::InterruptsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(saved_));
}

InterruptsHeld::~InterruptsHeld() {
    sigprocmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr);
}
#endif

void RemoveOnInterrupt(const char* path) {
    static const bool installed = (Install(), true);
    (void)installed;
    if (std::strlen(path) >= kPathBytes) return;
    for (int i = 0; i < kSlots; ++i) {
        if (used[i].load()) continue;
        std::strcpy(paths[i], path);
        used[i].store(true);
        return;
    }
}

void Forget(const char* path) {
    for (int i = 0; i < kSlots; ++i)
        if (used[i].load() && std::strcmp(paths[i], path) == 0) used[i].store(false);
}

}  // namespace rv12css
