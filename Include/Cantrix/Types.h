#pragma once

#include <Brel/InterfaceRef.h>
#include <kelocore/Export.h>
#include <kelomediatypes/AudioChannelDescription.h>
#include <kelomediatypes/TickTime.h>

namespace Cx {

// The platform's words that appear throughout the engine's interface.
using Brel::Failed;
using Brel::InterfaceRef;
using Brel::Result;
using kelomediatypes::AudioChannelLayout;
using kelomediatypes::FrameRate;
using kelomediatypes::GetFramesPerSecond;
using kelomediatypes::kTime_Max;
using kelomediatypes::kTime_Min;
using kelomediatypes::kTime_Zero;
using kelomediatypes::TickTime;

using Brel::kResult_NoInterface;
using Brel::kResult_Success;

/// An argument that the operation does not support, such as a frame rate of zero.
inline constexpr Result kResult_Unsupported = static_cast<Result>(0xA00F0001);

/// A prefetch request was cancelled, had expired, or found the queue full.
inline constexpr Result kResult_PrefetchCancelled = static_cast<Result>(0xA00F000B);

/// A wait ran out of time. This is no failure.
inline constexpr Result kResult_TimedOut = 0x200F0002;

/// No track group is registered under the key in this construction iteration.
inline constexpr Result kResult_NoGroupToClone = -1;

} // namespace Cx
