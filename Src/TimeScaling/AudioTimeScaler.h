/*
 * Keeps what a time scaler remembers between calls: a geometry, the vocoder made from it, and
 * flags that choose how sizes are answered.
 */
#pragma once

#include <Cantrix/IAudioTimeScaler.h>

#include "TimeScaling/PhaseVocoder.h"
#include "TimeScaling/VocoderGeometry.h"

#include <Brel/Implements.h>

#include <cstdint>
#include <optional>

namespace Cx {

/// The library's time scaler. It agrees the sizes with its caller, and leaves the sound to a `PhaseVocoder`.
class AudioTimeScaler final : public Brel::Implements<AudioTimeScaler, IAudioTimeScaler> {
public:
    void Init(double inRatio, const FrameRate& inFrameRate, unsigned inNumChannels, double inFrequencyScale,
        unsigned inFftSize, unsigned inWindowMode) override;
    void Reset() override;
    unsigned GetOutputBufferSize(unsigned inInputFrames) override;
    unsigned GetInputBufferSize(unsigned inOutputFrames) override;
    unsigned GetMaxInputBufferSize(unsigned inOutputFrames) override;
    unsigned GetNumChannels() override { return mNumChannels; }
    unsigned Process(AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames,
        unsigned inOutputFrames) override;
    double GetMinRatio() override { return 0.1; }
    double GetMaxRatio() override { return 10.0; }
    // Asks for the vocoder, as the geometry survives `Reset`: the ratio is 0 then, and also when
    // it was out of range. Where there is a vocoder there is a geometry.
    double GetRatio() override { return mVocoder ? mGeometry->mRatio : 0.0; }

private:
    std::int64_t EstimateInput(unsigned inOutputFrames) const;
    std::int64_t GetStartLatency() const;
    bool HasRoomFor(const AudioBuffer& inBuffer, unsigned inFrames) const;

    std::optional<VocoderGeometry> mGeometry; ///< outlasts `Reset`, for `GetMaxInputBufferSize`
    std::optional<PhaseVocoder> mVocoder;
    unsigned mNumChannels = 0;
    // Also true for a ratio out of range, where there is no vocoder, so `mOutOfRange` has to be
    // tested before the vocoder is used.
    bool mInited = false;
    bool mStartLatencyPending = true;
    bool mOutOfRange = false;
};

} // namespace Cx
