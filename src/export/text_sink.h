// Where the style sheet writer puts its text. The filter's OutputSink buffers
// it for a file or a memory block; tests may collect it in a string.
#pragma once

#include <cstddef>

namespace rv12 {

class TextSink {
public:
    virtual ~TextSink() = default;
    // Any length; an implementation flushes early or grows rather than overflow.
    virtual void Append(const char* data, size_t size) = 0;
    // Called after each whole rule: flushes when 6000 bytes or more have gathered.
    virtual void RuleEnded() = 0;

    // Room for size bytes right after the text, so that a writer can put its
    // text there instead of copying it in; null where the sink has none.
    // Commit then takes the first bytes of it as Append would take them.
    virtual char* Room(size_t /*size*/) { return nullptr; }
    virtual void Commit(size_t /*size*/) {}
};

}  // namespace rv12
