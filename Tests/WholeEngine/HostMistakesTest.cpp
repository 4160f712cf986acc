/*
 * Holds a table of wrong or extreme ways to use the audio engine, each with the outcome it must
 * have, and runs that table twice. ListMistakes joins hand-written cases with a set for each kind
 * of generator and a set of impossible speeds; Make runs one case in a new Host and turns what it
 * throws into an Outcome. In the first test a contract report throws and ends the case. In the
 * second a ContractRecorder is alive, reports return, and the case runs on to its own
 * expectations.
 */
#include "Support/ContractRecorder.h"
#include "Support/Host.h"

#include <cmath>

namespace Cx::Testing {
namespace {

using namespace CantrixFactory;
using kelomediatypes::kFrameRate_Zero;

// Make can return each of these but kReportedAndNull, which the second test works out from a null
// exception together with a recorded report.
enum Outcome {
    kRefused,         ///< `kResult_Unsupported`
    kNullReference,   ///< `Brel::NullInterfaceException`
    kOutOfMemory,     ///< `std::bad_alloc`
    kReported,        ///< a contract report; if that returns, the mistake runs to its end
    kReportedAndNull, ///< a contract report; if that returns, `Brel::NullInterfaceException`
    kHarmless,        ///< it has a meaning, if only silence
};

// One case of the table. mMake gets a Host built from mOptions for this case alone, so cases share
// no host and can stand in any order.
struct Mistake {
    std::string mName;
    Outcome mOutcome;
    std::function<void(Host&)> mMake;
    HostOptions mOptions = {};
};

// For cases that need a host outside realtime, such as those where a track or clip is never heard.
constexpr HostOptions kExport{.mRealtime = false};
constexpr double kNaN = kPoison;

// Where the expected outcome is an exception, the pull is there to bring it out if building did
// not, and the check for silence is not reached. Where it is a report, the check counts once
// reports return.
void ExpectSilence(const Generator& inGenerator, unsigned inFrames = 8, unsigned inNumChannels = 2)
{
    EXPECT_TRUE(Holds(Pull(inGenerator, 0, inFrames, {.mNumChannels = inNumChannels}), kSilence));
}

// The channel count goes in through Init, so a count that is too large is reported here, before
// any audio is processed.
InterfaceRef<IAudioResampler> MakeResampler(kelomediatypes::RenderQuality inQuality, unsigned inNumChannels)
{
    auto resampler = AudioResamplerFactory::CreateAudioResampler(inQuality);
    resampler->Init(FrameRate::FromFramesPerSecond(44100), kRate, inNumChannels, false);
    return resampler;
}

/// A resampler made wider than a buffer serves as many channels as a buffer has, each one whole.
template <class Resampler>
void ExpectEveryChannelResampled(const InterfaceRef<Resampler>& inResampler)
{
    constexpr unsigned kFrames = 600;
    // The resampler itself says how much input 600 output frames take, as that depends on its
    // rates and filter; the same count sizes the input buffer and is passed to Process.
    const unsigned needed = inResampler->GetInputBufferSize(kFrames);
    const AudioBuffer input = MakeBuffer(kMaxAudioBufferChannels, needed, Constant(0.5f));
    AudioBuffer output = MakeBuffer(kMaxAudioBufferChannels, kFrames);
    inResampler->Process(input, output, needed, kFrames);
    // A constant input must come out as the same constant. The last frame is the one compared,
    // since early frames may still mix in the silence before the input.
    for (unsigned channel = 0; channel < kMaxAudioBufferChannels; ++channel)
        EXPECT_NEAR(output[channel][kFrames - 1], 0.5f, 0.01f) << "channel " << channel;
}

/// One of each kind of generator that has buffers, each at the given rate and over the given source.
using Builder = std::function<Generator(Host&, FrameRate, const Generator&)>;
// The name opens the name of each mistake made from the entry, as in "a clip at a rate of zero".
// Apart from the rate the arguments must be acceptable ones, because the harmless cases use these
// builders too.
const std::pair<std::string, Builder> kGenerators[] = {
    {"a picked channel",
        [](Host& ioHost, FrameRate inRate, const Generator&) {
            // This factory takes a stream where the others take a generator, so the given source
            // goes unused and a Stream is made on the spot.
            return Create<IAudioGenerator>(
                CreateAudioStreamRenderer, ioHost.mContext, inRate, Brel::MakeRef<Stream>(), 0, 0.0, nullptr);
        }},
    {"a clip",
        [](Host& ioHost, FrameRate inRate, const Generator& inSource) {
            return Create<IAudioGenerator>(CreateAudioClipRenderer, ioHost.mContext, inRate,
                AudioClipSourceMap{{inSource, {{0, 0}}}}, Layout(2), Frames(1), 1.0f, 1.0);
        }},
    {"a realtime item",
        [](Host& ioHost, FrameRate inRate, const Generator& inSource) {
            return Create<IAudioGenerator>(CreateRealtimeAudioClipTrackItemRenderer, ioHost.mContext, inRate,
                inSource, AudioProcessorList{ioHost.Fader({})}, ioHost.PassThrough(), 1.5, inRate,
                Brel::MakeRef<TimeShift>(), Frames(3));
        }},
    {"a time-altered item",
        [](Host& ioHost, FrameRate inRate, const Generator& inSource) {
            return Create<IAudioGenerator>(CreateTimeAlteredAudioClipTrackItemRenderer, ioHost.mContext,
                inRate, inSource, AudioProcessorList{}, ioHost.PassThrough(), 2.0, true, true,
                Brel::MakeRef<TimeShift>(), kTime_Zero, kTime_Zero, 1.5, kTime_Zero, Frames(99));
        }},
    {"a transition",
        [](Host& ioHost, FrameRate inRate, const Generator& inSource) {
            return Create<IAudioGenerator>(CreateAudioTransitionRenderer, ioHost.mContext, inRate,
                Brel::MakeRef<LinearFade>(), inSource, inSource, kTime_Zero, kTime_Zero, kTime_Zero,
                Frames(9));
        }},
    {"a clip track",
        [](Host& ioHost, FrameRate inRate, const Generator& inSource) {
            // A generic lambda leaves overloads and default arguments to be settled at the call,
            // which the bare name of a function could not do as a template argument.
            return Create<IAudioGenerator>(
                [](const auto&... inArguments) { return CreateAudioClipTrackRenderer(inArguments...); },
                ioHost.mContext, inRate, AudioTrackItemList{Place(inSource, 0, 999)}, nullptr, MakeSwitch(),
                AudioProcessorList{ioHost.Fader({})}, ioHost.PassThrough(), Layout(2));
        }},
    {"a mix track",
        [](Host& ioHost, FrameRate inRate, const Generator& inSource) {
            return Create<IAudioGenerator>(CreateAudioMixTrackRenderer, ioHost.mContext, inRate, inSource,
                nullptr, MakeSwitch(), AudioProcessorList{ioHost.Fader({})}, ioHost.PassThrough(), Layout(2));
        }},
    {"an inlet",
        [](Host& ioHost, FrameRate inRate, const Generator& inSource) {
            return Create<IAudioGenerator>(CreateAudioTrackInletRenderer, ioHost.mContext, inRate,
                std::vector<Unknown>{inSource}, Layout(2));
        }},
    {"a group",
        [](Host& ioHost, FrameRate inRate, const Generator& inSource) {
            // Two tracks, so two lists of delays and two times: the counts have to agree, or a
            // report about them would hide the mistake under test. The bare source comes last,
            // after a track from ClipTrack.
            return Create<IAudioGenerator>(CreateAudioTrackGroupRenderer, ioHost.mContext, inRate,
                AudioGeneratorList{ioHost.ClipTrack(inSource), inSource}, TrackGroupDelays(2, TrackDelays(1)),
                std::vector{kTime_Max, kTime_Min}, Layout(2), nullptr);
        }},
};

// Pulls 40 frames forwards and backwards at each extreme time. The block fits the host's default
// limit, unlike the 65 frames of the cases that are too long, so the time is the one unusual thing
// about the pull.
void PullAtTheEndsOfTime(const Generator& inGenerator)
{
    const TickTime latest(std::numeric_limits<std::int64_t>::max());
    for (const TickTime time : {kelomediatypes::kTime_Invalid, kTime_Min, kTime_Zero, kTime_Max, latest}) {
        for (const bool reverse : {false, true}) {
            AudioBuffer out = MakeBuffer(2, 40, kSilence);
            // The time goes in together with its own negative, so that the extremes reach the
            // prefetch with both signs.
            inGenerator->Prefetch({time, -time}, true);
            inGenerator->GetAudio(time, out, reverse);
            // With an infinite tolerance the size of the samples does not matter. What counts is
            // that the pull comes back without an exception or a report.
            EXPECT_TRUE(Holds(out, kSilence, INFINITY));
        }
    }
}

// Gives each entry of kGenerators the same set of mistakes, so a new kind of generator is covered
// as soon as it has a builder in that table.
void AddMistakesOfEveryGenerator(std::vector<Mistake>& ioMistakes)
{
    for (const auto& generator : kGenerators) {
        const auto add = [&](const std::string& inWhat, Outcome inOutcome, FrameRate inRate,
                             std::function<void(const Generator&)> inUse, HostOptions inOptions = kExport) {
            // Copies the builder, the rate and the use, since the case runs long after the loop
            // variable and the arguments of add are gone. Capturing by reference would leave it
            // with dangling references.
            ioMistakes.push_back({generator.first + inWhat, inOutcome,
                [=](Host& ioHost) { inUse(generator.second(ioHost, inRate, ioHost.Play())); }, inOptions});
        };
        // The use is empty, so the refusal has to come from building the generator and not from a
        // later pull.
        add(" at a rate of zero", kRefused, kFrameRate_Zero, [](auto&) {});
        add(" at a negative rate", kRefused, FrameRate(-1), [](auto&) {});
        // An unset rate is not the same as kFrameRate_Zero: the generator must accept the first
        // and refuse the second.
        add(" at an unset rate", kHarmless, FrameRate(), PullAtTheEndsOfTime);
        add(" at the ends of time", kHarmless, kRate, PullAtTheEndsOfTime);
        add(" pulled too long", kReported, kRate, [](auto& inGenerator) { ExpectSilence(inGenerator, 65); });
        // With a limit of 0 even a single frame is too long. These options replace kExport as a
        // whole, so they have to turn realtime off themselves.
        add(" with a largest block of 0", kReported, kRate,
            [](auto& inGenerator) {
                inGenerator->Preroll();
                ExpectSilence(inGenerator, 1);
            },
            {.mMaxBlock = 0, .mRealtime = false, .mInterval = 0});
    }
}

void AddImpossibleSpeeds(std::vector<Mistake>& ioMistakes)
{
    // None of these can be a playing speed, yet each gets past a plain test for zero. A comparison
    // such as speed <= 0 would stop -1 but let the not-a-number through, because comparisons with
    // it are false.
    for (const double speed : {-1.0, kNaN, double{INFINITY}, 1e300}) {
        const std::string text = std::to_string(speed);
        ioMistakes.push_back({"a speed of " + text, kRefused,
            [=](Host& ioHost) { ioHost.RealtimeItem(ioHost.Play(), {.mSpeed = speed}); }});
        // The scaler gets the reciprocal, so 1e300 arrives as 1e-300 and -1 stays -1. Infinity is
        // handed over as it is, not as the 0 that its reciprocal would give.
        ioMistakes.push_back({"a time-scaler speed of 1 / " + text, kRefused,
            [=](Host& ioHost) {
                ioHost.TimeAlteredItem(ioHost.Play(), {.mSpeed = 2}, {std::isinf(speed) ? speed : 1 / speed});
            },
            kExport});
    }
}

// Nothing is built here: the entries are closures that run later, in Make. The helpers below are
// locals, so an entry that uses one has to capture it by copy, with [=].
std::vector<Mistake> ListMistakes()
{
    const auto content = [](Host& ioHost, const Generator& inContent, FrameRate inRate) {
        return ioHost.Build(
            CreateAudioContentRenderer, inRate, inContent, true, kTime_Min, kTime_Zero, nullptr);
    };
    // Passes the source and the panner on as given, so that a case can leave either of them empty
    // while the other arguments stay valid.
    const auto bareItem = [](Host& ioHost, const Generator& inSource, const Panner& inPanner) {
        return ioHost.Build(CreateRealtimeAudioClipTrackItemRenderer, inSource, AudioProcessorList(),
            inPanner, 1.0, kRate, Brel::MakeRef<TimeShift>(), kTime_Zero);
    };
    // Outside a live context, silence stands in for these.
    const auto unheardTrack
        = [](Host& ioHost, const Generator& inClip, unsigned inNumChannels, FrameRate inRate) {
              // The channel count sets both the panner and the layout, while the clip comes in
              // separately. One case can therefore widen the track to 33 channels, and another
              // keep it at 2 over a clip that has 33.
              return Create<IAudioGenerator>(
                  [](const auto&... inArguments) { return CreateAudioClipTrackRenderer(inArguments...); },
                  ioHost.mContext, inRate, AudioTrackItemList{Place(inClip, 0, 999)}, nullptr, MakeSwitch(),
                  AudioProcessorList{ioHost.Fader({Fixed(1), Fixed(1)})}, ioHost.PassThrough(inNumChannels),
                  Layout(inNumChannels));
          };
    const auto unheardClip = [](Host& ioHost, const Panner& inPanner, FrameRate inRate) {
        return Create<IAudioGenerator>(CreateTimeAlteredAudioClipTrackItemRenderer, ioHost.mContext, inRate,
            ioHost.Play(), AudioProcessorList{}, inPanner, 12.0, false, true, Brel::MakeRef<TimeShift>(),
            kTime_Zero, kTime_Zero, 1.0, kTime_Zero, kTime_Zero);
    };

    std::vector<Mistake> mistakes{
        // Empty references
        {"no context", kReportedAndNull,
            [](Host&) {
                // Both a report and a null exception are due. Where reports throw, the report ends
                // the case first, so the first test expects plain kReported.
                Create<IAudioGenerator>(
                    CreateAudioTrackInletRenderer, nullptr, kRate, std::vector<Unknown>(), Layout(2));
            }},
        {"no context for a fader", kNullReference,
            [](Host&) {
                Create<IAudioProcessor>(CreateAudioFaderRenderer, nullptr, kRate, AudioParameterList());
            }},
        {"nowhere to put the result", kReported,
            [](Host&) { EXPECT_EQ(CreateSilentRenderer({}, nullptr), kResult_Unsupported); }},
        {"no parameter", kNullReference,
            [](Host& ioHost) {
                // The missing parameter stands behind a good one, so looking at the first entry
                // alone would not find it.
                ioHost.Fader({Fixed(1), nullptr});
            }},
        {"no parameter to clone", kNullReference, [](Host& ioHost) { ioHost.Fader({nullptr}); }, kExport},
        {"no effect", kNullReference, [](Host& ioHost) { ioHost.Filter(nullptr); }},
        {"no meter", kNullReference, [](Host& ioHost) { ioHost.Tap(nullptr); }},
        {"no mute switch", kNullReference,
            [](Host& ioHost) { ioHost.MixTrack(ioHost.Play(), {.mMute = {}}); }},
        {"no content", kNullReference, [=](Host& ioHost) { content(ioHost, nullptr, kRate); }},
        {"no source for an item", kNullReference,
            [=](Host& ioHost) { ExpectSilence(bareItem(ioHost, nullptr, ioHost.PassThrough())); }},
        {"no panner for an item", kNullReference,
            [=](Host& ioHost) { ExpectSilence(bareItem(ioHost, ioHost.Play(), nullptr)); }},
        {"no time transform", kNullReference,
            [](Host& ioHost) { ExpectSilence(ioHost.RealtimeItem(ioHost.Play(), {.mTransform = nullptr})); }},
        {"no item", kNullReference, [](Host& ioHost) { ExpectSilence(ioHost.BareTrack({nullptr})); }},
        {"no processor", kNullReference,
            [](Host& ioHost) { ExpectSilence(ioHost.ClipTrack(ioHost.Play(), {.mProcessors = {nullptr}})); }},
        {"no input for a bus", kNullReference, [](Host& ioHost) { ExpectSilence(ioHost.MixTrack(nullptr)); }},
        {"no track", kNullReference, [](Host& ioHost) { ExpectSilence(ioHost.Group({{nullptr}})); }},
        {"a track without a cache", kNullReference,
            [](Host& ioHost) {
                // Both tracks are bare streams, which have no cache. The group in kGenerators is
                // harmless with a bare source in last place, so here it is the earlier track that
                // matters.
                ExpectSilence(ioHost.Group({{ioHost.Play()}, {ioHost.Play()}}));
            }},
        {"a clone of a track over a one-way stream", kNullReference,
            [](Host& ioHost) {
                // The call to Clone is the mistake: the track lies over a time-altered item, which
                // can only be read one way.
                ioHost.ClipTrack(ioHost.RealtimeItem(ioHost.TimeAlteredItem(ioHost.Play(), {})))->Clone();
            },
            kExport},

        // Wrong counts
        {"a panner without its parameter", kReported,
            [](Host& ioHost) {
                // Once the report returns, the track has to play on with its audio unchanged, as
                // though the panner let it through, and not fall silent.
                EXPECT_TRUE(Holds(Pull(ioHost.MixTrack(ioHost.Play(),
                                           {.mPanner = ioHost.Pan(kPanProcessorType_StereoToStereo)}),
                                      0, 8),
                    Position));
            }},
        {"too few delays", kReported,
            [](Host& ioHost) {
                // A track with one send takes two delays, like the {0, 0} given further down, but
                // here there is just {5}. After the report the output must match the source from
                // its first frame, so the 5 is not applied either.
                EXPECT_TRUE(Holds(
                    Pull(ioHost.Group(
                             {{ioHost.ClipTrack(ioHost.Play(), {.mProcessors = {ioHost.Send({})}}), {5}}}),
                        0, 8),
                    Position));
            }},
        {"a group of no tracks", kReported, [](Host& ioHost) { ExpectSilence(ioHost.Group({})); }},
        {"a track pulled too narrow", kReported,
            [](Host& ioHost) { ExpectSilence(ioHost.ClipTrack(ioHost.Play()), 8, 1); }},
        {"an item pulled too narrow", kReported,
            [](Host& ioHost) { ExpectSilence(ioHost.RealtimeItem(ioHost.Play(), {.mSpeed = 2}), 8, 1); }},
        {"a send whose panner is too wide for its track", kReported,
            [](Host& ioHost) {
                // The same key goes to the send and to the bus below, which ties the two together,
                // so the faulty send has a listener within the group.
                const auto key = Brel::MakeRef<Key>();
                const Generator track = ioHost.ClipTrack(ioHost.Play(),
                    {.mProcessors = {ioHost.Send(key, {}, ioHost.Pan(kPanProcessorType_51ToStereo))}});
                ExpectSilence(ioHost.Group({{track, {0, 0}}, {ioHost.Bus({key})}}));
            }},
        {"a cache filled too far", kReported,
            [](Host& ioHost) {
                const Generator track = ioHost.ClipTrack(ioHost.Play());
                // Fills the cache directly with more frames than the largest block, going round
                // the limit on an ordinary pull. The bus then reads the track and must find
                // silence.
                InterfaceRef<ICachedAudioGenerator>(track)->RenderToCache(65, kTime_Zero, false);
                ExpectSilence(ioHost.Bus({track}));
            }},
        {"an effect run too long", kReported,
            [](Host& ioHost) {
                // The block starts out full of sound, so a zero block afterwards shows that it was
                // cleared and not merely left alone.
                AudioBuffer block = MakeBuffer(2, 65, Position);
                ioHost.Filter(Brel::MakeRef<Effect>())->ProcessAudioData(block);
                EXPECT_TRUE(block.IsZero());
            }},
        {"a layout of 33 channels", kRefused, [](Host& ioHost) { ioHost.Inlet({}, 33); }},
        {"an item of 33 channels", kRefused,
            [](Host& ioHost) { ioHost.RealtimeItem(ioHost.Play(), {.mPanner = ioHost.PassThrough(33)}); }},
        {"a track under a stream of 33 channels", kRefused,
            [](Host& ioHost) { ioHost.ClipTrack(ioHost.Play(Brel::MakeRef<Stream>(33))); }},
        {"a multicam with a camera of 33 channels", kRefused,
            [](Host& ioHost) {
                ioHost.Build(CreateAudioContentMulticamRenderer, kRate,
                    AudioGeneratorList{ioHost.Play(Brel::MakeRef<Stream>(33))}, MakeSwitch(), false,
                    kTime_Zero, kTime_Zero);
            }},
        {"a send whose panner has 33 channels", kRefused,
            [](Host& ioHost) { ioHost.Send({}, {}, ioHost.PassThrough(33)); }},
        {"a track never heard, of 33 channels", kRefused,
            [=](Host& ioHost) { unheardTrack(ioHost, ioHost.Play(), 33, kRate); }, kExport},
        {"a track never heard, under a stream of 33 channels", kRefused,
            [=](Host& ioHost) { unheardTrack(ioHost, ioHost.Play(Brel::MakeRef<Stream>(33)), 2, kRate); },
            kExport},
        {"a track never heard, at a rate of zero", kRefused,
            [=](Host& ioHost) { unheardTrack(ioHost, ioHost.Play(), 2, kFrameRate_Zero); }, kExport},
        {"a silent clip of 33 channels", kRefused,
            [=](Host& ioHost) { unheardClip(ioHost, ioHost.PassThrough(33), kRate); }, kExport},
        {"a silent clip at a rate of zero", kRefused,
            [=](Host& ioHost) { unheardClip(ioHost, ioHost.PassThrough(), kFrameRate_Zero); }, kExport},
        {"a buffer of 33 channels", kReported,
            [](Host& ioHost) {
                // The buffer is cut down to kMaxAudioBufferChannels. The track's two channels
                // still arrive whole, and the channels beyond them hold zero.
                const AudioBuffer out = Pull(ioHost.ClipTrack(ioHost.Play()), 0, 8, {.mNumChannels = 33});
                EXPECT_EQ(out.GetNumChannels(), kMaxAudioBufferChannels);
                EXPECT_TRUE(Holds(out, [](unsigned inChannel, auto inFrame) {
                    return inChannel < 2 ? Position(inChannel, inFrame) : 0.0f;
                }));
            }},
        {"a view of 33 channels", kReported,
            [](Host&) {
                AudioSubBuffer view;
                view.Init(33);
                EXPECT_EQ(view.GetNumChannels(), kMaxAudioBufferChannels);
            }},
        {"a linear resampler of 2^31 channels", kReported,
            [](Host&) {
                // Twice 1u << 31 wraps round to 0 in 32 bits, so a size worked out from the raw
                // count could come out far too small. After the report each channel of a
                // full-width buffer must still be served.
                ExpectEveryChannelResampled(MakeResampler(kelomediatypes::kRenderQuality_Linear, 1u << 31));
            }},
        {"a cubic resampler of 2^31 channels", kReported,
            [](Host&) {
                ExpectEveryChannelResampled(
                    MakeResampler(kelomediatypes::kRenderQuality_CubicHigh, 1u << 31));
            }},
        {"a sinc resampler of 33 channels", kReported,
            [](Host&) {
                ExpectEveryChannelResampled(MakeResampler(kelomediatypes::kRenderQuality_SincLow, 33));
            }},
        {"an up-sampler of 2^31 channels", kReported,
            [](Host&) {
                // This factory takes the rates and the channel count itself, so there is no Init
                // and the report comes from the creation.
                ExpectEveryChannelResampled(AudioResamplerFactory::CreateSpecializedResampler(
                    FrameRate::FromFramesPerSecond(24000), kRate, 1u << 31));
            }},
        {"a track of no channels", kHarmless,
            [](Host& ioHost) {
                // The track has no channels, yet the pull asks for two, which must both be silent.
                ExpectSilence(ioHost.Bus({}, {.mProcessors = {ioHost.Fader({Fixed(2)})}, .mNumChannels = 0}));
            }},

        // Extreme values
        {"an unknown panner", kRefused, [](Host& ioHost) { ioHost.Pan(PanProcessorType{20}); }},
        {"a speed of 0", kRefused, [](Host& ioHost) { ioHost.RealtimeItem(ioHost.Play(), {.mSpeed = 0}); }},
        {"a speed next to 0", kHarmless,
            [](Host& ioHost) {
                // Unlike a speed of 0 this one is accepted, so the item has to cope with the
                // extreme times that come from combining it with the ends of time.
                PullAtTheEndsOfTime(ioHost.RealtimeItem(ioHost.Play(), {.mSpeed = 1e-300}));
            }},
        {"a time-scaler speed out of range", kHarmless,
            [](Host& ioHost) { ExpectSilence(ioHost.TimeAlteredItem(ioHost.Play(), {.mSpeed = 2}, {50.0})); },
            kExport},
        {"content at a rate of zero", kRefused,
            [=](Host& ioHost) { content(ioHost, ioHost.Play(), kFrameRate_Zero); }},
        {"content at an unset rate", kHarmless,
            [=](Host& ioHost) { PullAtTheEndsOfTime(content(ioHost, ioHost.Play(), FrameRate())); }},
        {"the longest delay", kOutOfMemory,
            [](Host& ioHost) {
                // The largest 32-bit count asks for more delay memory than can be had. The
                // allocation failure must come out as std::bad_alloc, neither swallowed nor turned
                // into a refusal.
                ioHost.Group({{ioHost.Bus({}), {0xFFFFFFFF}}});
            }},
        {"gains that are no numbers", kHarmless,
            [](Host& ioHost) {
                const Panner panner = ioHost.Pan(kPanProcessorType_StereoToStereo, {Fixed(kPoison)});
                const Generator track = ioHost.ClipTrack(
                    ioHost.Play(1), {.mProcessors = {ioHost.Fader({Fixed(kPoison)})}, .mPanner = panner});
                // The result is not looked at: the pull is there to send the bad gains through the
                // fader and the panner.
                Pull(track, 0, 8);
                // A second track on the same host, with silent input and an ordinary gain, must
                // stay silent. A not-a-number left behind in anything the two share would show
                // here.
                ExpectSilence(ioHost.ClipTrack(ioHost.Play(2, kSilence),
                    {.mPanner = ioHost.Pan(kPanProcessorType_StereoToStereo, {Fixed(0.5f)})}));
            }},
    };
    AddMistakesOfEveryGenerator(mistakes);
    AddImpossibleSpeeds(mistakes);
    return mistakes;
}

/// What came out of a mistake, other than a contract report that returned.
Outcome Make(const Mistake& inMistake)
{
    try {
        // Built inside the try, so an exception from the host's own construction is sorted like
        // one from the mistake. Any exception not listed below leaves the function and fails the
        // test, and the mistakes after it are not run.
        Host host(inMistake.mOptions);
        inMistake.mMake(host);
        // Reached whenever nothing was thrown, also after a report that returned. Telling those
        // two apart is left to the caller, which has the recorder.
        return kHarmless;
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.mResult, kResult_Unsupported);
        return kRefused;
    } catch (const Brel::NullInterfaceException&) {
        return kNullReference;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    } catch (const kelocore::config::Error&) {
        return kReported;
    }
}

TEST(HostMistakes, HaveTheirOutcomeWhenReportsThrow)
{
    for (const Mistake& mistake : ListMistakes()) {
        SCOPED_TRACE(mistake.mName);
        // A throwing report ends the case before the null reference is used, so kReportedAndNull
        // shrinks to kReported here.
        EXPECT_EQ(Make(mistake), mistake.mOutcome == kReportedAndNull ? kReported : mistake.mOutcome);
    }
}

TEST(HostMistakes, GoOnSafelyWhenReportsReturn)
{
    for (const Mistake& mistake : ListMistakes()) {
        SCOPED_TRACE(mistake.mName);
        // Has to exist before Make runs, so that reports return instead of throwing. A new one for
        // each mistake keeps the reports of one case from counting for the next.
        const ContractRecorder recorder;
        Outcome outcome = Make(mistake);
        // Only these two outcomes change when there are reports. A refusal that also made a report
        // stays kRefused, and the check below then fails it.
        if (!recorder.GetReports().empty() && (outcome == kHarmless || outcome == kNullReference))
            outcome = outcome == kHarmless ? kReported : kReportedAndNull;
        EXPECT_EQ(outcome, mistake.mOutcome);
        if (outcome == kRefused) {
            // Comparing the descriptions with an empty list, rather than asking whether there are
            // any, prints the unexpected reports when the check fails.
            EXPECT_EQ(recorder.Describe(), std::vector<std::string>()) << "A refusal comes without a report.";
        }
    }
}

} // namespace
} // namespace Cx::Testing
