#include "AudioRender/Sources/ContentTimeMap.h"

#include <Cantrix/AudioSubBuffer.h>

#include <algorithm>

namespace Cx {

ContentTimeMap::ContentTimeMap(
    FrameRate inRate, FrameRate inContentRate, bool inApplyOffset, TickTime inOffset)
    : mRate(inRate)
    , mTimeScale(
          inRate == inContentRate ? 1.0 : GetFramesPerSecond(inContentRate) / GetFramesPerSecond(inRate))
    , mOffset(inApplyOffset ? inOffset : kTime_Zero)
    , mIsUsable(inContentRate.GetTicksPerFrame() > 0)
{
}

void ContentTimeMap::Render(const InterfaceRef<IAudioGenerator>& inContent, TickTime inStart,
    AudioBuffer& outBuffer, bool inReverse, EmptyRead inEmptyRead) const
{
    const TickTime start = Map(inStart);
    if (start >= kTime_Zero)
        return inContent->GetAudio(start, outBuffer, inReverse);

    outBuffer.Zero();
    const unsigned frames = outBuffer.GetBufferSize();
    const TickTime end = start.AddFrames(frames, mRate);
    if (end < kTime_Zero || (end == kTime_Zero && inEmptyRead == EmptyRead::kSkip))
        return;

    // The silence leads a forward block and closes a reversed one.
    const auto silentFrames = static_cast<unsigned>(std::min<std::int64_t>(-start.ToFrame64(mRate), frames));
    AudioSubBuffer rest(outBuffer.GetNumChannels(), outBuffer, inReverse ? 0 : silentFrames);
    rest.SetUseSize(frames - silentFrames);

    // Time zero when times fall on frames. Between frames, the rest starts within half a frame of zero and
    // keeps the fraction, so that the content sees the same times wherever the blocks were cut.
    inContent->GetAudio(start.AddFrames(silentFrames, mRate), rest, inReverse);
}

} // namespace Cx
