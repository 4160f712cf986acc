#pragma once

#include "AudioRender/Context/AudioRenderContextClient.h"
#include "ChannelMixing/ChannelRoutes.h"

#include <Cantrix/IAudioProcessor.h>

namespace Cx {

/// Routes the channels of a block anew, in place. The sums are formed in scratch memory and copied back.
class AudioChannelMatrixRenderer final
    : public Brel::Implements<AudioChannelMatrixRenderer, IAudioProcessor, AudioRenderContextClient> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"2557ee1c-5a23-466f-92ff-e4349711fcd9"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioChannelMatrix& inMatrix);
    void CopyFrom(const AudioChannelMatrixRenderer& inOther);

    InterfaceRef<IAudioProcessor> Clone(const FrameRate&, unsigned, unsigned) override
    {
        return CreateCopy(*this);
    }
    bool IsStateful() override { return false; }
    void ProcessAudioData(AudioBuffer& ioBuffer) override;

private:
    ChannelRoutes mRoutes;
    TempBufferSlot mScratch = nullptr;
};

} // namespace Cx
