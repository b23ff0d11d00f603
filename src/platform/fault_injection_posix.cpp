// Call counters behind the test seam of the portable platform layer.
#ifndef _WIN32

#include <atomic>

#include "platform/fault_injection.h"

namespace rv12::faults {
namespace {

constexpr int kServiceCount = static_cast<int>(Service::Count);
std::atomic<uint64_t> g_calls[kServiceCount];
std::atomic<uint64_t> g_failAt[kServiceCount];

}  // namespace

bool ShouldFail(Service service) {
    const int i = static_cast<int>(service);
    const uint64_t n = g_calls[i].fetch_add(1) + 1;
    const uint64_t k = g_failAt[i].load();
    return k != 0 && n == k;
}

void FailNthCall(Service service, uint64_t k) {
    const int i = static_cast<int>(service);
    g_calls[i] = 0;
    g_failAt[i] = k;
}

void Reset() {
    for (int i = 0; i < kServiceCount; ++i) {
        g_calls[i] = 0;
        g_failAt[i] = 0;
    }
}

uint64_t CallCount(Service service) { return g_calls[static_cast<int>(service)].load(); }

}  // namespace rv12::faults

#endif  // !_WIN32
