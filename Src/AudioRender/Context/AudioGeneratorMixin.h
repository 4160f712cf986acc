#pragma once

#include "AudioRender/Context/AudioRenderContextClient.h"

#include <Brel/AtomicValue.h>
#include <Brel/ObjectPtr.h>
#include <Cantrix/IAudioGeneratorPrivate.h>

namespace Cx {

using SharedValue = Brel::ObjectPtr<Brel::AtomicValue>;

/// The base of every generator that has a render context.
class AudioGeneratorMixin
    : public Brel::Extends<IAudioGenerator, IAudioGeneratorPrivate, AudioRenderContextClient> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"41d7e9b6-2f85-4c0a-93b8-7ea5c6102d9f"};

    /// The channels written by a panner below, if the generator passes its buffer down and reports only the
    /// format before that panner.
    virtual unsigned GetNumHiddenOutputChannels() { return 0; }

    unsigned GetNumOutputChannels() override { return GetNumChannels(); }
    FrameRate GetFrameRate() final { return AudioRenderContextClient::GetFrameRate(); }

    /// `Preroll` for a generator that is first heard at `inFirstHeard`, in its own time. Only what fills the
    /// latency of effects needs to know when that is.
    virtual void PrerollUntil(TickTime /*inFirstHeard*/) { Preroll(); }

protected:
    /// Passes the host's pending ranges to this generator's own `Prefetch`.
    void ReplayPendingPrefetches()
    {
        if (const Prefetcher& prefetcher = GetPrefetcher(); prefetcher.mPending) {
            for (const PrefetchRange& range : prefetcher.mRanges)
                Prefetch(range, false);
        }
    }

    /// Replays the pending ranges and hides them until the end of the scope, so that the generators below,
    /// which have just been told, do not replay them again.
    class PrefetchScope {
    public:
        explicit PrefetchScope(AudioGeneratorMixin& ioGenerator)
            : mPending(ioGenerator.GetPrefetcher().mPending)
            , mWasPending(mPending)
        {
            if (mWasPending) {
                ioGenerator.ReplayPendingPrefetches();
                mPending = false;
            }
        }
        PrefetchScope(const PrefetchScope&) = delete;
        PrefetchScope& operator=(const PrefetchScope&) = delete;
        ~PrefetchScope()
        {
            if (mWasPending)
                mPending = true;
        }

    private:
        bool& mPending;
        const bool mWasPending;
    };

    /// Prefetches, renders and discards the `inLength` before `inEnd`.
    void RenderLeadIn(TickTime inEnd, TickTime inLength, unsigned inNumChannels);

    /// The host's own value where its objects are live, and a copy of it as it is now elsewhere.
    SharedValue ShareIfLive(const SharedValue& inValue) const;
    static SharedValue Freeze(const SharedValue& inValue);

    /// The clone of a generator that several parents may hold: one for each clone pass.
    template <class Self>
    static InterfaceRef<IAudioGenerator> CloneOncePerPass(Self& inSelf)
    {
        const ObjectKey original(&inSelf);
        if (InterfaceRef<IAudioGenerator> known{inSelf.GetConstructor().GetClones().Find(original)})
            return known;
        const auto clone = CreateCopy(inSelf);
        inSelf.GetConstructor().GetClones().Register(original, clone);
        return clone;
    }
};

/// Throws `Brel::NullInterfaceException` if the generator is empty or does not tell its format.
inline IAudioGeneratorPrivate& GetFormat(const InterfaceRef<IAudioGenerator>& inGenerator)
{
    return Brel::Dereference(Brel::Find<IAudioGeneratorPrivate>(inGenerator));
}

/// Prerolls a generator that is first heard at `inFirstHeard`, in its own time.
void PrerollUntil(const InterfaceRef<IAudioGenerator>& inGenerator, TickTime inFirstHeard);

/// The channels that a parent has ready for a generator, on either side of its panner; 0 if it does not tell.
unsigned GetWorkingChannelCount(const InterfaceRef<IAudioGenerator>& inGenerator);

/// The channels that a generator writes if a panner in it or below it adds some; otherwise 0.
unsigned GetWidenedChannelCount(const InterfaceRef<IAudioGenerator>& inGenerator);

} // namespace Cx
