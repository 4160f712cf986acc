#pragma once

#include "SampleBuffers/StackAudioBuffer.h"

#include <kelocore/ImmutableString.h>
#include <kelocore/SmallBlockAllocator.h>

namespace Cx {

/// Renderers with equal keys share a buffer. The iteration and the level keep the depths of a graph apart.
struct TempBufferKey {
    unsigned mNumChannels = 0;
    unsigned mLevel = 0;
    unsigned mIteration = 0;
    kelocore::utility::ImmutableString mName; ///< null for a view

    auto operator<=>(const TempBufferKey&) const = default;
};

/// The scratch buffers of one render context. Renderers reserve while the graph is built and lease while it
/// renders, so scratch memory grows with the depth of a graph and not with its size.
class TempBufferPool final : public Brel::Implements<TempBufferPool, Brel::BrelUnknown> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"198a000f-2f29-41e1-9c92-9ea6f092f905"};

    /// Makes sure of at least `inFrames` under the key. A buffer that is too small is replaced.
    void ReserveBuffer(const TempBufferKey& inKey, unsigned inFrames);
    void ReserveSubBuffer(const TempBufferKey& inKey);

    /// The pool's own entry for the key, or an empty reference. The entry stays where it is for the life of
    /// the pool and follows a replacement, so a renderer looks it up once and keeps its address.
    const InterfaceRef<StackAudioBuffer>& FindBuffer(const TempBufferKey& inKey) const;
    const InterfaceRef<StackAudioSubBuffer>& FindSubBuffer(const TempBufferKey& inKey) const;

private:
    template <class Holder>
    using Entries = kelocore::utility::SmallBlockAllocator::map<TempBufferKey, InterfaceRef<Holder>>;

    Entries<StackAudioBuffer> mBuffers;
    Entries<StackAudioSubBuffer> mSubBuffers;

    /// What was replaced during a pull, because the host went on building from inside one.
    std::vector<InterfaceRef<StackAudioBuffer>> mReplacedInUse;
};

/// What a renderer keeps of a reservation: the address of the pool's entry.
using TempBufferSlot = const InterfaceRef<StackAudioBuffer>*;
using TempSubBufferSlot = const InterfaceRef<StackAudioSubBuffer>*;

} // namespace Cx
