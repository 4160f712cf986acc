/*
 * Finds or builds the renderer for a key, then passes requests on in the content's own time.
 * Create asks the context's registry first and runs Init only on a new object. Prefetch and
 * GetAudio go through the same stored time map.
 */
#include "AudioRender/Sources/AudioMediaContentRenderer.h"

namespace Cx {

Result AudioMediaContentRenderer::Create(const InterfaceRef<IAudioRenderContext>& inContext,
    const ContentRendererKey& inKey, const InterfaceRef<IAudioGenerator>& inContent,
    const ContentTimeMap& inTimeMap, InterfaceRef<IAudioGenerator>* outRenderer)
{
    const auto getRegistry = [&]() -> auto&
    {
        return AudioRenderContext::From(inContext).GetConstructor().GetContentRenderers();
    };

    // A hit leaves inContent and inTimeMap unused, so equal keys must mean equal content and
    // mapping.
    InterfaceRef<IAudioGenerator> renderer = inKey.mKey ? getRegistry().Find(inKey) : nullptr;
    if (!renderer) {
        const Result result = CreateAndInit<AudioMediaContentRenderer>(
            &renderer, inContext, inKey.mRate, inContent, inTimeMap);
        if (Failed(result))
            return result;
        getRegistry().Register(inKey, renderer);
    }
    return HandOut(renderer, outRenderer);
}

Result AudioMediaContentRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const InterfaceRef<IAudioGenerator>& inContent, const ContentTimeMap& inTimeMap)
{
    const Result result = AudioRenderContextClient::Init(inContext, inRate);
    mGenerator = inContent;
    mTimeMap = inTimeMap;
    // GetNumChannels asks mGenerator, so the width can be tested only once that is set.
    return RefuseIfTooWide(mTimeMap.IsUsable() ? result : kResult_Unsupported, GetNumChannels());
}

void AudioMediaContentRenderer::Prefetch(const PrefetchRange& inRange, bool inSynchronous)
{
    mGenerator->Prefetch(mTimeMap.Map(inRange), inSynchronous);
}

void AudioMediaContentRenderer::GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    // With kSkip, 512 frames that map to start at frame -512 end at zero and stay silent without a
    // call to the content.
    mTimeMap.Render(mGenerator, inStart, outBuffer, inReverse, ContentTimeMap::EmptyRead::kSkip);
}

} // namespace Cx
