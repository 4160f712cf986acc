#pragma once

#include <kelocore/Guid.h>

#include <concepts>
#include <cstdint>

namespace Brel {

/// 0 for success, negative for failure. A positive result is no failure.
using Result = std::int32_t;

inline constexpr Result kResult_Success = 0;
inline constexpr Result kResult_NoInterface = static_cast<Result>(0xA00A0001);

constexpr bool Failed(Result inResult)
{
    return inResult < 0;
}

using InterfaceID = kelocore::utility::Guid;

/// A type that objects can be asked for, because it has a `kInterfaceID`.
template <class T>
concept Identified = std::same_as<decltype(T::kInterfaceID), const InterfaceID>;

/// The base of every interface. Hold objects through `InterfaceRef` and write them with `Implements`;
/// neither leaves a reason to call these operations by hand.
class BrelUnknown {
public:
    static constexpr InterfaceID kInterfaceID{"4f9cb3f7-c5df-4f33-b5a5-784cdf9c3fb9"};

    /// References may be taken and dropped on any thread. The last `Release` destroys the object.
    virtual void AddRef() = 0;
    virtual void Release() = 0;

    virtual ~BrelUnknown() = default;

    /// `FindInterface`, and one `AddRef` if it succeeds.
    virtual Result QueryInterface(const InterfaceID& inID, void** outObject) = 0;

    /// Gives the object as the type with that id, or null and `kResult_NoInterface`.
    /// The answer for `BrelUnknown` itself is the object's identity: the same through all its interfaces.
    virtual Result FindInterface(const InterfaceID& inID, void** outObject) = 0;

protected:
    BrelUnknown() = default;
    BrelUnknown(const BrelUnknown&) = delete;
    BrelUnknown& operator=(const BrelUnknown&) = delete;
};

} // namespace Brel
