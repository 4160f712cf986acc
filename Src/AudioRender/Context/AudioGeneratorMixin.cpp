/*
 * Renders audio ahead of a start point and throws it away, shares or copies parameter values, and
 * queries a generator for the interfaces it has. The free functions take a generator of unknown
 * kind and fall back where an interface is missing, to a plain `Preroll` or to 0 channels.
 */
#include "AudioRender/Context/AudioGeneratorMixin.h"

#include <algorithm>

namespace Cx {

void AudioGeneratorMixin::RenderLeadIn(TickTime inEnd, TickTime inLength, unsigned inNumChannels)
{
    const FrameRate rate = GetFrameRate();
    const std::int32_t length = inLength.ToFrame32(rate);
    // With a largest block of 0 frames the loop below would not advance, and so would not end.
    if (length <= 0 || GetMaxBufferSize() == 0)
        return;

    AudioBuffer discarded;
    discarded.Init(inNumChannels, GetMaxBufferSize());
    TickTime start = inEnd.AddFrames(-length, rate);
    // With 1200 frames and a largest block of 512 it pulls 512, 512 and 176, ending at `inEnd`.
    // Each range is prefetched before it is pulled.
    for (auto framesLeft = static_cast<unsigned>(length); framesLeft > 0;) {
        const unsigned frames = std::min(framesLeft, GetMaxBufferSize());
        const TickTime end = start.AddFrames(frames, rate);
        Prefetch({start, end}, true);
        discarded.SetUseSize(frames);
        GetAudio(start, discarded, false);
        start = end;
        framesLeft -= frames;
    }
}

SharedValue AudioGeneratorMixin::ShareIfLive(const SharedValue& inValue) const
{
    // An empty one goes to `Freeze`, which throws now and not in a pull.
    return inValue && GetIsRealtime() && GetIteration() == 0 ? inValue : Freeze(inValue);
}

SharedValue AudioGeneratorMixin::Freeze(const SharedValue& inValue)
{
    return Brel::MakeObject<Brel::AtomicValue>(inValue->Get());
}

void PrerollUntil(const InterfaceRef<IAudioGenerator>& inGenerator, TickTime inFirstHeard)
{
    if (auto* mixin = Brel::Find<AudioGeneratorMixin>(inGenerator))
        mixin->PrerollUntil(inFirstHeard);
    else
        inGenerator->Preroll();
}

unsigned GetWorkingChannelCount(const InterfaceRef<IAudioGenerator>& inGenerator)
{
    auto* format = Brel::Find<IAudioGeneratorPrivate>(inGenerator);
    if (!format)
        return 0;
    auto* mixin = Brel::Find<AudioGeneratorMixin>(inGenerator);
    return std::max({format->GetNumChannels(), format->GetNumOutputChannels(),
        mixin ? mixin->GetNumHiddenOutputChannels() : 0});
}

unsigned GetWidenedChannelCount(const InterfaceRef<IAudioGenerator>& inGenerator)
{
    const unsigned channels = GetWorkingChannelCount(inGenerator);
    // The first test also keeps `GetFormat` from throwing for a generator that tells no format.
    // With 2 channels reported and 6 working the result is 6; with 2 and 2 it is 0.
    return channels > 0 && channels > GetFormat(inGenerator).GetNumChannels() ? channels : 0;
}

} // namespace Cx
