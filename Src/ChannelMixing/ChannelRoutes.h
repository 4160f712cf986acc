#pragma once

#include "SampleBuffers/TempBufferPool.h"

#include <Cantrix/AudioChannelMatrix.h>
#include <kelocore/Contract.h>

#include <vector>

namespace Cx {

/// A matrix in the form in which it is played: a flat list, in the order in which the sums are formed.
class ChannelRoutes {
public:
    ChannelRoutes() = default;

    /// Leaves out the outputs from `inNumOutputs` on.
    ChannelRoutes(const AudioChannelMatrix& inMatrix, unsigned inNumOutputs);

    /// Adds each input to its outputs, over the output's use size. A route to or from a channel that the
    /// buffers lack is skipped. The input is read from `inOffset` on.
    void Mix(const AudioBuffer& inBuffer, AudioBuffer& ioBuffer, unsigned inOffset = 0) const;

    /// Forms the sums in scratch memory, and has `inDeliver(sums, piece)` write them to the output, which may
    /// be the input. That can take several pieces: an item that is played fast processes more frames at a
    /// time than the context's largest block.
    template <class Deliver>
    void MixThrough(TempBufferSlot inScratch, const AudioBuffer& inBuffer, AudioBuffer& outBuffer,
        Deliver inDeliver) const
    {
        for (unsigned done = 0; done < outBuffer.GetBufferSize();) {
            const StackAudioBufferLease lease(*inScratch, outBuffer.GetBufferSize() - done);
            AudioBuffer& sums = lease.GetBuffer();
            if (!KELO_EXPECTS(sums.GetBufferSize() > 0))
                return outBuffer.Zero();
            Mix(inBuffer, sums, done);

            AudioSubBuffer piece(outBuffer.GetNumChannels(), outBuffer, done);
            piece.SetUseSize(sums.GetBufferSize());
            inDeliver(sums, piece);
            done += sums.GetBufferSize();
        }
    }

private:
    struct Route {
        unsigned mFrom;
        unsigned mTo;
    };

    std::vector<Route> mRoutes;
};

} // namespace Cx
