// Inlining that the compiler's own measure would not choose: for the steps of
// a loop that runs once a byte or a declaration, where the call itself and
// the results passed back through memory cost more than the step.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define RV12_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define RV12_ALWAYS_INLINE inline
#endif
