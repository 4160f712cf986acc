/*
 * Builds a track item that outputs zeros at whatever time or in whichever direction it is pulled,
 * and lets callers recognise such an item later by its concrete type. The factory places the item
 * before handing it out, and a clone takes over those times.
 */
#include "AudioRender/Context/AudioTrackRenderableItemMixin.h"
#include "AudioRender/Context/Creator.h"

#include <Cantrix/IAudioGenerator.h>

namespace Cx {
namespace {

/// Fills a stretch of a clip track that has no clip.
class SilentAudioTrackRenderableItem final
    : public Brel::Implements<SilentAudioTrackRenderableItem, IAudioGenerator,
          AudioTrackRenderableItemMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"9fb849e5-b55c-4047-8475-73b486dae7d8"};

    void Place(TickTime inStart, TickTime inEnd, FrameRate inRate)
    {
        SetTimes(inStart, inEnd, inStart, inRate);
        // Comes after the times are set, for a stretch whose start equals its end would otherwise
        // span no frames.
        MakeFrameCountNonZero();
    }

    void CopyFrom(const SilentAudioTrackRenderableItem& inOther) { CopyTimes(inOther); }

    InterfaceRef<IAudioGenerator> Clone() override { return CreateCopy(*this); }
    // GetAudio neither reads nor changes a member, so pulls may come in any order.
    bool IsStateful() override { return false; }
    void Preroll() override {}
    void Prefetch(const PrefetchRange&, bool) override {}
    void GetAudio(const TickTime&, AudioBuffer& outBuffer, bool) override { outBuffer.Zero(); }
};

} // namespace

InterfaceRef<IAudioTrackRenderableItem> CreateSilentAudioTrackRenderableItem(
    const TickTime& inStart, const TickTime& inEnd, const FrameRate& inFrameRate)
{
    const auto item = Brel::MakeRef<SilentAudioTrackRenderableItem>();
    item->Place(inStart, inEnd, inFrameRate);
    return item;
}

bool IsSilentAudioTrackRenderableItem(const InterfaceRef<IAudioTrackRenderableItem>& inItem)
{
    // Tests the class, not the sound: a clip that holds only zeros gives false.
    return Brel::Find<SilentAudioTrackRenderableItem>(inItem) != nullptr;
}

} // namespace Cx
