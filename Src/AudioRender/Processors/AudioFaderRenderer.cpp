/*
 * Scales or silences a block in place, by the values that the last `UpdateParameterValues` left in
 * the base.
 */
#include "AudioRender/Processors/AudioFaderRenderer.h"

#include "AudioRender/Context/Creator.h"

namespace Cx {

namespace {

constexpr std::size_t kGainIndex = 0;
constexpr std::size_t kOffIndex = 1;

} // namespace

Result AudioFaderRenderer::Init(
    const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, const AudioParameterList& inParams)
{
    AudioRenderContext& context = AudioRenderContext::From(inContext);
    InitParameters(inParams, inRate, context,
        {.mBooleanIndex = kOffIndex, .mComponentFlag = context.GetConstructor().GetComponentFlags().mFader});
    return kResult_Success;
}

InterfaceRef<IAudioProcessor> AudioFaderRenderer::Clone(const FrameRate&, unsigned, unsigned)
{
    return CreateCopy(*this);
}

// The switch wins over the gain. A gain of 1, which also stands in for one the host left out,
// leaves the samples untouched.
void AudioFaderRenderer::ProcessAudioData(AudioBuffer& ioBuffer)
{
    if (ioBuffer.IsZero())
        return;
    if (GetBooleanValue())
        ioBuffer.Zero();
    else if (const float gain = GetParameterValue(kGainIndex, 1.0f); gain != 1.0f)
        ioBuffer *= gain;
}

} // namespace Cx
