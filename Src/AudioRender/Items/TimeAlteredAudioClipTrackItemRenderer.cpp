#include "AudioRender/Items/TimeAlteredAudioClipTrackItemRenderer.h"

#include "AudioRender/Sources/SilentRenderer.h"

#include <Cantrix/AudioTimeScalerFactory.h>

#include <algorithm>
#include <cmath>

namespace Cx {

namespace {

const auto kPanBufferName = ImmutableString::CreateStatic("TimeAlteredAudioClipTrackItemRenderer::Pan");
const auto kResamplerBufferName
    = ImmutableString::CreateStatic("TimeAlteredAudioClipTrackItemRenderer::Resampler");

constexpr double kMinSpeed = 0.1;
constexpr double kMaxSpeed = 10.0;

// What the sinc resampler asks for beyond a block's share of the source, when it first fills its filter.
constexpr double kResamplerMarginFrames = 6144.0;
constexpr double kHighQualityMarginFrames = 24576.0;
constexpr double kHighQualityMinFrames = 65536.0;

constexpr double kUnchangedPitch = 1.0;
constexpr unsigned kTransformSize = 2048;
constexpr unsigned kWindowMode = 1;

} // namespace

Result TimeAlteredAudioClipTrackItemRenderer::Create(const InterfaceRef<IAudioRenderContext>& inContext,
    FrameRate inRate, const AudioClipTrackItemInputs& inInputs, const Timing& inTiming,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    if (inTiming.mSpeed >= kMinSpeed && inTiming.mSpeed <= kMaxSpeed)
        return CreateAndInit<TimeAlteredAudioClipTrackItemRenderer>(
            outRenderer, inContext, inRate, inInputs, inTiming);

    // The silence stands for the clip, and so is refused where the clip would be for its rate or its width.
    // Its speeds are another matter: nothing of it runs at them.
    const Result result = RefuseIfTooWide(AudioRenderContextClient::CheckFrameRate(inRate),
        PannerSlot(inInputs.mPanner).GetPanProcessorChannelCount());
    return Failed(result)
        ? result
        : SilentRenderer::Create(GetFormat(inInputs.mSource).GetChannelLayout(), outRenderer);
}

Result TimeAlteredAudioClipTrackItemRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext,
    FrameRate inRate, const AudioClipTrackItemInputs& inInputs, const Timing& inTiming)
{
    const Result result = AudioClipTrackItemMixin::Init(inContext, inRate, inInputs);
    KELO_ENSURES(GetIsRealtime() == false, R"(..\..\Src\AudioRender\TimeAlteredAudioClipTrackItemRenderer)",
        "Cx::TimeAlteredAudioClipTrackItemRenderer::Init", 135);
    if (Failed(result) || !std::isfinite(inTiming.mTimeScalerSpeed) || inTiming.mTimeScalerSpeed <= 0.0)
        return kResult_Unsupported;

    mTiming = inTiming;
    mRateRatio = inTiming.mSpeed / inTiming.mTimeScalerSpeed;
    mParameterFrameRate = FrameRate::FromFramesPerSecond(GetFramesPerSecond(inRate) * mRateRatio);
    if (inTiming.mPlayReversed) {
        // The clip's end is a time of its automation. The source runs the speed ratio faster than that.
        mParameterPosition = inTiming.mClipEnd - inTiming.mParameterTimeBase;
        mSourcePosition = mParameterPosition * mRateRatio;
    }

    std::optional<unsigned> frames = inTiming.mUseTimeScaler ? SetUpTimeScaler() : GetMaxBufferSize();
    if (!inTiming.mUseTimeScaler || inTiming.mSpeed != inTiming.mTimeScalerSpeed)
        frames = SetUpResampler(*frames);
    if (!frames)
        return kResult_Unsupported;
    mSourceBuffer = ReserveTempBuffer(GetNumWorkingChannels(), *frames, kResamplerBufferName);
    mPanBuffer = ReserveTempBuffer(GetNumWorkingChannels(), *frames, kPanBufferName);
    return result;
}

unsigned TimeAlteredAudioClipTrackItemRenderer::SetUpTimeScaler()
{
    mTimeScaler = GetAudioTimeScalerFactory()->CreateAudioTimeScaler(kelomediatypes::kRenderQuality_SincLow);
    mTimeScaler->Init(1.0 / mTiming.mTimeScalerSpeed, GetFrameRate(),
        mChain.GetPanner()->GetNumOutputChannels(), kUnchangedPitch, kTransformSize, kWindowMode);

    const unsigned frames
        = std::max(mTimeScaler->GetMaxInputBufferSize(GetMaxBufferSize()), GetMaxBufferSize());
    mScalerInput.Init(GetNumWorkingChannels(), frames);
    return frames;
}

std::optional<unsigned> TimeAlteredAudioClipTrackItemRenderer::SetUpResampler(unsigned inMaxOutputFrames)
{
    const bool highQuality = !mTimeScaler;
    const double speed = mTimeScaler ? mRateRatio : mTiming.mSpeed;
    const double share = inMaxOutputFrames * speed;
    const auto frames
        = ToBufferSize(highQuality ? std::max(share + kHighQualityMarginFrames, kHighQualityMinFrames)
                                   : share + kResamplerMarginFrames);
    if (frames)
        mResampler = CreateResampler(kelomediatypes::kRenderQuality_SincLow, speed, highQuality);
    return frames;
}

void TimeAlteredAudioClipTrackItemRenderer::GetAudio(
    const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    if (!AcceptsPull(outBuffer))
        return;

    const TickTime localTime = inStart + mTiming.mTimeOffset;
    mTimeTransform->TransformTime(localTime, 0); // the host is told of each block; its answer is not needed
    if (localTime < kTime_Zero && mStartOffset == kTime_Zero)
        mStartOffset = localTime * (mTiming.mPlayReversed ? -mTiming.mSpeed : mTiming.mSpeed);

    if (mTimeScaler)
        ScaleTime(outBuffer, inReverse);
    else
        Resample(outBuffer, inReverse);
}

void TimeAlteredAudioClipTrackItemRenderer::ScaleTime(AudioBuffer& outBuffer, bool inReverse)
{
    // The scaler may be the host's, and may ask for more than it said it would.
    const unsigned frames = mTimeScaler->GetInputBufferSize(outBuffer.GetBufferSize());
    if (!KELO_EXPECTS(frames <= mScalerInput.GetAllocatedSize()))
        return outBuffer.Zero();

    mScalerInput.SetUseSize(frames);
    if (mResampler)
        Resample(mScalerInput, inReverse);
    else
        RenderNextFrames(mScalerInput, inReverse);
    ConvertInto(*mTimeScaler, mScalerInput, mChain.GetPanner().GetNumOutputChannels(), outBuffer);
}

void TimeAlteredAudioClipTrackItemRenderer::Resample(AudioBuffer& outBuffer, bool inReverse)
{
    const StackAudioBufferLease panned(
        *mPanBuffer, mResampler->GetInputBufferSize(outBuffer.GetBufferSize()));
    RenderNextFrames(panned.GetBuffer(), inReverse);
    ConvertInto(*mResampler, panned.GetBuffer(), mChain.GetPanner().GetNumOutputChannels(), outBuffer);
}

void TimeAlteredAudioClipTrackItemRenderer::RenderNextFrames(AudioBuffer& outBuffer, bool inReverse)
{
    const unsigned frames = outBuffer.GetBufferSize();

    // A reversed clip plays the frames before its position. Either way the stream moves only once they are
    // rendered, so that a block that the host cut short with an exception is read again.
    const StreamPosition next = GetPositionAfter(mTiming.mPlayReversed ? -std::int64_t{frames} : frames);
    const StreamPosition read
        = mTiming.mPlayReversed ? next : StreamPosition{mSourcePosition, mParameterPosition};

    ChainPass pass(mChain, GetNumWorkingChannels(), mSourceBuffer, outBuffer);
    ReadStream(read.mSource, pass.GetSignal());
    if (mTiming.mPlayReversed != inReverse)
        pass.GetSignal().Reverse();

    // The automation goes through the block as its source frames are played: a reversed clip's back from the
    // block's late end, where its stream stands, unless a reverse pull plays the block forwards.
    const TickTime parameterTime = mTiming.mParameterTimeBase + read.mParameter + mStartOffset;
    const ParameterClock clock = !mTiming.mPlayReversed
        ? ParameterClock::ForBlock(parameterTime, frames, mParameterFrameRate, inReverse, mGrid)
        : ParameterClock{
            inReverse ? parameterTime : mTiming.mParameterTimeBase + mParameterPosition + mStartOffset,
            mParameterFrameRate, !inReverse};
    RunInIntervals(pass, clock);

    mSourcePosition = next.mSource;
    mParameterPosition = next.mParameter;
}

void TimeAlteredAudioClipTrackItemRenderer::ReadStream(TickTime inPosition, AudioBuffer& outSignal)
{
    if (inPosition >= kTime_Zero)
        return ReadSource(inPosition + mStartOffset, outSignal);

    // A reversed clip has run past its beginning.
    if (const std::int64_t silentFrames = -inPosition.ToFrame64(GetFrameRate());
        silentFrames < outSignal.GetBufferSize())
        ReadSource(kTime_Zero, outSignal, static_cast<unsigned>(silentFrames));
}

auto TimeAlteredAudioClipTrackItemRenderer::GetPositionAfter(std::int64_t inFrames) -> StreamPosition
{
    // The automation moves as it does within a block, so that no fraction of a frame of it is lost between
    // blocks.
    return {mSourcePosition.AddFrames(inFrames, GetFrameRate()),
        mParameterPosition.AddFrames(inFrames, mParameterFrameRate)};
}

} // namespace Cx
