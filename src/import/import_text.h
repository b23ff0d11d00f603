// The CSS text of an import in the ANSI code page, as the import's own copy:
// the host's bytes, or UTF-16 text that began with a byte-order mark
// converted, or UTF-8 text that began with the UTF-8 mark (EF BB BF, dropped)
// converted as UTF-16 text is. The host's memory is read once, so that a host thread writing
// it during the call cannot make the import see two texts.
#pragma once

#include <string>
#include <string_view>

namespace rv12 {

class ImportText {
public:
    ImportText();
    ~ImportText();
    ImportText(const ImportText&) = delete;
    ImportText& operator=(const ImportText&) = delete;

    // Probes the text before reading it and copies it; unreadable, empty or
    // unconvertible text fails with InvalidInput.
    void Normalise(const void* text);
    // Zero-terminated; valid while this object lives.
    const char* Get() const { return text_.c_str(); }
    // The text without its zero byte.
    std::string_view View() const { return text_; }

private:
    void ConvertWide(const unsigned char* text, bool swapped);
    void ConvertUtf8();

    std::string text_;
    std::string wideCopy_;  // the host's UTF-16 bytes after the mark
};

}  // namespace rv12
