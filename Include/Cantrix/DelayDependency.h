#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace Cx {

/// One compensating delay. The host works the latencies out; the engine only applies them.
struct DelayDependency {
    std::uint32_t mFirstHostValue = 0;  ///< not read
    std::uint32_t mSecondHostValue = 0; ///< not read
    std::uint32_t mDelay = 0;           ///< in frames
};

/// The delays of one track: one for each of its sends, in their order, and a last one for its output.
using TrackDelays = std::vector<DelayDependency>;

/// One list for each track of a group.
using TrackGroupDelays = std::deque<TrackDelays>;

} // namespace Cx
