#pragma once

#include <Brel/BrelUnknown.h>
#include <Brel/Exception.h>

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace Brel {

/// `inObject` seen as a `T`, or null if it is none. Takes no reference.
template <class T, class From>
T* Find(From* inObject)
{
    // An object has a `BrelUnknown` in each of its interfaces, and only it knows which is its identity.
    if constexpr (std::is_convertible_v<From*, T*> && !std::is_same_v<T, BrelUnknown>) {
        return inObject;
    } else {
        static_assert(Identified<T>, "Only a type with a kInterfaceID of its own can be looked up.");
        void* found = nullptr;
        if (inObject)
            inObject->FindInterface(T::kInterfaceID, &found);
        return static_cast<T*>(found);
    }
}

/// A counted reference to an object, seen through the interface `T`. Using an empty one throws
/// `NullInterfaceException`.
///
/// A reference converts implicitly to one of a base. Any other conversion is explicit, asks the object,
/// and gives an empty reference if the object lacks the interface:
///
///     InterfaceRef<IAudioTrackRenderableItem> item(generator);
template <class T>
class InterfaceRef {
public:
    constexpr InterfaceRef() = default;
    constexpr InterfaceRef(std::nullptr_t) {}

    explicit InterfaceRef(T* inObject)
        : mObject(inObject)
    {
        if (mObject)
            mObject->AddRef();
    }

    template <class From>
    explicit InterfaceRef(From* inObject)
        : InterfaceRef(Find<T>(inObject))
    {
    }

    InterfaceRef(const InterfaceRef& inOther)
        : InterfaceRef(inOther.mObject)
    {
    }

    InterfaceRef(InterfaceRef&& ioOther) noexcept
        : mObject(std::exchange(ioOther.mObject, nullptr))
    {
    }

    template <class From>
    explicit(!std::is_base_of_v<T, From>) InterfaceRef(const InterfaceRef<From>& inOther)
        : InterfaceRef(Find<T>(inOther.mObject))
    {
    }

    /// Takes the other's reference over if the conversion succeeds.
    template <class From>
    explicit(!std::is_base_of_v<T, From>) InterfaceRef(InterfaceRef<From>&& ioOther)
        : mObject(Find<T>(ioOther.mObject))
    {
        if (mObject)
            ioOther.mObject = nullptr;
    }

    ~InterfaceRef()
    {
        if (mObject)
            mObject->Release();
    }

    /// The new object is stored before the old one is released.
    InterfaceRef& operator=(InterfaceRef inOther) noexcept
    {
        std::swap(mObject, inOther.mObject);
        return *this;
    }

    T* Get() const { return mObject; }
    T& operator*() const { return Dereference(mObject); }
    T* operator->() const { return &Dereference(mObject); }
    explicit operator bool() const { return mObject != nullptr; }

    bool operator==(std::nullptr_t) const { return mObject == nullptr; }

    /// By address, for ordered containers.
    bool operator<(const InterfaceRef& inOther) const { return std::less<T*>()(mObject, inOther.mObject); }

private:
    template <class>
    friend class InterfaceRef;

    T* mObject = nullptr;
};

template <class T, class From>
T* Find(const InterfaceRef<From>& inObject)
{
    return Find<T>(inObject.Get());
}

/// Whether two references are to one object, through whichever interfaces. Two empty ones are equal.
/// Throws `IllegalComparisonException` if an object does not answer `BrelUnknown`.
template <class Left, class Right>
bool InterfaceRefIdentityEquals(const InterfaceRef<Left>& inLeft, const InterfaceRef<Right>& inRight)
{
    if (!inLeft || !inRight)
        return !inLeft && !inRight;
    const BrelUnknown* left = Find<BrelUnknown>(inLeft);
    const BrelUnknown* right = Find<BrelUnknown>(inRight);
    if (!left || !right)
        throw IllegalComparisonException();
    return left == right;
}

template <class Left, class Right>
bool operator==(const InterfaceRef<Left>& inLeft, const InterfaceRef<Right>& inRight)
{
    return InterfaceRefIdentityEquals(inLeft, inRight);
}

/// A new object, and the first reference to it.
template <class T, class... Arguments>
InterfaceRef<T> MakeRef(Arguments&&... inArguments)
{
    return InterfaceRef<T>(new T(std::forward<Arguments>(inArguments)...));
}

} // namespace Brel

template <class T>
struct std::hash<Brel::InterfaceRef<T>> {
    std::size_t operator()(const Brel::InterfaceRef<T>& inRef) const
    {
        return std::hash<Brel::BrelUnknown*>()(Brel::Find<Brel::BrelUnknown>(inRef));
    }
};
