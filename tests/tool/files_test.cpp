// The tool's files as users have them: encodings of CSS text, outputs that
// are replaced only when a command succeeds, and CSS laid out for reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "calls/output_file.h"
#include "calls/tool_error.h"
#include "calls/windows_api.h"
#include "text/pretty_css.h"
#include "text/text_input.h"

namespace rv12css {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The bytes the filter gets, without the zero bytes that end them.
std::string Handed(const CssText& text) {
    std::string bytes(text.filterText.begin(), text.filterText.end());
    // Four bytes come off whatever the encoding, so the comparisons below also check that
    // ReadCssText adds exactly four: "h1 {}" has 5 bytes and a filterText of 9.
    return bytes.substr(0, bytes.size() - 4);
}

TEST(CssText, ReadsWhatUsersHaveAsTheFilterTakesIt) {
    static const struct {
        std::string bytes;
        const char* given;  // --encoding, or "" to guess
        Encoding encoding;
        EncodingSource source;
        std::string handed;  // to the filter
    } cases[] = {
        {"h1 {}", "", Encoding::Ansi, EncodingSource::Ascii, "h1 {}"},
        // Valid UTF-8 with non-ASCII bytes: UTF-16 after a byte-order mark.
        {"p\xC3\xBC", "", Encoding::Utf8, EncodingSource::Guessed, std::string("\xFF\xFEp\0\xFC\0", 6)},
        {"\xEF\xBB\xBFp", "", Encoding::Utf8, EncodingSource::ByteOrderMark,
         std::string("\xFF\xFEp\0", 4)},
        // Not UTF-8: the code page's bytes, as they are.
        {"M\xFCller", "", Encoding::Ansi, EncodingSource::Guessed, "M\xFCller"},
        {"p\xC3\xBC", "ansi", Encoding::Ansi, EncodingSource::Given, "p\xC3\xBC"},
        {std::string("\xFF\xFEp\0", 4), "", Encoding::Utf16Le, EncodingSource::ByteOrderMark,
         std::string("\xFF\xFEp\0", 4)},
        {std::string("\xFE\xFF\0p", 4), "", Encoding::Utf16Be, EncodingSource::ByteOrderMark,
         std::string("\xFE\xFF\0p", 4)},
        // UTF-16 without a mark is known by its zero bytes and gets one.
        {std::string("h\0{\0}\0", 6), "", Encoding::Utf16Le, EncodingSource::Guessed,
         std::string("\xFF\xFEh\0{\0}\0", 8)},
        {std::string("\0h\0{\0}", 6), "", Encoding::Utf16Be, EncodingSource::Guessed,
         std::string("\xFE\xFF\0h\0{\0}", 8)},
        {std::string("h\0{\0", 4), "utf-16le", Encoding::Utf16Le, EncodingSource::Given,
         std::string("\xFF\xFEh\0{\0", 6)},
        // A single zero in ANSI text stays ANSI: the filter stops there.
        {std::string("h1 {}\0p {}", 10), "", Encoding::Ansi, EncodingSource::Ascii,
         std::string("h1 {}\0p {}", 10)},
    };
    for (const auto& c : cases) {
        const CssText text =
            ReadCssText(Bytes(c.bytes), *c.given ? EncodingNamed(c.given) : std::nullopt);
        EXPECT_EQ(int(text.encoding), int(c.encoding)) << &c - cases;
        EXPECT_EQ(int(text.source), int(c.source)) << &c - cases;
        EXPECT_EQ(Handed(text), c.handed) << &c - cases;
        EXPECT_EQ(GuessNote(text).empty(), c.source != EncodingSource::Guessed) << &c - cases;
    }
}

TEST(CssText, RefusesBytesThatAreNotWhatWasGiven) {
    // A given encoding does not override the bytes: invalid UTF-8 is refused with the place of the
    // first bad byte, and a byte-order mark that contradicts the name is refused as well.
    static const struct {
        std::string bytes;
        const char* given;
        const char* message;
    } cases[] = {
        {"p {}\nM\xFCller", "utf-8", "not valid UTF-8: byte 0xfc at line 2, column 2"},
        {"\xC0\x80", "utf-8", "byte 0xc0 at line 1, column 1"},  // an overlong form
        {std::string("\xFE\xFF\0p", 4), "utf-16le", "byte-order mark of UTF-16BE"},
        {std::string("\xFF\xFEp\0", 4), "ansi", "cannot read it as ANSI"},
    };
    for (const auto& c : cases) {
        try {
            ReadCssText(Bytes(c.bytes), EncodingNamed(c.given));
            // Reached only if ReadCssText returned instead of throwing. It records the failure and
            // lets the remaining rows run.
            ADD_FAILURE() << "accepted as " << c.given << ": " << c.message;
        } catch (const ToolError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // An unknown name gives an empty optional, the same value that makes ReadCssText guess, so a
    // caller has to tell the two cases apart itself.
    EXPECT_FALSE(EncodingNamed("latin1"));
}

TEST(CssText, ReadsJsonInUtf16) {
    EXPECT_EQ(JsonTextAsUtf8(Bytes(std::string("\xFF\xFE{\0\xFC\0}\0", 8))), "{\xC3\xBC}");
    // A surrogate pair has to become one character: D83D and DE00 combine to U+1F600, four bytes
    // in UTF-8.
    EXPECT_EQ(JsonTextAsUtf8(Bytes(std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6))), "\xF0\x9F\x98\x80");
    EXPECT_EQ(JsonTextAsUtf8(Bytes("{\"a\": 1}")), "{\"a\": 1}");
    // A high surrogate with nothing after it is refused.
    EXPECT_THROW(JsonTextAsUtf8(Bytes(std::string("\xFF\xFE\x3D\xD8", 4))), ToolError);
}

// A folder of its own per test, in the working folder (also under Wine).
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path("output_file_test") /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted run may have left, which would otherwise upset the count in
        // FilesInFolder.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Path(const char* name) const { return (folder_ / name).string(); }
    static void Put(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the caller goes on.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts whatever lies directly in the folder, so a leftover working file shows up even though
    // its name is not known here.
    size_t FilesInFolder() const {
        return size_t(std::distance(std::filesystem::directory_iterator(folder_), {}));
    }

    std::filesystem::path folder_;
};

// What stands at the destination after a run that commits, or that fails
// before it commits; no new file is left beside it either way.
TEST_F(OutputFileTest, ReplacesTheDestinationOnlyWhenCommitted) {
    static const struct {
        bool exists;
        bool commit;
        bool throughHandle;  // the filter's file output
        const char* expected;
    } cases[] = {
        {false, true, false, "new text"}, {true, true, false, "new text"},
        {true, false, false, "old text"}, {true, true, true, "new text"},
        {true, false, true, "old text"},  {false, false, false, nullptr},
    };
    for (const auto& c : cases) {
        const std::string path = Path("out.css");
        std::filesystem::remove(path);
        if (c.exists) Put(path, "old text");
        {
            OutputFile out(path);
            if (c.throughHandle) {
                ASSERT_NE(out.FilterHandle(), nullptr);
#ifdef _WIN32
                DWORD written = 0;
                WriteFile(out.FilterHandle(), "new text", 8, &written, nullptr);
#else
                ASSERT_EQ(write(int(reinterpret_cast<intptr_t>(out.FilterHandle())), "new text", 8), 8);
#endif
            } else {
                out.Write("new ");
                out.Write("text");
            }
            if (c.commit) out.Commit();
        }
        EXPECT_EQ(std::filesystem::exists(path), c.expected != nullptr) << &c - cases;
        if (c.expected) {
            EXPECT_EQ(Get(path), c.expected) << &c - cases;
        }
        EXPECT_EQ(FilesInFolder(), c.expected ? 1u : 0u) << &c - cases;
    }
}

TEST_F(OutputFileTest, NamesTheDestinationInFailures) {
    try {
        OutputFile out(Path("no such folder/out.css"));
        ADD_FAILURE() << "opened";
    } catch (const FileFailure& f) {
        // The failure names the destination as the caller gave it.
        EXPECT_EQ(f.file, Path("no such folder/out.css"));
        EXPECT_NE(f.message.find("cannot open for writing"), std::string::npos) << f.message;
    }
    EXPECT_EQ(OutputName("-"), "<stdout>");
}

#ifndef _WIN32
TEST_F(OutputFileTest, KeepsPermissionsAndLinks) {
    const std::string target = Path("target.css"), link = Path("link.css");
    Put(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // A relative link target is resolved from the link's own folder, so the bare name reaches
    // target.css beside it.
    ASSERT_EQ(symlink("target.css", link.c_str()), 0);
    OutputFile out(link);
    out.Write("new");
    out.Commit();
    // Putting a new file at the link's path would turn the link into a regular file and leave the
    // target old.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Get(target), "new");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits. The checks run while out is
    // still alive, so Commit alone must have finished the work.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(OutputFileTest, WritesADeviceWhereItIs) {
    OutputFile out("/dev/null");
    // A device gives no handle for the filter, yet Write and Commit still have to work on it.
    EXPECT_EQ(out.FilterHandle(), nullptr);
    out.Write("anything");
    out.Commit();
    struct stat info;
    ASSERT_EQ(stat("/dev/null", &info), 0);
    // Still a character device, so it was written to and not replaced by a file.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}
#endif

TEST(PrettyCss, PutsOneDeclarationOnALine) {
    static const struct {
        // A semicolon inside quotes does not end a declaration, so 'A;B' stays on one line. CRLF
        // becomes a plain line feed, a blank line separates rules, and the space before a
        // semicolon is kept.
        const char* css;
        const char* pretty;
    } cases[] = {
        {" h1 {color: #ff0000;font-family: 'A;B';}\r\n p {margin-left: 1pt;}\r\n",
         "h1 {\n  color: #ff0000;\n  font-family: 'A;B';\n}\n\np {\n  margin-left: 1pt;\n}\n"},
        {" .x {text-decoration: underline ;}\r\n", ".x {\n  text-decoration: underline ;\n}\n"},
        // What is no rule as the export writes it stays.
        {"not a rule\r\n", "not a rule\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PrettyCss(c.css), c.pretty) << c.css;
}

}  // namespace
}  // namespace rv12css
