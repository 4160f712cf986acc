#pragma once

// The engine owns no media, no automation and no effects: a host brings its own, as objects that implement
// the interfaces in <Cantrix/Host/...>. These are the smallest that are of real use.
//
// `Brel::Implements` does all the reference counting. Whatever is called during a pull should neither
// allocate nor block, just as the engine does not.

#include <Cantrix/Cantrix.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Demo {

using Cx::TickTime;

inline constexpr Cx::FrameRate kRate = kelomediatypes::kFrameRate_Audio48000;

/// Media: one channel of samples in memory.
class Recording final : public Brel::Implements<Recording, Cx::IBufferedAudioSource> {
public:
    explicit Recording(std::vector<float> inSamples)
        : mSamples(std::move(inSamples))
    {
    }

    /// Media on a disk would start reading here.
    void Prefetch(const TickTime*, unsigned) override {}

    void ReadAudio(const TickTime* inStart, Cx::AudioBuffer& outBuffer, bool) override
    {
        // `Zero` also flags the channels as silent, which lets everything after it skip them.
        outBuffer.Zero();
        const auto first = static_cast<std::size_t>(inStart->ToFrame64(kRate));
        if (first >= mSamples.size())
            return;
        const std::size_t frames = std::min<std::size_t>(outBuffer.GetBufferSize(), mSamples.size() - first);
        std::copy_n(&mSamples[first], frames, outBuffer[0]);
        outBuffer.SetChannelNoLongerZero(0);
    }

private:
    std::vector<float> mSamples;
};

/// Automation: straight lines between points. The engine evaluates it, and holds the value for a few frames.
class Curve final : public Brel::Implements<Curve, Cx::IRenderableAudioComponentParam> {
public:
    struct Point {
        TickTime mTime;
        float mValue;
    };

    /// At least one point, in the order of time.
    explicit Curve(std::vector<Point> inPoints)
        : mPoints(std::move(inPoints))
    {
    }

    void Evaluate(const TickTime& inTime, Vq::KeyframeCacheBase*, Vq::KeyframeBase* outKeyframe) override
    {
        // This edit has no switches, for which the keyframe would be a `Vq::Keyframe<bool>`.
        static_cast<Vq::Keyframe<float>*>(outKeyframe)->SetValue(GetValueAt(inTime));
    }

    /// For as long as nothing changes, the engine processes whole blocks.
    TickTime GetNextKeyframeTime(const TickTime& inTime, Vq::KeyframeCacheBase*) override
    {
        return inTime >= mPoints.back().mTime ? Cx::kTime_Max : std::max(inTime, mPoints.front().mTime);
    }

    /// An export renders from a copy, so that the user can go on editing.
    Brel::InterfaceRef<Cx::IRenderableAudioComponentParam> Clone(bool) override
    {
        return Brel::MakeRef<Curve>(mPoints);
    }

    void Setup(unsigned, const Cx::FrameRate&, bool) override {}
    bool IsLive() override { return false; }
    void AttachControl(Brel::ObjectPtr<Vq::ParamValue<float>>, bool) override {}
    void Detach() override {}

private:
    float GetValueAt(TickTime inTime) const
    {
        const auto next = std::ranges::upper_bound(mPoints, inTime, {}, &Point::mTime);
        if (next == mPoints.begin() || next == mPoints.end())
            return next == mPoints.end() ? mPoints.back().mValue : next->mValue;
        const Point& last = next[-1];
        const auto share = static_cast<float>((inTime - last.mTime) / (next->mTime - last.mTime));
        return std::lerp(last.mValue, next->mValue, share);
    }

    std::vector<Point> mPoints;
};

/// An effect: a stereo echo that changes sides with each repeat. It has no parameters.
class Echo final : public Brel::Implements<Echo, Cx::IAudioFilter> {
public:
    explicit Echo(TickTime inDelay)
        : mDelay(inDelay)
    {
    }

    void PrepareToProcess(unsigned, const Cx::FrameRate& inRate, std::uint64_t) override
    {
        mRing.assign(static_cast<std::size_t>(mDelay.ToFrame64(inRate)), {});
    }

    void ProcessAudioData(Cx::AudioBuffer& ioBuffer) override
    {
        constexpr float kFeedback = 0.45f;
        for (unsigned frame = 0; frame < ioBuffer.GetBufferSize(); ++frame) {
            const Frame echo = mRing[mPosition];
            mRing[mPosition]
                = {ioBuffer[1][frame] + kFeedback * echo.mRight, ioBuffer[0][frame] + kFeedback * echo.mLeft};
            mPosition = (mPosition + 1) % mRing.size();
            ioBuffer[0][frame] = echo.mLeft;
            ioBuffer[1][frame] = echo.mRight;
        }
    }

    /// It remembers what it has heard, so each use of a nested sequence needs a clone of it.
    bool IsStateful() override { return true; }
    Brel::InterfaceRef<Cx::IAudioFilter> Clone() override { return Brel::MakeRef<Echo>(mDelay); }

    void SetParameter(unsigned, float) override {}
    float GetParameter(unsigned) override { return 0.0f; }
    std::u16string GetParameterText(unsigned) override { return {}; }
    int GetLatency() override { return 0; }
    void EndProcessing() override {}
    unsigned GetNumChannels() override { return 2; }

private:
    struct Frame {
        float mLeft;
        float mRight;
    };

    TickTime mDelay;
    std::vector<Frame> mRing;
    std::size_t mPosition = 0;
};

/// The curves of a crossfade that keeps the loudness even.
class EqualPowerFade final : public Brel::Implements<EqualPowerFade, Cx::IAudioTransition> {
public:
    void GetGains(float inProgress, float* outOutgoingGain, float* outIncomingGain) override
    {
        *outOutgoingGain = std::cos(inProgress * std::numbers::pi_v<float> / 2);
        *outIncomingGain = std::sin(inProgress * std::numbers::pi_v<float> / 2);
    }
};

/// Says that a clip's automation is in the clip's own time.
class SameTime final : public Brel::Implements<SameTime, Vq::ITimeTransform> {
public:
    TickTime TransformTime(const TickTime& inTime, int) override { return inTime; }
};

} // namespace Demo
