// A hint that memory is about to be written, for loops that know the
// addresses of their next steps early: the cache misses of several steps
// then overlap instead of coming one after another.
#pragma once

namespace rv12 {

template <class T>
inline void PrefetchForWrite(const T* at) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(at, 1);
#else
    (void)at;
#endif
}

}  // namespace rv12
