#pragma once

#include <Brel/ObjectPtr.h>
#include <Vq/ValueType.h>
#include <kelocore/Export.h>

#include <string>

namespace Vq {

class ParamValueBase {
public:
    virtual ~ParamValueBase() = default;
    virtual std::uint32_t GetValueType() const = 0;
};

/// A number with twelve significant digits, without trailing zeros.
CANTRIX_API std::u16string FormatParamValue(double inValue);

/// The current value of a parameter. Derived classes keep the value elsewhere, for instance in an effect.
template <class T>
class ParamValue : public ParamValueBase {
public:
    explicit ParamValue(T inValue = {})
        : mValue(inValue)
    {
    }

    std::uint32_t GetValueType() const override { return kValueType<T>; }
    virtual void Set(const T& inValue) { mValue = inValue; }
    virtual T Get() const { return mValue; }
    virtual std::u16string ToText() const { return FormatParamValue(mValue); }
    virtual Brel::ObjectPtr<ParamValue> Clone() const { return Brel::MakeObject<ParamValue>(mValue); }

private:
    T mValue;
};

} // namespace Vq
