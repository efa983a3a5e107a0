#pragma once
// The stop poll of the long builders, without Qt: the engine calls it at its
// stated intervals; true means the user asked to stop.
#include <functional>

namespace sitrel::platform {

using PollFn = std::function<bool()>;

// A poll that never stops (for callers that do not offer a stop).
inline bool neverStop() { return false; }

}  // namespace sitrel::platform
