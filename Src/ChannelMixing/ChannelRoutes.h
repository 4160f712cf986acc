#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/AudioChannelMatrix.h>

#include <vector>

namespace Cx {

/// A matrix in the form in which it is played: a flat list, in the order in which the sums are formed.
class ChannelRoutes {
public:
    ChannelRoutes() = default;

    /// Leaves out the outputs from `inNumOutputs` on.
    ChannelRoutes(const AudioChannelMatrix& inMatrix, unsigned inNumOutputs);

    /// Adds each input to its outputs, over the output's use size. A route to or from a channel that the
    /// buffers lack is skipped.
    void Mix(const AudioBuffer& inBuffer, AudioBuffer& ioBuffer) const;

private:
    struct Route {
        unsigned mFrom;
        unsigned mTo;
    };

    std::vector<Route> mRoutes;
};

} // namespace Cx
