#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Prefetcher.h>
#include <Cantrix/Types.h>

#include <vector>

namespace Cx {

/// Anything that produces audio, from a single source to a whole sequence.
///
/// A graph, like its render context, is used by one thread at a time. `GetAudio` is real-time safe if the
/// host's own objects are; `Clone` and `Preroll` allocate.
class IAudioGenerator : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"9c4f4189-382f-40c8-a780-d3e4d05641fb"};

    /// A copy with a signal history of its own, made while the graph is being built. What is shared by key
    /// answers with itself, and a time-altered item with an empty reference. A track or a realtime item gives
    /// the same copy again until `CreateAudioTrackGroupRendererViaCloning`, the usual caller, has made one.
    virtual InterfaceRef<IAudioGenerator> Clone() = 0;

    /// Whether it, or anything below it, carries signal history from one pull to the next: a compensating
    /// delay that is not 0 counts, and the grid of automation intervals does not.
    virtual bool IsStateful() = 0;

    /// Renders and discards whatever lead-in is needed. Call it once, before the first pull.
    virtual void Preroll() = 0;

    /// Announces that the span will be pulled soon. If synchronous, streams have read it when the call
    /// returns.
    virtual void Prefetch(const PrefetchRange& inRange, bool inSynchronous) = 0;

    /// Renders the span from `inStart` on that is as long as the buffer's use size, which is at most the
    /// context's largest block. It writes every frame and leaves the silence flags right. In reverse the span
    /// is the same, and its last frame comes first.
    virtual void GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) = 0;
};

using AudioGeneratorList = std::vector<InterfaceRef<IAudioGenerator>>;

} // namespace Cx
