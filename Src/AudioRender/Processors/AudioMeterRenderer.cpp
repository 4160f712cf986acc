/*
 * Hands audio blocks to the host's meter setter, which is kept only for a realtime context at
 * iteration 0; without it, processing and destruction do nothing.
 */
#include "AudioRender/Processors/AudioMeterRenderer.h"

namespace Cx {

AudioMeterRenderer::~AudioMeterRenderer()
{
    if (mMeterSetter)
        mMeterSetter->EndMetering();
}

Result AudioMeterRenderer::Init(
    const InterfaceRef<IAudioRenderContext>& inContext, const InterfaceRef<IAudioMeterSetter>& inSetter)
{
    AudioRenderContext& context = AudioRenderContext::From(inContext);
    if (context.GetIsRealtime() && context.GetIteration() == 0) {
        mMeterSetter = inSetter;
        mMeterSetter->SetMeterTime(context.GetMeterTime());
    }
    return kResult_Success;
}

InterfaceRef<IAudioProcessor> AudioMeterRenderer::Clone(const FrameRate&, unsigned, unsigned)
{
    // Init is not called on the clone here, so it holds no setter and does not meter the audio a
    // second time.
    return Brel::MakeRef<AudioMeterRenderer>();
}

void AudioMeterRenderer::ProcessAudioData(AudioBuffer& ioBuffer)
{
    if (mMeterSetter)
        mMeterSetter->MeterAudioData(ioBuffer);
}

} // namespace Cx
