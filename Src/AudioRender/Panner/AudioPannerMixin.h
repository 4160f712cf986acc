#pragma once

#include "ChannelMixing/ChannelLayouts.h"

#include <Brel/Implements.h>
#include <Cantrix/IAudioPanProcessor.h>
#include <kelocore/Contract.h>

namespace Cx {

/// The base of every panner: it describes the two sides.
class AudioPannerMixin : public Brel::Extends<IAudioPanProcessor> {
public:
    bool IsStateful() override { return false; }
    Vq::AudioChannelType GetInputChannelType() final { return mInput.mType; }
    Vq::AudioChannelType GetOutputChannelType() final { return mOutput.mType; }
    AudioChannelLayout GetInputChannelLayout() final { return mInput.mLayout; }
    AudioChannelLayout GetOutputChannelLayout() final { return mOutput.mLayout; }
    unsigned GetNumInputChannels() final { return CountChannels(mInput.mLayout); }
    unsigned GetNumOutputChannels() final { return CountChannels(mOutput.mLayout); }
    bool IsPassThrough() override { return false; }

protected:
    struct Side {
        Side() = default;

        Side(Vq::AudioChannelType inType, const AudioChannelLayout& inLayout)
            : mType(inType == Vq::kAudioChannelType_Invalid ? Vq::kAudioChannelType_Unknown : inType)
            , mLayout(inLayout)
        {
        }

        // Either one is enough to name a side.
        Side(Vq::AudioChannelType inType)
            : Side(inType, GetStandardChannelLayout(inType))
        {
        }
        Side(const AudioChannelLayout& inLayout)
            : Side(ChannelTypeFromLayout(inLayout), inLayout)
        {
        }

        Vq::AudioChannelType mType = Vq::kAudioChannelType_Unknown;
        AudioChannelLayout mLayout;
    };

    void SetSides(const Side& inInput, const Side& inOutput)
    {
        mInput = inInput;
        mOutput = inOutput;
    }

    /// The check of a panner that works over the input's use size.
    static bool HaveSameLength(const AudioBuffer& inBuffer, const AudioBuffer& inOutput)
    {
        return KELO_EXPECTS(inBuffer.GetBufferSize() == inOutput.GetBufferSize());
    }

    /// The check of a panner that works over the output's.
    static bool FillsOutput(const AudioBuffer& inBuffer, const AudioBuffer& inOutput)
    {
        return KELO_EXPECTS(inBuffer.GetBufferSize() >= inOutput.GetBufferSize());
    }

    Side mInput;
    Side mOutput;
};

} // namespace Cx
