#pragma once
// Forced inlining, for code written as separate steps that must compile as
// one loop: the row engine's enumeration keeps its state in registers only
// when every step is inlined into the loop over the group rows, and the
// compiler's own estimate of size would leave some of them as calls.

#if defined(__GNUC__)  // GCC and clang
#define SITREL_FORCE_INLINE __attribute__((always_inline)) inline
#else
#define SITREL_FORCE_INLINE inline
#endif
