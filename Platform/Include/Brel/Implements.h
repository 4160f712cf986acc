#pragma once

#include <Brel/BrelUnknown.h>
#include <Brel/InterfaceRef.h>

#include <atomic>
#include <cstdint>

namespace Brel {

namespace Detail {

/// The interface at the far end of a class's chain of first bases.
template <class T>
struct FirstInterfaceOf {
    using Type = T;
};

template <class T>
requires requires
{
    typename T::FirstInterface;
}
struct FirstInterfaceOf<T> {
    using Type = typename T::FirstInterface;
};

} // namespace Detail

/// The base of an abstract class that gathers interfaces: a mixin, or an interface that extends another.
/// Whatever implements that class answers the ids of all these bases too. The first is an interface; the
/// others may be any classes.
template <class First, class... Others>
class Extends
    : public First
    , public Others... {
public:
    using FirstInterface = typename Detail::FirstInterfaceOf<First>::Type;

    /// Hides the ids of the bases, so that a class without an id of its own is never taken for one of them.
    static constexpr std::nullptr_t kInterfaceID{};

    // One name for the operations that every interface brings along.
    void AddRef() override = 0;
    void Release() override = 0;
    Result QueryInterface(const InterfaceID& inID, void** outObject) override = 0;
    Result FindInterface(const InterfaceID& inID, void** outObject) override = 0;

protected:
    /// Looks among the bases of `T` first, and then at `T` itself.
    template <class T>
    static void* FindIn(T* inObject, const InterfaceID& inID)
    {
        if constexpr (requires { typename T::FirstInterface; }) {
            if (void* found = inObject->FindInBases(inID))
                return found;
        }
        if constexpr (Identified<T>) {
            if (inID == T::kInterfaceID)
                return inObject;
        }
        return nullptr;
    }

private:
    template <class, class...>
    friend class Extends;

    void* FindInBases(const InterfaceID& inID)
    {
        void* found = FindIn<First>(this, inID);
        ((found = found ? found : FindIn<Others>(this, inID)), ...);
        return found;
    }
};

/// The base of a concrete, reference-counted class. It counts, and answers the ids of `Bases`, the class's
/// own `kInterfaceID` if it declares one, and that of `BrelUnknown`.
///
///     class Crossfade final : public Brel::Implements<Crossfade, Cx::IAudioTransition> {
///         void GetGains(float inProgress, float* outOutgoing, float* outIncoming) override;
///     };
///
///     auto crossfade = Brel::MakeRef<Crossfade>();
template <class Self, class... Bases>
class Implements : public Extends<Bases...> {
public:
    using FirstInterface = typename Extends<Bases...>::FirstInterface;

    void AddRef() override { mRefCount.fetch_add(1, std::memory_order_relaxed); }

    void Release() override
    {
        if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    Result QueryInterface(const InterfaceID& inID, void** outObject) override
    {
        const Result result = FindInterface(inID, outObject);
        if (!Failed(result))
            AddRef();
        return result;
    }

    Result FindInterface(const InterfaceID& inID, void** outObject) override
    {
        if (inID == BrelUnknown::kInterfaceID)
            *outObject = static_cast<BrelUnknown*>(static_cast<FirstInterface*>(this));
        else
            *outObject = this->FindIn(static_cast<Self*>(this), inID);
        return *outObject ? kResult_Success : kResult_NoInterface;
    }

    /// A new reference to this object.
    virtual InterfaceRef<FirstInterface> GetSelfRef()
    {
        return InterfaceRef<FirstInterface>(static_cast<FirstInterface*>(this));
    }

private:
    std::atomic<std::uint32_t> mRefCount{0};
};

} // namespace Brel
