// The entry points under a hostile host, with the pointer probes on their
// fast path and forced onto their slow one (as where a sandbox refuses the
// kernel's direct answers). The built library meets the same calls in the
// ABI tests. POSIX only.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <cstring>

#include "abi/hostile_host_checks.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "rv12_css.h"

namespace rv12::testing {
namespace {

FilterEntries LinkedEntries() {
    FilterEntries entries;
    entries.getFilterInfo = GetFilterInfo;
    entries.import = RV_Import;
    entries.exportDocument = RV_Export;
    entries.exImport = RV_Ex_Import;
    entries.exExport = RV_Ex_Export;
    return entries;
}

HostBlocks LinkedBlocks() {
    return {[](const std::vector<uint8_t>& bytes) -> void* {
                HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
                void* data = block ? GlobalLock(block) : nullptr;
                if (!data) return block;
                std::memcpy(data, bytes.data(), bytes.size());
                GlobalUnlock(block);
                return block;
            },
            [](void* block) { return GlobalFree(block) == nullptr; }};
}

class HostileHost : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { faults::ForceSlowProbes(GetParam()); }
    void TearDown() override { faults::Reset(); }
};

TEST_P(HostileHost, SlotsAndTextsPastTheEndOfAMappedFile) {
    CheckCallsPastTheEndOfAMappedFile(LinkedEntries(), LinkedBlocks());
}

TEST_P(HostileHost, HandlesOutsideTheDescriptorRange) {
    CheckHandlesOutsideTheDescriptorRange(LinkedEntries(), LinkedBlocks());
}

INSTANTIATE_TEST_SUITE_P(Probes, HostileHost, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Slow" : "Fast");
                         });

}  // namespace
}  // namespace rv12::testing
#endif
