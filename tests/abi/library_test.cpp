// The library as a host meets it: its exports, found by name and (on
// Windows) by ordinal, driven with blocks made by the memory manager the
// library answers to.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "abi/filter_library.h"
#include "document_builder.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#endif

namespace rv12::testing {
namespace {

// Assembles four bytes with the lowest first, so the checks depend on neither the machine's byte
// order nor alignment: 38 00 00 00 reads as 56. The caller must leave four bytes from `at` on, as
// operator[] does not check.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// The space in "Body Text" is deliberate: the exported selector must show it as "Body_Text".
std::vector<uint8_t> StyledDocument() {
    support::DocumentDef definition;
    definition.styles.push_back(support::ParagraphStyle("Body Text").FaceName("Arial").FontHeight(-240));
    definition.styles.push_back(support::ParagraphStyle("Heading").Parent(1).FontWeight(700));
    return support::BuildDocument(definition).bytes;
}

// Every test here runs once for each parameter value, against one library instance obtained
// through FilterLibrary::Get().
class Library : public ::testing::TestWithParam<bool> {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests call through
    // Entries() without checking the load again.
    void SetUp() override { ASSERT_TRUE(lib.Loaded()) << lib.Error(); }
    // The parameter picks the entries found by ordinal (true) or by name.
    const FilterEntries& Entries() const { return GetParam() ? lib.ByOrdinal() : lib.ByName(); }
    const FilterLibrary& lib = FilterLibrary::Get();
};

TEST_P(Library, DescribesItself) {
    uint8_t info[64];
    // The fill makes untouched bytes recognisable. The first four bytes then spell 64, lowest byte
    // first, which is the size of the buffer on offer.
    std::memset(info, 0xCC, sizeof info);
    info[0] = 64;
    info[1] = info[2] = info[3] = 0;
    Entries().getFilterInfo(info);
    const std::vector<uint8_t> bytes(info, info + 64);
    // The 64 put in by the caller comes back as 56. Byte 56, the first one after that size, must
    // still hold the fill.
    EXPECT_EQ(U32(bytes, 0), 56u);
    EXPECT_EQ(U32(bytes, 4), 900u);
    EXPECT_EQ(U32(bytes, 8), 1201u);
    EXPECT_EQ(U32(bytes, 12), 1u);
    EXPECT_EQ(bytes[22] | bytes[23] << 8, 15);
    EXPECT_EQ(bytes[56], 0xCC);
    EXPECT_EQ(Entries().import(1, 2, 3), 8);
}

TEST_P(Library, ExportsIntoAMemoryBlockAndAFile) {
    void* document = lib.CopyToBlock(StyledDocument());
    ASSERT_NE(document, nullptr);

    void* slot = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(Entries().exExport(document, RV12_MEMORY_OUTPUT, &slot, nullptr, &length), 0);
    const std::vector<uint8_t> block = lib.ReadBlock(slot);
    ASSERT_EQ(block.size(), size_t(length) + 1);
    EXPECT_EQ(block.back(), 0);
    const std::string text(block.begin(), block.end() - 1);
    EXPECT_EQ(text.rfind(" Body_Text {", 0), 0u) << text;
    EXPECT_NE(text.find(" Heading {"), std::string::npos) << text;
    EXPECT_TRUE(lib.FreeBlock(slot));

    void* again = nullptr;
    ASSERT_EQ(Entries().exportDocument(document, RV12_MEMORY_OUTPUT, &again), 0);
    EXPECT_EQ(lib.BlockSize(again), block.size());
    EXPECT_TRUE(lib.FreeBlock(again));

    // File output: the host's handle, positioned by the host.
#ifdef _WIN32
    char dir[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    GetTempFileNameA(dir, "rv1", 0, path);
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "head", 4, &written, nullptr);
    void* handle = file;
#else
    char path[] = "/tmp/rv12_abi_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "head", 4), 4);
    void* handle = reinterpret_cast<void*>(intptr_t(fd));
#endif
    uint32_t fileLength = 0;
    EXPECT_EQ(Entries().exExport(document, handle, nullptr, nullptr, &fileLength), 0);
    EXPECT_EQ(fileLength, length);
#ifdef _WIN32
    CloseHandle(file);
#else
    close(fd);
#endif
    std::ifstream in(path, std::ios::binary);
    const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::remove(path);
    EXPECT_EQ(contents, "head" + text);

    EXPECT_TRUE(lib.FreeBlock(document));
}

// Hosts often hand over a GMEM_FIXED block they filled through its handle.
TEST_P(Library, ExportsADocumentInAFixedBlock) {
    const std::vector<uint8_t> document = StyledDocument();
    void* moveable = lib.CopyToBlock(document);
    void* fixed = lib.CopyToFixedBlock(document);
    ASSERT_NE(moveable, nullptr);
    ASSERT_NE(fixed, nullptr);
    std::string texts[2];
    void* const documents[2] = {moveable, fixed};
    for (int i = 0; i < 2; ++i) {
        void* slot = nullptr;
        uint32_t length = 0;
        ASSERT_EQ(Entries().exExport(documents[i], RV12_MEMORY_OUTPUT, &slot, nullptr, &length), 0) << i;
        const std::vector<uint8_t> block = lib.ReadBlock(slot);
        ASSERT_EQ(block.size(), size_t(length) + 1);
        texts[i].assign(block.begin(), block.end() - 1);
        EXPECT_TRUE(lib.FreeBlock(slot));
    }
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(texts[0].rfind(" Body_Text {", 0), 0u) << texts[0];
    // The document is the host's, untouched.
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(fixed),
                                   static_cast<uint8_t*>(fixed) + document.size()),
              document);
    EXPECT_TRUE(lib.FreeBlock(moveable));
    EXPECT_TRUE(lib.FreeBlock(fixed));
}

TEST_P(Library, FailuresComeBackAsCodes) {
    // A recognisable value in place of null, so that the check at the end can tell whether a
    // failing export wrote to the slot.
    void* slot = reinterpret_cast<void*>(uintptr_t(0x5A5A5A5A));
    EXPECT_EQ(Entries().exExport(nullptr, RV12_MEMORY_OUTPUT, &slot, nullptr, nullptr), 1);
    void* document = lib.CopyToBlock(StyledDocument());
    // The document is good here, but there is nowhere to put the resulting block, which has a code
    // of its own, 5 instead of 1.
    EXPECT_EQ(Entries().exExport(document, RV12_MEMORY_OUTPUT, nullptr, nullptr, nullptr), 5);
#ifndef _WIN32
    // A handle the library's memory manager never made.
    std::vector<uint8_t> bytes = StyledDocument();
    // The bytes are a well-formed document, yet the address is no handle, so the answer is the
    // same 1 as for null.
    EXPECT_EQ(Entries().exExport(bytes.data(), RV12_MEMORY_OUTPUT, &slot, nullptr, nullptr), 1);
#else
    // The host's cursor survives a failed call.
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    SetCursor(arrow);
    EXPECT_EQ(Entries().exExport(nullptr, RV12_MEMORY_OUTPUT, &slot, nullptr, nullptr), 1);
    EXPECT_EQ(GetCursor(), arrow);
#endif
    EXPECT_EQ(slot, reinterpret_cast<void*>(uintptr_t(0x5A5A5A5A)));
    EXPECT_TRUE(lib.FreeBlock(document));
}

TEST_P(Library, ImportsIntoAStyleBlock) {
    void* slot = nullptr;
    const char css[] = "h1 { color: red; margin: 1pt }";
    ASSERT_EQ(Entries().exImport(0, 0, css, &slot, 0, 0), 0);
    const std::vector<uint8_t> block = lib.ReadBlock(slot);
    ASSERT_GE(block.size(), 16u);
    EXPECT_EQ(U32(block, 4), 16u);
    EXPECT_EQ(U32(block, 8), 100u);
    EXPECT_EQ(U32(block, 12), 1u);
    // The first field is the total: the 16 bytes of the head plus the number stored right behind
    // it. If that number were 200, the field would have to be 216.
    EXPECT_EQ(U32(block, 0), 16 + U32(block, 16));
    EXPECT_TRUE(lib.FreeBlock(slot));

    // A failed import differs from a failed export: it overwrites the slot with null instead of
    // leaving the host's value.
    slot = reinterpret_cast<void*>(uintptr_t(0x5A5A5A5A));
    EXPECT_EQ(Entries().exImport(0, 0, nullptr, &slot, 0, 0), 1);
    EXPECT_EQ(slot, nullptr);
}

#ifdef _WIN32
// Bool() yields false and true, so each test runs by name and by ordinal.
#define RV12_ENTRY_LOOKUPS ::testing::Bool()
#else
#define RV12_ENTRY_LOOKUPS ::testing::Values(false)  // no ordinals here
#endif
INSTANTIATE_TEST_SUITE_P(Lookup, Library, RV12_ENTRY_LOOKUPS,
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Gives the runs readable names, such as
                             // Lookup/Library.DescribesItself/ByName, in place of a bare index.
                             return std::string(info.param ? "ByOrdinal" : "ByName");
                         });

// Nothing but the API answers: no decorated names, no internals, no empty
// ordinals filled.
TEST(LibraryExports, OnlyTheApi) {
    const FilterLibrary& lib = FilterLibrary::Get();
    ASSERT_TRUE(lib.Loaded()) << lib.Error();
    for (const char* name : {"IsBadReadPtr", "WriteFile", "SetCursor", "_ZN4rv1214FillFilterInfoEPv",
                             "RV_Import@12", "_RV_Import@12", "ExportJob"})
        EXPECT_EQ(lib.Symbol(name), nullptr) << name;
#ifdef _WIN32
    for (const char* name : {"GlobalAlloc", "GlobalFree"}) EXPECT_EQ(lib.Symbol(name), nullptr) << name;
    for (unsigned ordinal : {3u, 4u, 8u}) EXPECT_EQ(lib.Ordinal(ordinal), nullptr) << ordinal;
    // Each ordinal is the function of its name.
    EXPECT_EQ(lib.Ordinal(1), lib.Symbol("RV_Import"));
    EXPECT_EQ(lib.Ordinal(2), lib.Symbol("RV_Export"));
    EXPECT_EQ(lib.Ordinal(5), lib.Symbol("RV_Ex_Import"));
    EXPECT_EQ(lib.Ordinal(6), lib.Symbol("RV_Ex_Export"));
    EXPECT_EQ(lib.Ordinal(7), lib.Symbol("GetFilterInfo"));
#else
    for (const char* name :
         {"GlobalAlloc", "GlobalReAlloc", "GlobalLock", "GlobalUnlock", "GlobalFree", "GlobalSize"})
        EXPECT_NE(lib.Symbol(name), nullptr) << name;
#endif
}

#ifndef _WIN32
// True while any page of [at, at + bytes) is mapped.
bool Mapped(const void* at, size_t bytes) {
    std::vector<unsigned char> pages((bytes + 4095) / 4096);
    return mincore(const_cast<void*>(at), bytes, pages.data()) == 0 || errno != ENOMEM;
}

// What the library keeps between calls goes when it is unloaded: the pages
// of a freed large block, kept for the next, are unmapped then. A copy of
// the library is loaded, so that this test is its only user.
TEST(LibraryUnload, ReturnsThePagesItKept) {
    const FilterLibrary& lib = FilterLibrary::Get();
    ASSERT_TRUE(lib.Loaded()) << lib.Error();
    char directory[] = "/tmp/rv12_unload_XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string copy = std::string(directory) + "/librv12_css.so";
    std::filesystem::copy_file(lib.Path(), copy);
    void* module = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    using Alloc = void* (*)(unsigned, size_t);
    using Free = void* (*)(void*);
    using Import = uint16_t (*)(uintptr_t, uintptr_t, const void*, void**, uintptr_t, uintptr_t);
    Alloc alloc;
    Free release;
    Import import;
    void* found = dlsym(module, "GlobalAlloc");
    std::memcpy(&alloc, &found, sizeof found);
    found = dlsym(module, "GlobalFree");
    std::memcpy(&release, &found, sizeof found);
    found = dlsym(module, "RV_Ex_Import");
    std::memcpy(&import, &found, sizeof found);
    ASSERT_TRUE(alloc && release && import);

    const size_t bytes = size_t(1) << 20;
    void* block = alloc(0 /* GMEM_FIXED */, bytes);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, bytes);
    ASSERT_EQ(release(block), nullptr);
    EXPECT_TRUE(Mapped(block, bytes)) << "kept for the next block";
    void* slot = nullptr;
    ASSERT_EQ(import(0, 0, "p { color: red }", &slot, 0, 0), 0);
    ASSERT_EQ(release(slot), nullptr);

    ASSERT_EQ(dlclose(module), 0);
    EXPECT_FALSE(Mapped(block, bytes)) << "returned at unload";
    std::filesystem::remove_all(directory);
}
#endif

}  // namespace
}  // namespace rv12::testing
