#pragma once

#include <Brel/Exception.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace Brel {

/// Shared ownership of an object that does not count references itself. The count is atomic.
/// Using an empty one throws `NullInterfaceException`.
template <class T>
class ObjectPtr {
public:
    ObjectPtr() = default;

    explicit ObjectPtr(std::shared_ptr<T> inObject)
        : mObject(std::move(inObject))
    {
    }

    template <class Derived, class = std::enable_if_t<std::is_convertible_v<Derived*, T*>>>
    ObjectPtr(ObjectPtr<Derived> inOther)
        : mObject(std::move(inOther.mObject))
    {
    }

    T* Get() const { return mObject.get(); }
    T& operator*() const { return Dereference(Get()); }
    T* operator->() const { return &Dereference(Get()); }
    explicit operator bool() const { return mObject != nullptr; }

private:
    template <class>
    friend class ObjectPtr;

    std::shared_ptr<T> mObject;
};

template <class T, class... Arguments>
ObjectPtr<T> MakeObject(Arguments&&... inArguments)
{
    return ObjectPtr<T>(std::make_shared<T>(std::forward<Arguments>(inArguments)...));
}

} // namespace Brel
