/*
 * Ties a parameter value to one parameter of an effect: a new value goes to the effect as well as
 * to the base.
 */
#include <Cantrix/AudioFilterControl.h>

namespace Cx {

// The base reads the effect before `mFilter` is initialised, and so before `inFilter` is moved
// from.
AudioFilterControl::AudioFilterControl(InterfaceRef<IAudioFilter> inFilter, unsigned inIndex)
    : ParamValue(inFilter->GetParameter(inIndex))
    , mFilter(std::move(inFilter))
    , mIndex(inIndex)
{
}

void AudioFilterControl::Set(const float& inValue)
{
    mFilter->SetParameter(mIndex, inValue);
    ParamValue::Set(inValue);
}

std::u16string AudioFilterControl::ToText() const
{
    return mFilter->GetParameterText(mIndex);
}

Brel::ObjectPtr<Vq::ParamValue<float>> AudioFilterControl::Clone() const
{
    return Brel::MakeObject<AudioFilterControl>(mFilter, mIndex);
}

} // namespace Cx
