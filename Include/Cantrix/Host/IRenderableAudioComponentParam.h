#pragma once

#include <Cantrix/Types.h>
#include <Vq/KeyframeCache.h>
#include <Vq/ParamValue.h>

#include <vector>

namespace Cx {

/// An automatable parameter. How its value follows from keyframes is the host's affair; the engine evaluates
/// it at the start of each run of frames and holds the value for that run.
///
/// `Evaluate` and `GetNextKeyframeTime` are called during a pull. The keyframes that they are given, in the
/// cache too, are `Vq::Keyframe<bool>` for an off or bypass switch and `Vq::Keyframe<float>` otherwise.
class IRenderableAudioComponentParam : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"a94d0c67-1e52-48bb-b6c3-d7f2058e4a19"};

    /// An independent parameter. The flag is true for the one copy that a context uses wherever the host's
    /// objects are not live, and false for the copy that goes with a cloned effect.
    virtual InterfaceRef<IRenderableAudioComponentParam> Clone(bool inForContext) = 0;

    /// Called each time a processor or panner takes the parameter, with the context's parameter interval in
    /// frames and its flag for that kind of owner.
    virtual void Setup(unsigned inParameterBlockSize, const FrameRate& inRate, bool inComponentFlag) = 0;

    /// Sets the keyframe's value to the parameter's at `inTime`.
    virtual void Evaluate(
        const TickTime& inTime, Vq::KeyframeCacheBase* ioCache, Vq::KeyframeBase* outKeyframe)
        = 0;

    /// When the value next changes after `inTime`: `kTime_Max` for never, `inTime` itself during a ramp.
    virtual TickTime GetNextKeyframeTime(const TickTime& inTime, Vq::KeyframeCacheBase* ioCache) = 0;

    /// Whether `ILiveAudioParameterOwner::CollectLiveParameters` should list it.
    virtual bool IsLive() = 0;

    /// Hands the clone of an effect's parameter the control through which it sets the cloned effect.
    /// The engine always passes true.
    virtual void AttachControl(Brel::ObjectPtr<Vq::ParamValue<float>> inControl, bool inOption) = 0;

    /// Called by each owner as it is destroyed, clones that shared the parameter included.
    virtual void Detach() = 0;
};

using AudioParameterList = std::vector<InterfaceRef<IRenderableAudioComponentParam>>;

} // namespace Cx
