// The CSS text of an import in the ANSI code page: the host's own bytes, or
// a converted copy of UTF-16 text that began with a byte-order mark, or of
// UTF-8 text that began with the UTF-8 mark (EF BB BF, dropped).
#pragma once

#include <string>

namespace rv12 {

class ImportText {
public:
    // Probes the text before reading it; unreadable, empty or unconvertible
    // text fails with InvalidInput.
    void Normalise(const void* text);
    // Zero-terminated; valid while this object lives.
    const char* Get() const { return text_; }

private:
    void ConvertWide(const unsigned char* text, bool swapped);
    void ConvertUtf8(const char* afterMark);

    const char* text_ = nullptr;
    std::string ansiCopy_;
};

}  // namespace rv12
