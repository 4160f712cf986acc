/*
 * Builds the library's renderers in one render context and pulls audio out of them to compare with
 * expected signals. The building methods add the context, and mostly the rate, to a factory call,
 * turn channel counts into layouts and supply a pass-through panner where one is needed but not
 * given. Renderers are stacked by handing one method's result to the next, from sources through
 * items and tracks to groups. Pulling splits a span into blocks, checks each and joins them, and
 * the signal functions at the end describe what the result should hold.
 */
#include "Support/Host.h"

#include <cmath>

namespace Cx::Testing {

using namespace CantrixFactory;

namespace {

// Unlike the layouts below, which exist for any count, a count that is not listed here, such as 3,
// becomes the unknown type.
Vq::AudioChannelType TypeOf(unsigned inNumChannels)
{
    switch (inNumChannels) {
    case 1: return Vq::kAudioChannelType_Mono;
    case 2: return Vq::kAudioChannelType_Stereo;
    case 4: return Vq::kAudioChannelType_Multichannel4;
    case 6: return Vq::kAudioChannelType_51;
    case 8: return Vq::kAudioChannelType_Multichannel8;
    case 32: return Vq::kAudioChannelType_16Channel;
    default: return Vq::kAudioChannelType_Unknown;
    }
}

unsigned CountOutputs(const Generator& inGenerator)
{
    return InterfaceRef<IAudioGeneratorPrivate>(inGenerator)->GetNumOutputChannels();
}

/// Pulls one block into NaN, checks it, and copies it into the result.
void PullBlock(const Generator& inGenerator, TickTime inStart, bool inReverse, AudioBuffer& outBlock)
{
    constexpr unsigned kGuardFrames = 8;
    const unsigned frames = outBlock.GetBufferSize();
    // The buffer is longer than the block, and the use size then hides the extra frames from the
    // generator. For a block of 64 frames, 72 are allocated, and frames 64 to 71 must still be NaN
    // afterwards.
    AudioBuffer buffer = MakeBuffer(outBlock.GetNumChannels(), frames + kGuardFrames);
    buffer.SetUseSize(frames);
    inGenerator->GetAudio(inStart, buffer, inReverse);

    for (unsigned channel = 0; channel < buffer.GetNumChannels(); ++channel) {
        const float* samples = buffer[channel];
        EXPECT_TRUE(std::all_of(samples + frames, samples + frames + kGuardFrames,
            [](float inSample) { return std::isnan(inSample); }))
            << "Channel " << channel << " was written beyond the block at frame " << ToFrame(inStart);
        // The check goes one way: a flagged channel must hold only zeros, but a silent channel
        // need not be flagged. NaN left in a flagged channel fails too, since it does not equal
        // zero.
        EXPECT_TRUE(!buffer.IsChannelZero(channel) || std::count(samples, samples + frames, 0.0f) == frames)
            << "Channel " << channel << " is flagged but not silent in the block at frame "
            << ToFrame(inStart);
    }
    outBlock.CopyFrom(buffer);
}

} // namespace

AudioChannelLayout Layout(unsigned inNumChannels)
{
    switch (inNumChannels) {
    case 1: return kelomediatypes::CreateMonoChannelLayout();
    case 2: return kelomediatypes::CreateStereoChannelLayout();
    case 6: return kelomediatypes::Create51ChannelLayout();
    default: return kelomediatypes::CreateMultichannelLayout(inNumChannels);
    }
}

Switch MakeSwitch(int inValue)
{
    return Brel::MakeObject<Brel::AtomicValue>(inValue);
}

// Of the four parameter flags, only the fader's and the filter's are set.
Host::Host(HostOptions inOptions)
    : mContext(Create<IAudioRenderContext>(CreateAudioRenderContext, inOptions.mMaxBlock, inOptions.mRealtime,
        false, Frames(inOptions.mStartFrame), kTime_Min, kTime_Max, inOptions.mInterval, Frames(kMeterFrame),
        &mPrefetcher, kelocore::utility::ImmutableString("Test"), true, false, true, false,
        kelomediatypes::kRenderQuality_CubicHigh))
{
}

// Takes a function and not a finished generator, because the renderers have to be constructed
// between the two level changes. Ascending again puts later builds back on the level where they
// started.
Generator Host::Below(const std::function<Generator()>& inBuild)
{
    mContext->DescendLevel();
    Generator generator = inBuild();
    mContext->AscendLevel();
    return generator;
}

// Works like the level change above, but for the context's iteration.
Generator Host::Nested(const std::function<Generator()>& inBuild)
{
    mContext->DescendIteration();
    Generator generator = inBuild();
    mContext->AscendIteration();
    return generator;
}

Generator Host::Play(const InterfaceRef<Source>& inSource, int inChannel, const Unknown& inKey)
{
    // A null source is not dereferenced here but goes to the factory with the stereo type, so the
    // factory decides what to do with it.
    return Build(CreateAudioSourceRenderer, inSource, TypeOf(inSource ? inSource->mNumChannels : 2),
        inChannel, 0.0, inKey);
}

Generator Host::Play(const InterfaceRef<Stream>& inStream, int inChannel, const Unknown& inKey)
{
    return Build(CreateAudioStreamRenderer, inStream, inChannel, 0.0, inKey);
}

// The source is created here and not handed back, so a test that wants to inspect it has to make
// its own and use the first overload.
Generator Host::Play(unsigned inNumChannels, Signal inSignal)
{
    return Play(Brel::MakeRef<Source>(inNumChannels, std::move(inSignal)));
}

Processor Host::Fader(const AudioParameterList& inParams)
{
    return Build<IAudioProcessor>(CreateAudioFaderRenderer, inParams);
}

Processor Host::Filter(
    const InterfaceRef<IAudioFilter>& inEffect, const AudioParameterList& inParams, unsigned inNumChannels)
{
    return Build<IAudioProcessor>(
        CreateAudioFilterRenderer, inEffect, nullptr, false, inParams, Layout(inNumChannels));
}

Processor Host::Tap(const InterfaceRef<Meter>& inMeter)
{
    return Build<IAudioProcessor>(CreateAudioMeterRenderer, inMeter);
}

Processor Host::Send(const Unknown& inKey, const AudioParameterList& inParams, const Panner& inPanner)
{
    // The default panner is stereo whatever the track's channel count is.
    return Build<IAudioProcessor>(
        CreateAudioSendRenderer, inKey, inParams, inPanner ? inPanner : PassThrough());
}

Processor Host::Matrix(const AudioChannelMatrix& inMatrix)
{
    return Build<IAudioProcessor>(CreateAudioChannelMatrixRenderer, inMatrix);
}

Panner Host::PassThrough(unsigned inNumChannels)
{
    // Calls the factory directly, since this one takes the context but no rate.
    return Create<IAudioPanProcessor>(CreateNoneAudioPanProcessorRenderer, mContext, Layout(inNumChannels));
}

Panner Host::Pan(PanProcessorType inType, const AudioParameterList& inParams)
{
    return Build<IAudioPanProcessor>(CreateAudioPanProcessorRenderer, inType, true, inParams);
}

Panner Host::Route(PanProcessorType inType, int inNumChannels, const AudioChannelMatrix& inMatrix,
    const AudioParameterList& inParams)
{
    return Build<IAudioPanProcessor>(
        CreateDirectAudioPanProcessorRenderer, inType, inNumChannels, inMatrix, true, inParams);
}

Panner Host::Convert(
    unsigned inFrom, unsigned inTo, const AudioChannelMatrix& inMatrix, const AudioParameterList& inParams)
{
    return Build<IAudioPanProcessor>(CreateDefaultMultiChannelAudioPanProcessorRenderer, inMatrix, true,
        inParams, Layout(inFrom), Layout(inTo));
}

Generator Host::RealtimeItem(const Generator& inSource, const ItemOptions& inOptions)
{
    // The default panner is sized by the source's own output count, so a source with 6 outputs
    // gets a 5.1 pass-through.
    const Panner panner = inOptions.mPanner ? inOptions.mPanner : PassThrough(CountOutputs(inSource));
    return Build(CreateRealtimeAudioClipTrackItemRenderer, inSource, inOptions.mEffects, panner,
        inOptions.mSpeed, kRate, inOptions.mTransform, inOptions.mOffset.mTime);
}

Generator Host::TimeAlteredItem(
    const Generator& inSource, const ItemOptions& inOptions, const TimeAlteration& inAlteration)
{
    const Panner panner = inOptions.mPanner ? inOptions.mPanner : PassThrough(CountOutputs(inSource));
    const bool scales = inAlteration.mTimeScalerSpeed != 0.0;
    // One factory argument carries either speed. With an item speed of 2 and no time scaler, an
    // automation speed of 0 passes 2 and one of 0.5 passes 0.5. With a time scaler speed of 1.5 it
    // passes 1.5, and the automation speed is ignored.
    const double automationSpeed
        = inAlteration.mAutomationSpeed != 0.0 ? inAlteration.mAutomationSpeed : inOptions.mSpeed;
    return Build(CreateTimeAlteredAudioClipTrackItemRenderer, inSource, inOptions.mEffects, panner,
        inOptions.mSpeed, inAlteration.mReversed, scales, inOptions.mTransform, inOptions.mOffset.mTime,
        kTime_Zero, scales ? inAlteration.mTimeScalerSpeed : automationSpeed, kTime_Zero,
        Frames(inAlteration.mClipEnd));
}

Generator Host::BareTrack(const AudioTrackItemList& inItems, const TrackOptions& inOptions)
{
    const Panner panner = inOptions.mPanner ? inOptions.mPanner : PassThrough(inOptions.mNumChannels);
    // The lambda leaves overloads and default arguments to be settled by the call itself, where a
    // bare function name would have to stand for a single type.
    return Build([](const auto&... inArguments) { return CreateAudioClipTrackRenderer(inArguments...); },
        inItems, inOptions.mKey, inOptions.mMute, inOptions.mProcessors, panner,
        Layout(inOptions.mNumChannels));
}

// Needs at least one item, because the fillers take their inner edges from the last and the first.
// Items from frame 0 to 100 get silence from the minimum time to 0 and from 100 to the maximum
// time; gaps between items are not filled. The list is a copy, so the caller's stays as it was.
Generator Host::ClipTrack(AudioTrackItemList inItems, const TrackOptions& inOptions)
{
    inItems.push_back(CreateSilentAudioTrackRenderableItem(inItems.back()->GetEnd(), kTime_Max, kRate));
    inItems.insert(
        inItems.begin(), CreateSilentAudioTrackRenderableItem(kTime_Min, inItems[0]->GetStart(), kRate));
    return BareTrack(inItems, inOptions);
}

Generator Host::ClipTrack(const Generator& inClip, const TrackOptions& inOptions)
{
    // The clip ends at frame 1,000,000, after which the silent filler plays. Naming the list type
    // selects the overload that takes items.
    return ClipTrack(AudioTrackItemList{Place(inClip, 0, 1'000'000)}, inOptions);
}

Generator Host::Inlet(const std::vector<Unknown>& inInputs, unsigned inNumChannels)
{
    return Build(CreateAudioTrackInletRenderer, inInputs, Layout(inNumChannels));
}

Generator Host::MixTrack(const Generator& inInput, const TrackOptions& inOptions)
{
    const Panner panner = inOptions.mPanner ? inOptions.mPanner : PassThrough(inOptions.mNumChannels);
    return Build(CreateAudioMixTrackRenderer, inInput, inOptions.mKey, inOptions.mMute, inOptions.mProcessors,
        panner, Layout(inOptions.mNumChannels));
}

Generator Host::Bus(const std::vector<Unknown>& inInputs, const TrackOptions& inOptions)
{
    // Inlet and track take their channel count from the same option, so their layouts agree.
    return MixTrack(Inlet(inInputs, inOptions.mNumChannels), inOptions);
}

// Builds three parallel lists in which one index means the same track throughout.
Generator Host::Group(const std::vector<GroupTrack>& inTracks, unsigned inNumChannels, const Unknown& inKey)
{
    AudioGeneratorList tracks;
    TrackGroupDelays delays;
    std::vector<TickTime> offsets;
    for (const GroupTrack& track : inTracks) {
        tracks.push_back(track.mTrack);
        offsets.push_back(track.mOffset.mTime);
        // Added even for a track without delays, which keeps the lists equally long, and before
        // the inner loop, which appends to this last entry.
        delays.emplace_back();
        for (const std::uint32_t delay : track.mDelays)
            delays.back().push_back({.mDelay = delay});
    }
    return Build(CreateAudioTrackGroupRenderer, tracks, delays, offsets, Layout(inNumChannels), inKey);
}

Generator Host::GroupAgain(const Unknown& inKey)
{
    // Passes neither tracks nor a layout, so the key alone says which group is meant.
    return Build(CreateAudioTrackGroupRendererViaCloning, inKey);
}

Item Place(const Generator& inItem, std::int64_t inStart, std::int64_t inEnd, std::int64_t inOrigin)
{
    // This is another interface of the same object, not a copy. Placing one generator twice
    // therefore moves it, and the later times win.
    const Item item(inItem);
    item->SetTimes(Frames(inStart), Frames(inEnd), Frames(inOrigin), kRate);
    return item;
}

AudioBuffer Pull(
    const Generator& inGenerator, std::int64_t inStart, unsigned inFrames, const PullOptions& inOptions)
{
    return Pull(inGenerator, Frames(inStart), inFrames, inOptions);
}

AudioBuffer Pull(
    const Generator& inGenerator, TickTime inStart, unsigned inFrames, const PullOptions& inOptions)
{
    AudioBuffer result;
    result.Init(inOptions.mNumChannels ? inOptions.mNumChannels : CountOutputs(inGenerator), inFrames);
    result.Zero();

    // Without given sizes the whole span is one block.
    const std::vector<unsigned> blocks
        = inOptions.mBlocks.empty() ? std::vector{inFrames} : inOptions.mBlocks;
    unsigned done = 0;
    // The first pass runs even for a span of 0 frames, so an empty pull still reaches the
    // generator once.
    for (std::size_t i = 0; i == 0 || done < inFrames; ++i) {
        AudioSubBuffer block(result.GetNumChannels(), result, done);
        // The sizes repeat: 100 frames with sizes 48 and 4 are pulled as 48, 4 and 48. At least
        // one size must be above 0, or the loop would not advance.
        block.SetUseSize(blocks[i % blocks.size()]);
        // A block's start is its earliest frame in either direction. In reverse, 100 frames in
        // blocks of 40 and 60 first skip 100 - 0 - 40 = 60 and pull frames 60 to 99, then skip 100
        // - 40 - 60 = 0 and pull 0 to 59.
        const unsigned skipped = inOptions.mReverse ? inFrames - done - block.GetBufferSize() : done;
        PullBlock(inGenerator, inStart.AddFrames(skipped, kRate), inOptions.mReverse, block);
        done += block.GetBufferSize();
    }
    return result;
}

// Index 0 of the buffer is the signal's frame inStart. The signal is captured by value, so the
// result can outlive the arguments.
Signal From(std::int64_t inStart, Signal inSignal)
{
    return [=](unsigned inChannel, std::int64_t inFrame) { return inSignal(inChannel, inStart + inFrame); };
}

// The end is exclusive: with 100, index 0 is frame 99 and index 99 is frame 0, as in a reverse
// pull of 100 frames from 0.
Signal BackFrom(std::int64_t inEnd, Signal inSignal)
{
    return [=](unsigned inChannel, std::int64_t inFrame) { return inSignal(inChannel, inEnd - 1 - inFrame); };
}

// Tests the frame it is given, so it belongs inside a shift. From(-8, Started()) is silent for 8
// frames and then starts at frame 0, whereas Started(From(-8)) sees only buffer indices from 0 up
// and silences nothing.
Signal Started(Signal inSignal)
{
    return [=](unsigned inChannel, std::int64_t inFrame) {
        return inFrame < 0 ? 0.0f : inSignal(inChannel, inFrame);
    };
}

Signal Scaled(float inGain, Signal inSignal)
{
    return [=](unsigned inChannel, std::int64_t inFrame) { return inSignal(inChannel, inFrame) * inGain; };
}

} // namespace Cx::Testing
