#pragma once

// Everything a host needs.

#include <Brel/Implements.h>
#include <kelocore/DebugDatabase.h>
#include <kelocore/Error.h>
#include <kelocore/Trace.h>

// Sample buffers
#include <Cantrix/AudioBuffer.h>
#include <Cantrix/AudioBufferChannel.h>
#include <Cantrix/AudioBufferShell.h>
#include <Cantrix/AudioDelayBuffer.h>
#include <Cantrix/AudioSubBuffer.h>

// The render graph
#include <Cantrix/Types.h>

// Channel mixing

// Resampling
#include <Cantrix/AudioResamplerFactory.h>
#include <Cantrix/IAudioResampler.h>
#include <Cantrix/IAudioResamplerSpecialized.h>

// Time scaling
#include <Cantrix/AudioTimeScalerFactory.h>
#include <Cantrix/IAudioTimeScaler.h>
#include <Cantrix/IAudioTimeScalerFactory.h>

// The library's lifecycle, prefetch and waveforms
#include <Cantrix/AudioPrefetch.h>
#include <Cantrix/AudioWaveformQueue.h>
#include <Cantrix/AudioWaveformRequest.h>
#include <Cantrix/AudioWaveformWaitableGateHolder.h>
#include <Cantrix/Lifecycle.h>
