#pragma once

#include "AudioRender/Parameters/ParameterOwnerMixin.h"

#include <Cantrix/IAudioPanProcessor.h>

#include <algorithm>

namespace Cx {

/// A panner as a track, an item or a send holds it: with all that cannot change looked up once.
/// It may be empty, and then has no channels.
class PannerSlot {
public:
    PannerSlot() = default;

    explicit PannerSlot(const InterfaceRef<IAudioPanProcessor>& inPanner)
        : mPanner(inPanner)
        , mParameters(Brel::Find<ParameterOwnerMixin>(inPanner))
        , mNumInputChannels(inPanner ? inPanner->GetNumInputChannels() : 0)
        , mNumOutputChannels(inPanner ? inPanner->GetNumOutputChannels() : 0)
        , mIsPassThrough(inPanner && inPanner->IsPassThrough())
    {
    }

    const InterfaceRef<IAudioPanProcessor>& Get() const { return mPanner; }
    IAudioPanProcessor* operator->() const { return &*mPanner; }

    /// Null if it has none.
    ParameterOwnerMixin* GetParameters() const { return mParameters; }

    unsigned GetNumInputChannels() const { return mNumInputChannels; }
    unsigned GetNumOutputChannels() const { return mNumOutputChannels; }

    /// The channels of the wider side.
    unsigned GetPanProcessorChannelCount() const { return std::max(mNumInputChannels, mNumOutputChannels); }

    bool IsPassThrough() const { return mIsPassThrough; }

    /// Throws `Brel::NullInterfaceException` if it is empty.
    void Require() const { Brel::Dereference(mPanner.Get()); }

    void UpdateParameterValues(TickTime inTime) const
    {
        if (mParameters)
            mParameters->UpdateParameterValues(inTime);
    }

private:
    InterfaceRef<IAudioPanProcessor> mPanner;
    ParameterOwnerMixin* mParameters = nullptr;
    unsigned mNumInputChannels = 0;
    unsigned mNumOutputChannels = 0;
    bool mIsPassThrough = false;
};

} // namespace Cx
