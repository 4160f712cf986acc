#pragma once

#include <Brel/Implements.h>
#include <Cantrix/IAudioGenerator.h>
#include <Cantrix/IAudioGeneratorPrivate.h>
#include <Cantrix/ICachedAudioGenerator.h>
#include <kelocore/RecursiveMutex.h>

#include <atomic>

namespace Cx {

/// The one object of the process that stands in for any generator that will never be heard. It lives in
/// static storage; all that its last reference takes along is its layout.
class SilentRenderer final
    : public Brel::Implements<SilentRenderer, IAudioGenerator, IAudioGeneratorPrivate,
          ICachedAudioGenerator> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"f5c013f8-7c2a-4e08-8b5a-1b32f111af32"};

    /// Sets the layout for every holder. Rendering does not depend on it.
    static Result Create(const AudioChannelLayout& inLayout, InterfaceRef<IAudioGenerator>* outRenderer);

    void AddRef() override { ++sUseCount; }
    void Release() override;

    InterfaceRef<IAudioGenerator> Clone() override { return GetSelfRef(); }
    bool IsStateful() override { return false; }
    void Preroll() override {}
    void Prefetch(const PrefetchRange&, bool) override {}
    void GetAudio(const TickTime&, AudioBuffer& outBuffer, bool) override { outBuffer.Zero(); }

    unsigned GetNumChannels() override;
    unsigned GetNumOutputChannels() override { return GetNumChannels(); }
    AudioChannelLayout GetChannelLayout() override;
    FrameRate GetFrameRate() override { return kelomediatypes::kFrameRate_Audio48000; }

    void RenderToCache(unsigned, const TickTime&, bool) override {}
    void AddCachedAudio(AudioBuffer&) override {}

private:
    static inline std::atomic<std::int32_t> sUseCount = 0;

    kelocore::threads::RecursiveMutex mMutex; ///< guards the layout; rendering never takes it
    AudioChannelLayout mLayout;
};

} // namespace Cx
