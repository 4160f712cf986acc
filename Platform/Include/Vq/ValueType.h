#pragma once

#include <cstdint>

namespace Vq {

/// The code by which keyframes and parameter values tell what they hold.
template <class T>
inline constexpr std::nullptr_t kValueType{};
template <>
inline constexpr std::uint32_t kValueType<float> = 9;
template <>
inline constexpr std::uint32_t kValueType<bool> = 12;

} // namespace Vq
