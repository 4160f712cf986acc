/*
 * Fills each output channel with a copy of one input channel, or with silence. `Init` settles the
 * table of sources once, from the matrix or else index by index, and `Pan` only reads it.
 */
#include "AudioRender/Panner/AudioPannerDefaultMultiChannel.h"

namespace Cx {

namespace {

/// No buffer has this channel, so a copy of it is silence.
constexpr unsigned kNoSource = std::numeric_limits<unsigned>::max();

} // namespace

Result AudioPannerDefaultMultiChannel::Init(const InterfaceRef<IAudioRenderContext>& inContext,
    FrameRate inRate, const AudioChannelMatrix& inMatrix, bool inLiveFlag, const AudioParameterList& inParams,
    const AudioChannelLayout& inInputLayout, const AudioChannelLayout& inOutputLayout)
{
    // Only indices that both layouts have are shared: 6 inputs and 2 outputs share 2.
    ChooseSources(inMatrix, std::min(inInputLayout.size(), inOutputLayout.size()));
    return InitPanner(inContext, inRate, inInputLayout, inOutputLayout, inLiveFlag, inParams);
}

void AudioPannerDefaultMultiChannel::ChooseSources(
    const AudioChannelMatrix& inMatrix, std::size_t inNumShared)
{
    const auto assign = [&](std::uint64_t inFrom, std::uint64_t inTo) {
        // A target past the end of the table is dropped.
        if (const auto to = static_cast<unsigned>(inTo); to < mSources.size())
            mSources[to] = static_cast<unsigned>(inFrom);
    };

    // An output that gets no source below keeps this value and stays silent.
    mSources.fill(kNoSource);
    // The matrix counts only if it has one entry for each shared channel. With 6 inputs and 2
    // outputs, a matrix of 2 entries is followed, while one of 6 is ignored and channels 0 and 1
    // go to outputs 0 and 1.
    if (inMatrix.size() == inNumShared) {
        for (const auto& [input, outputs] : inMatrix) {
            // An input goes to the first of its outputs only. If two inputs name the same output,
            // the later entry wins.
            if (!outputs.empty())
                assign(input, *outputs.begin());
        }
    } else {
        for (std::size_t channel = 0; channel < inNumShared; ++channel)
            assign(channel, channel);
    }
}

void AudioPannerDefaultMultiChannel::Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    // The table has `kMaxAudioBufferChannels` entries, so a wider buffer must not lead the loop
    // past its end.
    const unsigned count = std::min(outBuffer.GetNumChannels(), kMaxAudioBufferChannels);
    for (unsigned channel = 0; channel < count; ++channel)
        outBuffer.CopyChannel(inBuffer, mSources[channel], channel);
    outBuffer.NoLongerZero();
}

} // namespace Cx
