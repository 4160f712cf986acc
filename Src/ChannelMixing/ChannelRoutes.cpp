/*
 * Flattens a channel matrix into a list of input and output pairs, then follows that list to add
 * the inputs into a buffer that may hold sound already.
 */
#include "ChannelMixing/ChannelRoutes.h"

#include "SampleBuffers/SampleLoops.h"

namespace Cx {

ChannelRoutes::ChannelRoutes(const AudioChannelMatrix& inMatrix, unsigned inNumOutputs)
{
    for (const auto& [input, outputs] : inMatrix) {
        for (const std::uint64_t output : outputs) {
            // Compared in 64 bits, before the cast, so that output 4294967296 cannot turn into
            // channel 0.
            if (output < inNumOutputs)
                mRoutes.push_back({static_cast<unsigned>(input), static_cast<unsigned>(output)});
        }
    }
}

void ChannelRoutes::Mix(const AudioBuffer& inBuffer, AudioBuffer& ioBuffer) const
{
    for (const auto [from, to] : mRoutes) {
        if (from >= inBuffer.GetNumChannels() || to >= ioBuffer.GetNumChannels()
            || inBuffer.IsChannelZero(from))
            continue;
        // A silent channel has nothing to add to, so the first input to reach it is copied.
        if (ioBuffer.IsChannelZero(to))
            ioBuffer.CopyChannel(inBuffer, from, to);
        else
            SampleLoops::Add(inBuffer[from], ioBuffer[to], ioBuffer.GetBufferSize());
    }
}

} // namespace Cx
