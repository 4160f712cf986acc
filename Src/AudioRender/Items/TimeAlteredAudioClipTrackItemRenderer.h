#pragma once

#include "AudioRender/Items/AudioClipTrackItemMixin.h"

#include <Cantrix/IAudioTimeScaler.h>

namespace Cx {

/// A clip at another speed, for export. It reads its source as one stream, whatever times it is pulled at:
///
///     source -> effects -> panner -> [sinc resampler] -> [time scaler] -> out
class TimeAlteredAudioClipTrackItemRenderer final
    : public Brel::Implements<TimeAlteredAudioClipTrackItemRenderer, AudioClipTrackItemMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"0f7fa865-5fad-4134-b6bf-6732d1d31ff8"};

    struct Timing {
        double mSpeed = 1.0;
        bool mPlayReversed = false;
        bool mUseTimeScaler = false;
        TickTime mTimeOffset;
        double mTimeScalerSpeed = 1.0;
        TickTime mParameterTimeBase;
        TickTime mClipEnd;
    };

    /// Gives the silent renderer for a speed that is out of range.
    static Result Create(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioClipTrackItemInputs& inInputs, const Timing& inTiming,
        InterfaceRef<IAudioGenerator>* outRenderer);

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioClipTrackItemInputs& inInputs, const Timing& inTiming);

    InterfaceRef<IAudioGenerator> Clone() override { return nullptr; }
    bool IsStateful() override { return true; }
    void Preroll() override { mSource->Preroll(); }
    void Prefetch(const PrefetchRange&, bool) override {}
    void GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) override;

private:
    /// Both return the most frames that their stage asks for.
    unsigned SetUpTimeScaler();
    std::optional<unsigned> SetUpResampler(unsigned inMaxOutputFrames);

    // Each stage fills its buffer from the one before it.
    void ScaleTime(AudioBuffer& outBuffer, bool inReverse);
    void Resample(AudioBuffer& outBuffer, bool inReverse);
    void RenderNextFrames(AudioBuffer& outBuffer, bool inReverse);

    struct StreamPosition {
        TickTime mSource;    ///< from the start offset
        TickTime mParameter; ///< from the parameter time base
    };

    /// `inFrames` of the source on, or back if negative.
    StreamPosition GetPositionAfter(std::int64_t inFrames);
    void ReadStream(TickTime inPosition, AudioBuffer& outSignal);

    Timing mTiming;
    double mRateRatio = 1.0;       ///< the speed over the time scaler's
    FrameRate mParameterFrameRate; ///< how far a frame of the source moves the automation
    TickTime mSourcePosition;      ///< from the start offset
    TickTime mParameterPosition;   ///< from the parameter time base
    TickTime mStartOffset;

    InterfaceRef<IAudioResampler> mResampler;   ///< empty if the time scaler does it all
    InterfaceRef<IAudioTimeScaler> mTimeScaler; ///< empty if the pitch goes with the speed
    AudioBuffer mScalerInput;
    TempBufferSlot mSourceBuffer = nullptr;
    TempBufferSlot mPanBuffer = nullptr;
};

} // namespace Cx
