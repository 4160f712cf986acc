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
#include <Cantrix/AudioFilterControl.h>
#include <Cantrix/CantrixFactory.h>
#include <Cantrix/Host/IAsyncAudioSource.h>
#include <Cantrix/Host/IAudioSourceAvailability.h>
#include <Cantrix/IAudioGeneratorPrivate.h>
#include <Cantrix/IAudioRecordCompletion.h>
#include <Cantrix/ICachedAudioGenerator.h>
#include <Cantrix/ILiveAudioParameterOwner.h>
#include <Cantrix/IOffsetablePreview.h>
#include <Cantrix/NestableSequenceLimit.h>

// Channel mixing
#include <Cantrix/AudioChannelMatrix.h>
#include <Cantrix/AudioChannelMix.h>
#include <Cantrix/PanProcessorType.h>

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
