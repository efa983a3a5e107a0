#pragma once
// Lanes of conditions tested side by side: the row engine's and the single
// rows' row tests. The compiler maps these types onto the machine's vector
// registers (or plain code where there are none).
#include <cstdint>
#include <cstring>

namespace sitrel::lanes {

using V8s = int16_t __attribute__((vector_size(16)));
using V4i = int32_t __attribute__((vector_size(16)));
using V2d = double __attribute__((vector_size(16)));
using V2l = int64_t __attribute__((vector_size(16)));

template <typename V, typename T>
inline V load(const T* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename V, typename T>
inline void store(T* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

template <typename V>
inline bool anySet(V v)
{
    uint64_t w[2];
    std::memcpy(w, &v, sizeof w);
    return (w[0] | w[1]) != 0;
}

// A comparison's result as a plain mask of all-ones and zero lanes. Left to
// itself the compiler may keep it as a truth value and, where the machine has
// no matching select, turn each use into scalar code lane by lane.
template <typename V>
inline V mask(V v)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm("" : "+x"(v));
#endif
    return v;
}

}  // namespace sitrel::lanes
