#pragma once

#include <Cantrix/AudioDelayBuffer.h>

#include <memory>

namespace Cx {

/// A fixed delay of a track's output, or of what one of its sends is fed. Until it is given a delay it
/// passes the signal untouched and holds no memory.
class CompensatingDelayLine {
public:
    CompensatingDelayLine(unsigned inBlockFrames, unsigned inNumChannels, bool inInPlace)
        : mBlockFrames(inBlockFrames)
        , mNumChannels(inNumChannels)
        , mInPlace(inInPlace)
    {
    }

    /// A line with the same delay, and silence for its history.
    CompensatingDelayLine Clone() const;

    /// Starts anew from silence. A delay of 0 leaves the line as it is.
    void SetDelay(unsigned inFrames);

    /// Whether it holds frames of the signal from earlier pulls.
    bool HasHistory() const { return mMemory != nullptr; }

    /// The delayed signal: in `ioSignal` itself if the line works in place, otherwise in a buffer of its own.
    AudioBuffer& Process(AudioBuffer& ioSignal) { return mMemory ? Delay(ioSignal) : ioSignal; }

private:
    struct Memory {
        AudioDelayBuffer mRing;
        AudioBuffer mOutput;
    };

    AudioBuffer& Delay(AudioBuffer& ioSignal);

    unsigned mBlockFrames;
    unsigned mNumChannels;
    bool mInPlace;
    std::unique_ptr<Memory> mMemory;
};

} // namespace Cx
