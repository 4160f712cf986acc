#pragma once

#include <Cantrix/Host/IAudioFilter.h>
#include <Vq/ParamValue.h>

namespace Cx {

/// One parameter of a host's effect, in the form in which a parameter object drives it.
class CANTRIX_API AudioFilterControl : public Vq::ParamValue<float> {
public:
    /// Reads the effect's current value. `Get` answers the last value read or set, without asking again.
    AudioFilterControl(InterfaceRef<IAudioFilter> inFilter, unsigned inIndex);

    void Set(const float& inValue) override;

    /// The effect's own display text.
    std::u16string ToText() const override;

    Brel::ObjectPtr<ParamValue> Clone() const override;

private:
    InterfaceRef<IAudioFilter> mFilter;
    unsigned mIndex;
};

} // namespace Cx
