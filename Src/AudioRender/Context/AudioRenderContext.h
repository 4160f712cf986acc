/*
 * Carries what the renderers of one graph share: the host's settings, the prefetcher, the scratch
 * pool, and a constructor that tracks depth and registries while the graph is built. The depth
 * calls are forwarded to that constructor, so they work only until `ReleaseConstructor`; settings,
 * prefetcher and pool stay usable afterwards.
 */
#pragma once

#include "AudioRender/Context/AudioRenderContextConstructor.h"
#include "SampleBuffers/TempBufferPool.h"

#include <Cantrix/IAudioRenderContext.h>

namespace Cx {

class AudioRenderContext final : public Brel::Implements<AudioRenderContext, IAudioRenderContext> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"99807a5e-4c49-4e3a-a544-6fe202469046"};

    struct Settings {
        // Larger blocks are refused by `AcceptsBlock`, and lead-in rendering cuts its pulls to
        // this size; 0 skips the lead-in.
        unsigned mMaxBufferSize = 0;
        bool mIsRealtime = false;
        bool mCreateFlag = false;
        TickTime mStartTime;
        unsigned mParameterBlockSize = 0;
        TickTime mMeterTime;
        kelomediatypes::RenderQuality mRenderQuality{};
    };

    /// Throws `Brel::NullInterfaceException` unless the context is one of the library's.
    static AudioRenderContext& From(const InterfaceRef<IAudioRenderContext>& inContext)
    {
        return Brel::Dereference(Brel::Find<AudioRenderContext>(inContext));
    }

    Result Init(const Settings& inSettings, TickTime inRecordStart, TickTime inRecordEnd,
        Prefetcher* inPrefetcher, const kelocore::utility::ImmutableString& inName, ComponentFlags inFlags);

    // Descents and ascents have to pair up, since renderers take their scratch buffer keys from
    // the depth at their `Init`.
    void DescendIteration() override { mConstructor->DescendIteration(); }
    void AscendIteration() override { mConstructor->AscendIteration(); }
    void DescendLevel() override { mConstructor->DescendLevel(); }
    void AscendLevel() override { mConstructor->AscendLevel(); }
    // The registries hold generators, and generators hold this context, so dropping the
    // constructor also breaks that cycle of references.
    void ReleaseConstructor() override { mConstructor = nullptr; }
    bool GetIsRealtime() override { return mSettings.mIsRealtime; }
    // Reads the iteration first, so even a context that is not realtime needs its constructor
    // here.
    bool IsNestedOrNotRealtime() override { return GetIteration() != 0 || !GetIsRealtime(); }
    bool GetCreateFlag() override { return mSettings.mCreateFlag; }
    TickTime GetRecordStart() override { return mRecordStart; }
    TickTime GetRecordEnd() override { return mRecordEnd; }
    kelocore::utility::ImmutableString GetName() override;
    bool GetStateFlag() override { return mStateFlag; }
    void SetStateFlag(bool inFlag) override { mStateFlag = inFlag; }
    kelomediatypes::RenderQuality GetRenderQuality() override { return mSettings.mRenderQuality; }
    unsigned GetMaxBufferSize() override { return mSettings.mMaxBufferSize; }
    int GetIteration() override { return mConstructor->GetIteration(); }

    Prefetcher& GetPrefetcher() const { return *mPrefetcher; }
    TickTime GetStartTime() const { return mSettings.mStartTime; }
    unsigned GetParameterBlockSize() const { return mSettings.mParameterBlockSize; }
    TickTime GetMeterTime() const { return mSettings.mMeterTime; }

    /// Throws `Brel::NullInterfaceException` once the building is over.
    AudioRenderContextConstructor& GetConstructor() const { return *mConstructor; }
    TempBufferPool& GetPool() const { return *mPool; }

private:
    Settings mSettings;
    TickTime mRecordStart;
    TickTime mRecordEnd;
    bool mStateFlag = false;
    Prefetcher mIdlePrefetcher; ///< stands in if the host gives none
    // Not owned: the host's prefetcher has to outlive its use through this context.
    Prefetcher* mPrefetcher = &mIdlePrefetcher;
    InterfaceRef<AudioRenderContextConstructor> mConstructor = Brel::MakeRef<AudioRenderContextConstructor>();
    // Held apart from the constructor, so that slots found while building do not lose their pool
    // when the constructor is released.
    InterfaceRef<TempBufferPool> mPool = Brel::MakeRef<TempBufferPool>();
};

} // namespace Cx
