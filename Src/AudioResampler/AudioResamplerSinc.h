#pragma once

#include "AudioResampler/SincFilter.h"

#include <Brel/Implements.h>
#include <Cantrix/IAudioResampler.h>

#include <optional>

namespace Cx {

/// Band-limited resampling. It asks for input in whole half blocks of its filter, filters all that it is
/// given, and holds the outputs that the caller has no room for until the next call.
class AudioResamplerSinc final : public Brel::Implements<AudioResamplerSinc, IAudioResampler> {
public:
    void Init(const FrameRate& inInputRate, const FrameRate& inOutputRate, unsigned inNumChannels,
        bool inHighQuality) override;
    void Reset() override;

    bool CanChangeRates() const override { return false; }
    void SetRates(const FrameRate&, const FrameRate&) override {}
    FrameRate GetInputRate() const override { return mInputRate; }
    FrameRate GetOutputRate() const override { return mOutputRate; }

    unsigned GetOutputBufferSize(unsigned inInputFrames) const override;
    unsigned GetInputBufferSize(unsigned inOutputFrames) override;
    void Process(const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames,
        unsigned inOutputFrames) override;

private:
    double GetRatio() const { return Resampling::GetRatio(mInputRate, mOutputRate); }
    unsigned GetHeldFrames() const { return mOverflowEnd - mOverflowStart; }

    std::int64_t FitRequest(std::int64_t inInputFrames, unsigned inOutputFrames) const;
    unsigned MoveFromOverflow(const Resampling::Block& inBlock);
    unsigned FilterInput(const Resampling::Block& inBlock, unsigned inStart);

    FrameRate mInputRate;
    FrameRate mOutputRate;
    unsigned mNumChannels = 0;
    std::optional<SincFilter> mFilter; ///< none if the ratio is out of range
    AudioBuffer mOverflow;
    unsigned mOverflowStart = 0;
    unsigned mOverflowEnd = 0;
    bool mInited = false;
    bool mIsFirstRequest = true;
};

} // namespace Cx
