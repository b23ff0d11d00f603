// Call counters behind the test seam of the portable platform layer; built
// into the test copy of the platform objects only.
#if defined(RV12_TEST_SEAMS) && !defined(_WIN32)

#include <atomic>

#include "platform/fault_points.h"

namespace rv12::faults {
namespace {

constexpr int kServiceCount = static_cast<int>(Service::Count);
std::atomic<uint64_t> g_calls[kServiceCount];
std::atomic<uint64_t> g_failAt[kServiceCount];
std::atomic<bool> g_slowProbes{false};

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
    g_slowProbes = false;
}

uint64_t CallCount(Service service) { return g_calls[static_cast<int>(service)].load(); }

void ForceSlowProbes(bool on) { g_slowProbes = on; }

bool SlowProbesForced() { return g_slowProbes.load(); }

}  // namespace rv12::faults

#endif
