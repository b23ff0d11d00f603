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
};

}  // namespace rv12
