/*
 * Plays whichever camera the host's shared value selects, through one time map that all cameras
 * have in common. The selection is read anew for each block, so the other methods treat every
 * camera as one that may be heard next.
 */
#include "AudioRender/Sources/AudioContentMulticamRenderer.h"

#include <algorithm>

namespace Cx {

Result AudioContentMulticamRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext,
    FrameRate inRate, const AudioGeneratorList& inCameras, const SharedValue& inSelectedCamera,
    const ContentTimeMap& inTimeMap)
{
    // The channel count and layout are read from the first camera, so the list must not be empty.
    if (!KELO_EXPECTS(!inCameras.empty(), R"(..\..\Src\AudioRender\AudioContentMulticamRenderer)",
            "Cx::AudioContentMulticamRenderer::Init", 89))
        return kResult_Unsupported;

    const Result result = AudioRenderContextClient::Init(inContext, inRate);
    mCameras = inCameras;
    mSelectedCamera = ShareIfLive(inSelectedCamera);
    mTimeMap = inTimeMap;
    // GetChannelLayout reads mCameras, which must be set by now. An unusable time map turns even a
    // successful result into kResult_Unsupported.
    return RefuseIfTooWide(mTimeMap.IsUsable() ? result : kResult_Unsupported, GetChannelLayout().size());
}

void AudioContentMulticamRenderer::CopyFrom(const AudioContentMulticamRenderer& inOther)
{
    AudioRenderContextClient::CopyFrom(inOther);
    mTimeMap = inOther.mTimeMap;
    mSelectedCamera = Freeze(inOther.mSelectedCamera);
    // Clones are appended in order, so an index selects the same camera in the copy.
    for (const auto& camera : inOther.mCameras)
        mCameras.push_back(camera->Clone());
}

unsigned AudioContentMulticamRenderer::GetNumHiddenOutputChannels()
{
    // The widest camera decides: widened counts of 2, 6 and 1 give 6.
    unsigned channels = 0;
    for (const auto& camera : mCameras)
        channels = std::max(channels, GetWidenedChannelCount(camera));
    return channels;
}

bool AudioContentMulticamRenderer::IsStateful()
{
    return std::ranges::any_of(mCameras, [](const auto& inCamera) { return inCamera->IsStateful(); });
}

void AudioContentMulticamRenderer::Preroll()
{
    for (const auto& camera : mCameras)
        camera->Preroll();
}

void AudioContentMulticamRenderer::Prefetch(const PrefetchRange& inRange, bool inSynchronous)
{
    // All of them, because the host may switch at any moment.
    for (const auto& camera : mCameras)
        camera->Prefetch(mTimeMap.Map(inRange), inSynchronous);
}

void AudioContentMulticamRenderer::GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    // One read serves both the check and the index, so a switch in between cannot matter. With 3
    // cameras, 0 to 2 are rendered, while 3 and -1 give silence.
    const auto selected = static_cast<std::size_t>(mSelectedCamera->Get()); // huge if negative
    if (selected < mCameras.size())
        mTimeMap.Render(
            mCameras[selected], inStart, outBuffer, inReverse, ContentTimeMap::EmptyRead::kPassOn);
    else
        outBuffer.Zero();
}

} // namespace Cx
