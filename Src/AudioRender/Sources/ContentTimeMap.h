#pragma once

#include <Cantrix/IAudioGenerator.h>

namespace Cx {

/// From the time of a content renderer to that of its content: scaled by the content's frames per second over
/// the renderer's, and then shifted. Nothing is resampled, so at unequal rates content repeats or skips frames.
class ContentTimeMap {
public:
    /// What to do about a block that ends exactly at the content's time zero.
    enum class EmptyRead { kSkip, kPassOn };

    ContentTimeMap() = default;
    ContentTimeMap(FrameRate inRate, FrameRate inContentRate, bool inApplyOffset, TickTime inOffset);

    /// False if the content's frames have no length.
    bool IsUsable() const { return mIsUsable; }

    TickTime Map(TickTime inTime) const
    {
        return (mTimeScale == 1.0 ? inTime : inTime * mTimeScale) + mOffset;
    }
    PrefetchRange Map(const PrefetchRange& inRange) const { return {Map(inRange.mStart), Map(inRange.mEnd)}; }

    /// Renders the content at the mapped time, with silence for what maps before time zero.
    void Render(const InterfaceRef<IAudioGenerator>& inContent, TickTime inStart, AudioBuffer& outBuffer,
        bool inReverse, EmptyRead inEmptyRead) const;

private:
    FrameRate mRate;
    double mTimeScale = 1.0;
    TickTime mOffset;
    bool mIsUsable = false;
};

} // namespace Cx
