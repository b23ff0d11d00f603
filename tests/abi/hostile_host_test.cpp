// The built library under a hostile host: slots and texts where an access
// would raise SIGBUS, handles that are no descriptors. POSIX only; under
// Wine the DLL calls the system's own probes.
#ifndef _WIN32
#include <gtest/gtest.h>

#include "abi/filter_library.h"
#include "abi/hostile_host_checks.h"

namespace rv12::testing {
namespace {

class HostileHost : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lib.Loaded()) << lib.Error(); }

    HostBlocks Blocks() const {
        return {[this](const std::vector<uint8_t>& bytes) { return lib.CopyToBlock(bytes); },
                [this](void* block) { return lib.FreeBlock(block); }};
    }

    const FilterLibrary& lib = FilterLibrary::Get();
};

TEST_F(HostileHost, SlotsAndTextsPastTheEndOfAMappedFile) {
    CheckCallsPastTheEndOfAMappedFile(lib.ByName(), Blocks());
}

TEST_F(HostileHost, HandlesOutsideTheDescriptorRange) {
    CheckHandlesOutsideTheDescriptorRange(lib.ByName(), Blocks());
}

}  // namespace
}  // namespace rv12::testing
#endif
