#pragma once

#include <Cantrix/Types.h>

#include <vector>

namespace Cx {

/// The place of a generator on a clip track. Realtime items, transitions, source and stream renderers answer
/// it. From the start to the end, the track plays the generator at the track's time less the origin.
class IAudioTrackRenderableItem : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"7d90267d-5f54-443e-91bc-2b8aa04df5a0"};

    /// All three are times of the track, and are moved to the nearest frame.
    virtual void SetTimes(const TickTime& inStart, const TickTime& inEnd, const TickTime& inOrigin,
        const FrameRate& inFrameRate)
        = 0;

    virtual TickTime GetStart() = 0;
    virtual TickTime GetEnd() = 0;
    virtual TickTime GetOrigin() = 0;

    /// 0xFFFFFFFF if the length is negative or does not fit.
    virtual unsigned GetFrameCount() = 0;
};

/// In the order of time.
using AudioTrackItemList = std::vector<InterfaceRef<IAudioTrackRenderableItem>>;

/// A filler for a stretch of track without a clip. Its frame count is at least 1.
CANTRIX_API InterfaceRef<IAudioTrackRenderableItem> CreateSilentAudioTrackRenderableItem(
    const TickTime& inStart, const TickTime& inEnd, const FrameRate& inFrameRate);

CANTRIX_API bool IsSilentAudioTrackRenderableItem(const InterfaceRef<IAudioTrackRenderableItem>& inItem);

} // namespace Cx
