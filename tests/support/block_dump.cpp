/*
 * Locks a global memory block only while its bytes are decoded into owned strings and vectors, so
 * that DumpAndFree can free the block and still return its text.
 */
#include "support/block_dump.h"

namespace rv12::testing {

DecodedBlock DecodeBlock(HGLOBAL block) {
    if (block == nullptr) {
        ADD_FAILURE() << "no block";
        return {};
    }
    const size_t blockSize = GlobalSize(block);
    const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    DecodedBlock decoded = DecodeBlockBytes(bytes, blockSize);
    if (bytes) GlobalUnlock(block);
    return decoded;
}

std::string DumpAndFree(HGLOBAL block) {
    const std::string dump = DecodeBlock(block).Dump();
    if (block) GlobalFree(block);
    return dump;
}

}  // namespace rv12::testing
