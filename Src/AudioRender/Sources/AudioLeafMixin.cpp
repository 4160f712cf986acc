#include "AudioRender/Sources/AudioLeafMixin.h"

#include <Cantrix/AudioBufferChannel.h>

#include <algorithm>

namespace Cx {

Result AudioLeafMixin::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    int inChannelIndex, bool inHasSource)
{
    mChannelIndex = inChannelIndex;
    mHasSource = inHasSource;
    return AudioRenderContextClient::Init(inContext, inRate);
}

void AudioLeafMixin::CopyFrom(const AudioLeafMixin& inOther)
{
    AudioRenderContextClient::CopyFrom(inOther);
    CopyTimes(inOther);
    mChannelIndex = inOther.mChannelIndex;
    mOffset = inOther.mOffset;
    mHasSource = inOther.mHasSource;
}

void AudioLeafMixin::Prefetch(const PrefetchRange& inRange, bool inSynchronous)
{
    const PrefetchRange range = inRange - mOffset;
    const TickTime start = std::max(range.mStart, kTime_Zero);
    if (const std::int32_t frames = (range.mEnd - start).ToFrame32(GetFrameRate()); frames > 0)
        PrefetchSource(start, static_cast<unsigned>(frames), inSynchronous);
}

void AudioLeafMixin::GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    if (!mHasSource)
        return outBuffer.Zero();
    ReplayPendingPrefetches();

    const TickTime start = inStart - mOffset;
    if (!PicksChannel()) {
        ReadFromTimeZero(start, outBuffer.GetBufferSize(), outBuffer);
    } else if (AcceptsBlock(outBuffer)) {
        // However short the block, the source is asked for a largest one.
        const StackAudioBufferLease whole(*GetPickBuffer(), GetMaxBufferSize());
        ReadFromTimeZero(start, outBuffer.GetBufferSize(), whole.GetBuffer());
        outBuffer.CopyFrom(AudioBufferChannel(whole.GetBuffer(), static_cast<unsigned>(mChannelIndex)));
    }
    if (inReverse)
        outBuffer.Reverse();
}

void AudioLeafMixin::ReadFromTimeZero(TickTime inStart, unsigned inFramesHeard, AudioBuffer& outBuffer)
{
    if (inStart >= kTime_Zero)
        return ReadSource(inStart, outBuffer);

    outBuffer.Zero();
    if (const std::int64_t silentFrames = -inStart.ToFrame64(GetFrameRate()); silentFrames < inFramesHeard) {
        AudioSubBuffer rest(outBuffer.GetNumChannels(), outBuffer, static_cast<unsigned>(silentFrames));

        // Time zero when times fall on frames. Between frames, the rest may start up to half a frame after zero,
        // and keeps that fraction, so that the source is read at the same times wherever the blocks were cut.
        ReadSource(std::max(inStart.AddFrames(silentFrames, GetFrameRate()), kTime_Zero), rest);
    }
}

} // namespace Cx
