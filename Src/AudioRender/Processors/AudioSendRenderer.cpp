/*
 * Renders a track's runs through a panner and a level into a buffer, from which buses mix them
 * later. StartCycle empties the buffer, ProcessAudioData appends one run after another at
 * mPosition, and AddCachedPart mixes the collected frames into a bus's buffer. Init registers the
 * renderer under the key it is given, and Clone registers the copy under a key made from the
 * original. Both the fresh and the copied renderer get their panner and buffer from SetUp.
 */
#include "AudioRender/Processors/AudioSendRenderer.h"

#include "SampleBuffers/BufferOperations.h"

namespace Cx {

namespace {

constexpr std::size_t kLevelIndex = 0;
constexpr std::size_t kOffIndex = 1;

} // namespace

Result AudioSendRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const ObjectKey& inKey, const AudioParameterList& inParams,
    const InterfaceRef<IAudioPanProcessor>& inPanner)
{
    Result result = AudioRenderContextClient::Init(inContext, inRate);
    InitParameters(inParams, inRate, GetContext(),
        {.mBooleanIndex = kOffIndex, .mComponentFlag = GetConstructor().GetComponentFlags().mSend});
    SetUp(inPanner, GetMaxBufferSize());

    result = RefuseIfTooWide(result, mPanner.GetPanProcessorChannelCount());
    // After a failure, a panner that is too wide included, the renderer is not registered under
    // the key.
    if (!Failed(result))
        GetConstructor().GetCachedGenerators().Register(inKey, InterfaceRef<ICachedAudioGenerator>(this));
    return result;
}

void AudioSendRenderer::CopyFrom(const AudioSendRenderer& inOther, FrameRate inRate, unsigned inMaxBufferSize,
    unsigned inParameterBlockSize)
{
    AudioRenderContextClient::CopyFrom(inOther);
    CopyParameters(inOther);
    SetUp(inOther.mPanner->Clone(inRate, inParameterBlockSize), inMaxBufferSize);
}

void AudioSendRenderer::SetUp(const InterfaceRef<IAudioPanProcessor>& inPanner, unsigned inMaxBufferSize)
{
    // The panner comes first, because its output channels set the width of the buffer.
    mPanner = PannerSlot(inPanner);
    mBuffer.Init(BufferWidth(mPanner.GetNumOutputChannels()), inMaxBufferSize);
    StartCycle();
}

InterfaceRef<IAudioProcessor> AudioSendRenderer::Clone(
    const FrameRate& inRate, unsigned inMaxBufferSize, unsigned inParameterBlockSize)
{
    // The clone of the bus's inlet looks for it in the registry.
    const auto clone = CreateCopy(*this, inRate, inMaxBufferSize, inParameterBlockSize);
    GetConstructor().GetClones().Register(ObjectKey(this), clone);
    return clone;
}

void AudioSendRenderer::UpdateParameterValues(TickTime inTime)
{
    ParameterOwnerMixin::UpdateParameterValues(inTime);
    mPanner.UpdateParameterValues(inTime);
}

void AudioSendRenderer::StartCycle()
{
    mPosition = 0;
    mBuffer.SetUseSize(0);
}

void AudioSendRenderer::ProcessAudioData(AudioBuffer& ioBuffer)
{
    const unsigned frames = ioBuffer.GetBufferSize();
    // mPosition never exceeds the allocated size, so the subtraction cannot wrap. A run that does
    // not fit is dropped whole: with 512 frames allocated and 480 taken, 32 more fit and 33 do
    // not.
    if (frames == 0 || frames > mBuffer.GetAllocatedSize() - mPosition)
        return;

    if (mPosition == 0)
        ++mCycleCount;
    mBuffer.SetUseSize(mPosition + frames);
    AudioSubBuffer run(mBuffer.GetNumChannels(), mBuffer, mPosition);
    run.SetUseSize(frames);
    // When the send is off, silence is still appended, so that later runs keep their place in the
    // cycle.
    if (GetBooleanValue())
        run.Zero();
    else
        Pan(ioBuffer, run);
    mPosition += frames;
}

void AudioSendRenderer::Pan(const AudioBuffer& inSignal, AudioBuffer& outRun)
{
    outRun.NoLongerZero();
    const float level = GetParameterValue(kLevelIndex, 1.0f);
    if (mPanner.IsPassThrough()) {
        outRun.CopyFromScale(inSignal, level);
    } else {
        mPanner->ProcessAudioData(inSignal, outRun);
        outRun *= level;
    }
}

void AudioSendRenderer::AddCachedPart(AudioBuffer& ioBuffer, unsigned inOffset)
{
    // With 512 frames collected and an offset of 480, the last 32 are mixed in; an offset of 512
    // adds nothing.
    if (mBuffer.GetBufferSize() > inOffset && !mBuffer.IsZero()) {
        if (inOffset == 0)
            MixAvailableFrames(mBuffer, ioBuffer);
        else
            MixAvailableFrames(AudioSubBuffer(mBuffer.GetNumChannels(), mBuffer, inOffset), ioBuffer);
        ioBuffer.NoLongerZero();
    }
    // The frames stay for any other bus, until the next run overwrites them.
    mPosition = 0;
}

} // namespace Cx
