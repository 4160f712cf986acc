#pragma once

#include "AudioRender/Context/AudioRenderContext.h"

#include <Cantrix/Host/IAudioFilter.h>
#include <Cantrix/ILiveAudioParameterOwner.h>

#include <limits>
#include <memory>

namespace Cx {

/// The automatable parameters of a processor or a panner, and their current values. The track or item that
/// holds the owner finds this base by its id, and updates the values before each run of frames.
class ParameterOwnerMixin : public Brel::Extends<ILiveAudioParameterOwner> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"7667d6d4-9c50-47e2-833f-25aaec154577"};

    ~ParameterOwnerMixin() override;

    void CollectLiveParameters(LiveAudioParameterMap& ioParameters) final;

    virtual void UpdateParameterValues(TickTime inTime);

    /// The first time after `inTime` at which any parameter changes; `kTime_Max` if none does.
    TickTime GetNextParameterChangeTime(TickTime inTime) const;

protected:
    static constexpr std::size_t kNoBoolean = std::numeric_limits<std::size_t>::max();

    struct ParameterOptions {
        std::size_t mBooleanIndex = kNoBoolean; ///< of the one parameter that is a switch
        bool mComponentFlag = false;            ///< handed to `Setup`
        bool mLiveFlag = true;                  ///< reported by `CollectLiveParameters`
        bool mAllowClone = true; ///< false keeps the host's objects even where they are not live
    };

    /// Takes the host's own objects where they are live, and elsewhere the context's one clone of each.
    void InitParameters(const AudioParameterList& inParams, FrameRate inRate, AudioRenderContext& ioContext,
        ParameterOptions inOptions);

    /// For a clone: the same parameter objects, with caches and values of its own.
    void CopyParameters(const ParameterOwnerMixin& inOther);

    /// For a clone that needs parameter objects of its own.
    void CloneParameters(const ParameterOwnerMixin& inOther, FrameRate inRate, unsigned inParameterBlockSize);

    /// Lets each parameter but the switch drive the effect's parameter of the same rank.
    void AttachFilterControls(const InterfaceRef<IAudioFilter>& inFilter);

    /// The value at the last update, 0 before the first; `inNeutral` if the host left the parameter out.
    float GetParameterValue(std::size_t inIndex, float inNeutral) const
    {
        return inIndex < mParams.size() ? mParams[inIndex].mValue : inNeutral;
    }

    std::size_t GetNumParameterValues() const { return mParams.size(); }
    bool GetBooleanValue() const { return mBooleanValue; }

    /// Whether the switch is set at time zero and never changes after it.
    bool IsBooleanParameterConstantlyTrue() const;

private:
    struct Parameter {
        InterfaceRef<IRenderableAudioComponentParam> mObject; ///< never empty
        std::unique_ptr<Vq::KeyframeCacheBase> mCache;
        float mValue = 0.0f;

        template <class T>
        T Evaluate(TickTime inTime) const;
    };

    void Append(const InterfaceRef<IRenderableAudioComponentParam>& inObject);

    std::vector<Parameter> mParams;
    ParameterOptions mOptions;
    bool mBooleanValue = false;
};

/// Passes the call on, if the object has parameters or holds any.
template <class Interface>
void CollectLiveParametersOf(const InterfaceRef<Interface>& inObject, LiveAudioParameterMap& ioParameters)
{
    if (auto* owner = Brel::Find<ILiveAudioParameterOwner>(inObject))
        owner->CollectLiveParameters(ioParameters);
}

} // namespace Cx
