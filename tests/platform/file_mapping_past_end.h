// A shared mapping of two pages over a file of one: the second page is
// mapped readable and writable, yet any access to it raises SIGBUS, because
// it lies past the end of the file. A host may hand over slots and texts in
// such memory; the filter must refuse them, not crash on them.
// POSIX only.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace rv12::testing {

class FileMappingPastEnd {
public:
    FileMappingPastEnd() {
        page_ = size_t(sysconf(_SC_PAGESIZE));
        char name[] = "/tmp/rv12_mapping_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) return;
        unlink(name);
        if (ftruncate(fd, off_t(page_)) == 0) {
            void* mapped = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (mapped != MAP_FAILED) base_ = static_cast<uint8_t*>(mapped);
        }
        close(fd);
    }
    ~FileMappingPastEnd() {
        if (base_) munmap(base_, 2 * page_);
    }
    FileMappingPastEnd(const FileMappingPastEnd&) = delete;
    FileMappingPastEnd& operator=(const FileMappingPastEnd&) = delete;

    bool Valid() const { return base_ != nullptr; }
    // The page the file backs: usable memory.
    uint8_t* Backed() const { return base_; }
    // The first byte past the end of the file.
    uint8_t* PastEnd() const { return base_ + page_; }

private:
    uint8_t* base_ = nullptr;
    size_t page_ = 0;
};

}  // namespace rv12::testing
