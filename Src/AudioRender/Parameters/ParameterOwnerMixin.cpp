/*
 * Keeps a list of parameter objects, each with a keyframe cache, and samples them at the times it
 * is given. The list is filled by `InitParameters`, `CopyParameters` or `CloneParameters`;
 * `UpdateParameterValues` then stores the values that the getters return until the next update. A
 * parameter's position in the list is its index, and one index may be set aside for a switch,
 * which is evaluated as a bool.
 */
#include "AudioRender/Parameters/ParameterOwnerMixin.h"

#include <Cantrix/AudioFilterControl.h>

#include <algorithm>

namespace Cx {

namespace {

// Looks among the context's clones first, so that owners which share a parameter also share its
// clone.
InterfaceRef<IRenderableAudioComponentParam> GetContextClone(
    const InterfaceRef<IRenderableAudioComponentParam>& inParam, AudioRenderContext& ioContext)
{
    auto& clones = ioContext.GetConstructor().GetParameterClones();
    auto clone = clones.Find(inParam);
    if (!clone) {
        clone = inParam->Clone(true);
        clones.Register(inParam, clone);
    }
    return clone;
}

} // namespace

template <class T>
T ParameterOwnerMixin::Parameter::Evaluate(TickTime inTime) const
{
    Vq::Keyframe<T> keyframe;
    mObject->Evaluate(inTime, mCache.get(), &keyframe);
    return keyframe.GetValue();
}

ParameterOwnerMixin::~ParameterOwnerMixin()
{
    for (const Parameter& parameter : mParams)
        parameter.mObject->Detach();
}

void ParameterOwnerMixin::InitParameters(const AudioParameterList& inParams, FrameRate inRate,
    AudioRenderContext& ioContext, ParameterOptions inOptions)
{
    // `Append` compares against `mBooleanIndex`, so the options must be in place before the first
    // parameter is added.
    mOptions = inOptions;
    const bool takesClones = ioContext.IsNestedOrNotRealtime() && inOptions.mAllowClone;
    for (const auto& param : inParams) {
        const auto object = takesClones ? GetContextClone(param, ioContext) : param;
        object->Setup(ioContext.GetParameterBlockSize(), inRate, inOptions.mComponentFlag);
        Append(object);
    }
}

void ParameterOwnerMixin::CopyParameters(const ParameterOwnerMixin& inOther)
{
    mOptions = inOther.mOptions;
    for (const Parameter& parameter : inOther.mParams)
        Append(parameter.mObject);
}

void ParameterOwnerMixin::CloneParameters(
    const ParameterOwnerMixin& inOther, FrameRate inRate, unsigned inParameterBlockSize)
{
    mOptions = inOther.mOptions;
    for (const Parameter& parameter : inOther.mParams) {
        const auto clone = parameter.mObject->Clone(false);
        clone->Setup(inParameterBlockSize, inRate, false);
        Append(clone);
    }
}

void ParameterOwnerMixin::Append(const InterfaceRef<IRenderableAudioComponentParam>& inObject)
{
    // The size before the insertion is the new parameter's index. The cache must be of the type
    // with which `Evaluate` is later called for that index.
    if (mParams.size() == mOptions.mBooleanIndex)
        mParams.push_back({inObject, std::make_unique<Vq::KeyframeCache<Vq::Keyframe<bool>>>()});
    else
        mParams.push_back({inObject, std::make_unique<Vq::KeyframeCache<Vq::Keyframe<float>>>()});
}

void ParameterOwnerMixin::AttachFilterControls(const InterfaceRef<IAudioFilter>& inFilter)
{
    unsigned effectIndex = 0;
    for (std::size_t i = 0; i < mParams.size(); ++i) {
        // The effect does not count the switch: with the switch at 0, parameter 1 drives the
        // effect's parameter 0, and parameter 2 its parameter 1.
        if (i != mOptions.mBooleanIndex)
            mParams[i].mObject->AttachControl(
                Brel::MakeObject<AudioFilterControl>(inFilter, effectIndex++), true);
    }
}

void ParameterOwnerMixin::CollectLiveParameters(LiveAudioParameterMap& ioParameters)
{
    for (const Parameter& parameter : mParams) {
        if (parameter.mObject->IsLive())
            ioParameters.emplace(parameter.mObject, mOptions.mLiveFlag);
    }
}

void ParameterOwnerMixin::UpdateParameterValues(TickTime inTime)
{
    std::size_t index = 0;
    for (Parameter& parameter : mParams) {
        // The switch's value is kept apart, and its own `mValue` stays 0.
        if (index++ == mOptions.mBooleanIndex)
            mBooleanValue = parameter.Evaluate<bool>(inTime);
        else
            parameter.mValue = parameter.Evaluate<float>(inTime);
    }
}

TickTime ParameterOwnerMixin::GetNextParameterChangeTime(TickTime inTime) const
{
    TickTime next = kTime_Max;
    for (const Parameter& parameter : mParams)
        next = std::min(next, parameter.mObject->GetNextKeyframeTime(inTime, parameter.mCache.get()));
    return next;
}

bool ParameterOwnerMixin::IsBooleanParameterConstantlyTrue() const
{
    // `kNoBoolean` is the largest index there is, so one test covers both an owner without a
    // switch and a host that left it out.
    if (mOptions.mBooleanIndex >= mParams.size())
        return false;
    const Parameter& parameter = mParams[mOptions.mBooleanIndex];
    const TickTime next = parameter.mObject->GetNextKeyframeTime(kTime_Zero, parameter.mCache.get());
    return parameter.Evaluate<bool>(kTime_Zero) && next == kTime_Max;
}

} // namespace Cx
