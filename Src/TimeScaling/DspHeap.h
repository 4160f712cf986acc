#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

/// The time scaler's work memory. Any thread may allocate and free.
namespace Cx {

/// `inCount` zeroed elements of `inSize` bytes; null if there is no memory.
void* DspCalloc(std::size_t inCount, std::size_t inSize) noexcept;

/// Accepts null.
void DspFree(void* inBlock) noexcept;

/// An array of numbers that start as zeros. Throws `std::bad_alloc` if there is no memory.
template <class T>
class DspArray {
    static_assert(std::is_arithmetic_v<T>);

public:
    explicit DspArray(std::size_t inCount)
        : mElements(static_cast<T*>(DspCalloc(inCount, sizeof(T))))
    {
        if (!mElements)
            throw std::bad_alloc();
    }

    T* Get() { return mElements.get(); }
    const T* Get() const { return mElements.get(); }
    T& operator[](std::size_t inIndex) { return Get()[inIndex]; }
    const T& operator[](std::size_t inIndex) const { return Get()[inIndex]; }

private:
    struct Free {
        void operator()(T* inElements) const { DspFree(inElements); }
    };

    std::unique_ptr<T, Free> mElements;
};

} // namespace Cx
