#pragma once

#include "AudioRender/Context/AudioGeneratorMixin.h"
#include "AudioRender/Context/AudioTrackRenderableItemMixin.h"

#include <Cantrix/IOffsetablePreview.h>

namespace Cx {

/// What the source and the stream renderer share: the offset, the silence before time zero, picking a
/// channel, reversing, and being shared by key. A leaf may also stand on a clip track.
class AudioLeafMixin
    : public Brel::Extends<AudioGeneratorMixin, IOffsetablePreview, AudioTrackRenderableItemMixin> {
public:
    /// The `Leaf` that is registered under the key, or else a new one.
    template <class Leaf, class... Arguments>
    static Result Create(InterfaceRef<IAudioGenerator>* outRenderer, const ObjectKey& inKey,
        const InterfaceRef<IAudioRenderContext>& inContext, const Arguments&... inArguments)
    {
        if (!inKey)
            return CreateAndInit<Leaf>(outRenderer, inContext, inArguments...);

        auto& registry = AudioRenderContext::From(inContext).GetConstructor().GetSourceRenderers();
        InterfaceRef<Leaf> leaf(registry.Find(inKey));
        if (!leaf) {
            if (const Result result = CreateAndInit<Leaf>(&leaf, inContext, inArguments...); Failed(result))
                return result;
            leaf->mRegistered = true;
            registry.Register(inKey, leaf);
        }
        return HandOut(leaf, outRenderer);
    }

    bool IsStateful() final { return false; }
    void Preroll() final {}
    void Prefetch(const PrefetchRange& inRange, bool inSynchronous) final;
    void GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) final;
    void AddOffset(const TickTime& inDelta) final { mOffset += inDelta; }

protected:
    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, int inChannelIndex,
        bool inHasSource);
    void CopyFrom(const AudioLeafMixin& inOther);

    template <class Leaf>
    InterfaceRef<IAudioGenerator> CloneUnlessShared(Leaf& inSelf) const
    {
        return mRegistered ? inSelf.GetSelfRef() : CreateCopy(inSelf);
    }

    bool PicksChannel() const { return mChannelIndex != -1; }

    /// The scratch buffer for all the source's channels, from which one is picked.
    virtual TempBufferSlot GetPickBuffer() = 0;

    /// Times are the source's own, and not before zero.
    virtual void ReadSource(TickTime inStart, AudioBuffer& outBuffer) = 0;
    virtual void PrefetchSource(TickTime inStart, unsigned inFrames, bool inSynchronous) = 0;

private:
    void ReadFromTimeZero(TickTime inStart, unsigned inFramesHeard, AudioBuffer& outBuffer);

    int mChannelIndex = -1;
    TickTime mOffset;
    bool mHasSource = false;
    bool mRegistered = false;
};

} // namespace Cx
