// The parameters, processors and panners of a random edit.

#include "WholeEngine/RandomEdit.h"

namespace Cx::Testing {

// Builds parameters, processors and panners from values that mostly come from `mDice`, so the
// order of the draws decides what a seed builds. `MakeParam` turns a value picker into keyframes,
// and the processors and panners take their levels, switches and positions from it.
// `MakeProcessor` and `MakePanner` hand `Choose` a table of weighted builders. A send draws a
// panner of its own, and routed panners share `MakeMatrix` with the channel matrix processor.
InterfaceRef<Param> RandomEdit::MakeParam(const std::function<float()>& inPickValue)
{
    Keyframes keyframes{{0, inPickValue()}};
    // The draw is made once, in the initializer. With 0 the parameter keeps its single value from
    // frame 0.
    for (int more = Uses(kAutomation, 4) ? mDice.Between(1, 5) : 0; more > 0; --more) {
        const int frame = mDice.Between(1, kLength);
        // A frame drawn twice keeps the later value, so there may be fewer keyframes than draws.
        // Frame 0 is never overwritten.
        keyframes[frame] = inPickValue();
    }
    return Automated(keyframes);
}

InterfaceRef<Param> RandomEdit::MakeFraction()
{
    return MakeParam([&] { return mDice.Fraction(); });
}

InterfaceRef<Param> RandomEdit::MakeGain()
{
    return MakeParam([&] { return mDice.Gain(); });
}

InterfaceRef<Param> RandomEdit::MakeOffSwitch()
{
    // Picked anew for each keyframe, so an automated switch can change during the edit.
    return MakeParam([&] { return Sometimes("switched off", 10) ? 1.0f : 0.0f; });
}

AudioChannelMatrix RandomEdit::MakeMatrix(unsigned inFrom, unsigned inTo)
{
    AudioChannelMatrix matrix;
    for (unsigned input = 0; input < inFrom; ++input) {
        // Input 0 always gets an output, so the matrix is not empty if there is an input. Others
        // may get none. `inTo` must not be 0, as `Below` divides by it.
        for (int count = input == 0 ? 1 : mDice.Pick({0, 1, 1, 2}); count > 0; --count)
            matrix[input].insert(mDice.Below(mDice.OneIn(2) ? inTo : std::min(inTo, 2u)));
    }
    return matrix;
}

Processor RandomEdit::MakeProcessor(unsigned inChannels)
{
    return Choose<Processor>({
        {"fader", 2,
            [&] {
                return mHost.Fader({MakeGain(), MakeOffSwitch()});
            }},
        {"filter", 3, [&] { return MakeFilter(inChannels); }},
        {"meter", 1, [&] { return mHost.Tap(mWatcher); }},
        {"channel matrix", 1, [&] { return mHost.Matrix(MakeMatrix(inChannels, inChannels)); }},
    });
}

Processor RandomEdit::MakeFilter(unsigned inChannels)
{
    const std::uint32_t delay = PickDelay();
    const float lowPass = Uses(kLowPass, 3) ? mDice.Pick({0.5f, 0.1f, 0.02f}) : 0.0f;
    const auto effect = Brel::MakeRef<Effect>(1.0f, delay, lowPass);
    // The callback holds its own copy of `mWatcher` and does not reach through this object.
    effect->mOnBlock = [watcher = mWatcher](AudioBuffer& inBuffer) { watcher->MeterAudioData(inBuffer); };
    const auto gain = MakeGain();
    gain->mControl = Brel::MakeObject<AudioFilterControl>(effect, 0);
    // The switch comes before the gain here, the other way round than for a fader or a send.
    return mHost.Filter(effect, {MakeOffSwitch(), gain}, inChannels);
}

Processor RandomEdit::MakeSend(unsigned inChannels, const Unknown& inKey)
{
    // Drawn in a statement of its own: as a call argument, its draws could come before or after
    // those of the gain.
    const Panner panner = MakePanner(inChannels, PickWidthFor(inChannels));
    return mHost.Send(inKey, {MakeGain(), MakeOffSwitch()}, panner);
}

AudioParameterList RandomEdit::MakeSurroundPosition()
{
    // Braces evaluate from left to right, which keeps the draws in a fixed order.
    return {MakeFraction(), MakeFraction(), MakeFraction(), Uses(kLfeFeeds, 2) ? MakeGain() : Fixed(0.0f)};
}

Panner RandomEdit::MakePanner(unsigned inFrom, unsigned inTo)
{
    // The laws outweigh the copying panner, which fits everywhere.
    const auto between = [&](unsigned inInputs, unsigned inOutputs) {
        // From 2 to 6 channels, "stereo to 5.1" weighs 4, "routed stereo" 2 and the copying panner
        // 1; all others weigh 0.
        return inFrom == inInputs && inTo == inOutputs ? 4u : 0u;
    };
    const auto from = [&](unsigned inInputs) { return between(inInputs, inTo) / 2; };

    // The inner lambda copies `inType`, which is gone by the time it runs. Nothing is drawn until
    // then.
    const auto plain = [&](PanProcessorType inType) { return [=, this] { return mHost.Pan(inType); }; };
    const auto panned
        = [&](PanProcessorType inType) { return [=, this] { return mHost.Pan(inType, {MakeFraction()}); }; };
    const auto placed = [&](PanProcessorType inType) {
        return [=, this] { return mHost.Pan(inType, MakeSurroundPosition()); };
    };
    const auto routed = [&](PanProcessorType inType, std::size_t inNumParams) {
        return [=, this] {
            AudioParameterList params(inNumParams);
            // With a count of 0, as for "routed 5.1", the list stays empty and nothing is drawn.
            std::ranges::generate(params, [&] { return MakeFraction(); });
            return mHost.Route(inType, static_cast<int>(inTo), MakeMatrix(inFrom, inTo), params);
        };
    };

    return Choose<Panner>({
        {"copying panner", 1, [&] { return mHost.Convert(inFrom, inTo, MakeMatrix(inFrom, inTo)); }},
        {"no panner", between(inTo, inTo), [&] { return mHost.PassThrough(inTo); }},
        {"stereo balance", between(2, 2), panned(kPanProcessorType_StereoToStereo)},
        {"mono to stereo", between(1, 2), panned(kPanProcessorType_MonoToStereo)},
        {"balance of 32", between(32, 32), panned(kPanProcessorType_16ChannelBalance)},
        {"mono to 5.1", between(1, 6), placed(kPanProcessorType_MonoTo51)},
        {"stereo to 5.1", between(2, 6), placed(kPanProcessorType_StereoTo51)},
        {"stereo to mono", between(2, 1), plain(kPanProcessorType_StereoToMono)},
        {"5.1 to mono", between(6, 1), plain(kPanProcessorType_51ToMono), kSurroundDownMixes},
        {"5.1 to stereo", between(6, 2), plain(kPanProcessorType_51ToStereo), kSurroundDownMixes},
        {"32 to mono", between(32, 1), plain(kPanProcessorType_16ChannelToMono)},
        {"32 to 5.1", between(32, 6), plain(kPanProcessorType_16ChannelTo51)},
        {"mono routed to 5.1", between(1, 6), routed(kPanProcessorType_MonoTo51, 4)},
        {"routed mono", from(1), routed(kPanProcessorType_MonoTo16Channel, 1)},
        {"routed stereo", from(2), routed(kPanProcessorType_StereoTo16Channel, 1)},
        {"routed 5.1", from(6), routed(kPanProcessorType_51To16Channel, 0)},
    });
}

} // namespace Cx::Testing
