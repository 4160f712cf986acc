#pragma once

#include "Support/Host.h"

namespace Cx::Testing {

/// Has a silent bus bring the panner's parameters to a frame, as only a holder can.
inline Panner Settled(Host& ioHost, const Panner& inPanner, std::int64_t inFrame = 0)
{
    const unsigned channels = inPanner->GetNumInputChannels();
    Pull(ioHost.Bus({}, {.mPanner = inPanner, .mNumChannels = channels}), inFrame, 1,
        {.mNumChannels = inPanner->GetNumOutputChannels()});
    return inPanner;
}

/// Pans into a buffer of NaN.
inline AudioBuffer Panned(const Panner& inPanner, const AudioBuffer& inBuffer)
{
    AudioBuffer output = MakeBuffer(inPanner->GetNumOutputChannels(), inBuffer.GetBufferSize());
    inPanner->ProcessAudioData(inBuffer, output);
    return output;
}

/// What a buffer holds, for as long as it lives.
inline Signal SignalOf(const AudioBuffer& inBuffer)
{
    return [&](unsigned inChannel, std::int64_t inFrame) { return inBuffer[inChannel][inFrame]; };
}

/// For each output, the inputs whose positions it sums; the outputs beyond the list are silent.
using Sums = std::vector<std::vector<unsigned>>;

inline Signal SumsOf(const Sums& inSums)
{
    return [=](unsigned inChannel, std::int64_t inFrame) {
        float sum = 0.0f;
        if (inChannel < inSums.size()) {
            for (const unsigned input : inSums[inChannel])
                sum += Position(input, inFrame);
        }
        return sum;
    };
}

/// The signal with one gain on its even channels and another on its odd ones.
inline Signal Balanced(float inLeft, float inRight, Signal inSignal = Position)
{
    return [=](unsigned inChannel, std::int64_t inFrame) {
        return inSignal(inChannel, inFrame) * (inChannel % 2 == 0 ? inLeft : inRight);
    };
}

} // namespace Cx::Testing
