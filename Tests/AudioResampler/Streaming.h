#pragma once

#include "Support/Signals.h"

#include <Cantrix/AudioResamplerFactory.h>
#include <Cantrix/AudioSubBuffer.h>

#include <algorithm>

namespace Cx::Testing {

/// The rate that has this ratio to `kOneHertz`.
constexpr FrameRate Hertz(double inHertz)
{
    return FrameRate::FromFramesPerSecond(inHertz);
}

inline constexpr FrameRate kOneHertz = Hertz(1);

/// One kind of resampler that a host can have.
struct ResamplerKind {
    const char* mName;
    kelomediatypes::RenderQuality mQuality;
    bool mHighQuality = false;

    InterfaceRef<IAudioResampler> Make(
        FrameRate inInput, FrameRate inOutput, unsigned inNumChannels = 1) const
    {
        auto resampler = AudioResamplerFactory::CreateAudioResampler(mQuality);
        resampler->Init(inInput, inOutput, inNumChannels, mHighQuality);
        return resampler;
    }

    InterfaceRef<IAudioResampler> Make(double inRatio, unsigned inNumChannels = 1) const
    {
        return Make(Hertz(inRatio), kOneHertz, inNumChannels);
    }
};

inline constexpr ResamplerKind kLinear{"linear", kelomediatypes::kRenderQuality_Linear};
inline constexpr ResamplerKind kCubic{"cubic", kelomediatypes::kRenderQuality_CubicHigh};
inline constexpr ResamplerKind kSinc{"sinc", kelomediatypes::kRenderQuality_SincLow};
inline constexpr ResamplerKind kLongSinc{"high-quality sinc", kelomediatypes::kRenderQuality_SincHigh, true};

/// Block sizes, which are used in turn.
using Cuts = std::vector<unsigned>;

inline const Cuts kRaggedCuts{1, 0, 1, 1, 2, 3, 0, 118, 5, 1, 512, 7, 1, 1, 1024, 4};

/// `inFrames` of a signal resampled as a host does it, into views of one buffer. NaN follows each block's
/// input and fills the output beforehand, so that reading too far or writing too little shows.
template <class Resampler>
AudioBuffer Resample(const InterfaceRef<Resampler>& inResampler, const Signal& inSignal,
    unsigned inNumChannels, unsigned inFrames, const Cuts& inCuts = {512})
{
    constexpr unsigned kGuardFrames = 8;

    AudioBuffer result = MakeBuffer(inNumChannels, inFrames);
    std::int64_t position = 0;
    for (unsigned done = 0, call = 0; done < inFrames; ++call) {
        const unsigned frames = std::min(inCuts[call % inCuts.size()], inFrames - done);
        const unsigned needed = inResampler->GetInputBufferSize(frames);
        const AudioBuffer input
            = MakeBuffer(inNumChannels, needed + kGuardFrames, [&](unsigned inChannel, std::int64_t inFrame) {
                  return inFrame < needed ? inSignal(inChannel, position + inFrame) : kPoison;
              });
        AudioSubBuffer output(inNumChannels, result, done);
        inResampler->Process(input, output, needed, frames);
        position += needed;
        done += frames;
    }
    return result;
}

/// The signal with silence before frame 0, as a resampler hears it.
inline Signal FromZero(const Signal& inSignal)
{
    return [=](unsigned inChannel, std::int64_t inFrame) {
        return inFrame < 0 ? 0.0f : inSignal(inChannel, inFrame);
    };
}

inline Signal SignalOf(const AudioBuffer& inBuffer)
{
    return [&](unsigned inChannel, std::int64_t inFrame) { return inBuffer[inChannel][inFrame]; };
}

} // namespace Cx::Testing
