#pragma once

#include <Brel/Allocator.h>
#include <kelocore/Export.h>
#include <kelocore/Flags.h>
#include <kelocore/RecycledMemory.h>

#include <cstdint>

namespace Cx {

inline constexpr unsigned kMaxAudioBufferChannels = 32;

/// Planar 32-bit float samples, with a nominal full scale of -1 to +1.
///
/// Every operation works on the first `GetBufferSize` frames, the use size. A mask flags the channels that
/// are known to be silent, so that work on them can be skipped. A flagged channel holds zeros over the whole
/// use size: whoever writes samples through a pointer clears the flag (`NoLongerZero`), and whoever sets a
/// flag answers for the zeros.
///
/// Only `Init`, growth and the copy constructor allocate. Channel indices and frame counts are not checked
/// except where stated: a source must hold as many frames as are read from it. The copies and mixes go forwards
/// through the frames: a source that shares samples with this buffer, such as another view of it, starts at the
/// same frame or a later one.
class CANTRIX_API AudioBuffer : public Brel::Allocated<AudioBuffer> {
public:
    using Flags = kelocore::utility::Flags;

    /// In bytes.
    static constexpr int kDefaultAlignment = 16;

    /// An empty buffer whose channels will start at multiples of `inAlignment` bytes, a power of two.
    /// The second argument has no effect.
    explicit AudioBuffer(int inAlignment = kDefaultAlignment, bool = true)
        : mAlignment(inAlignment >> 2)
        , mSIMDAligned(IsFourWide(mAlignment))
    {
    }

    /// A buffer of its own with the used frames and the flags of `inOther`, which may be a view.
    AudioBuffer(const AudioBuffer& inOther);

    virtual ~AudioBuffer() = default;

    /// @name The silence mask
    /// None of these touches a sample. Views pass them on to their parent.
    /// @{
    virtual bool IsZero() const;
    virtual bool IsChannelZero(unsigned inChannel) const;
    virtual void SetChannelZero(unsigned inChannel);
    virtual void SetChannelsZero(const Flags& inChannels);
    virtual void NoLongerZero();
    virtual void SetChannelNoLongerZero(unsigned inChannel);
    virtual void SetChannelsNoLongerZero(const Flags& inChannels);
    /// @}

    unsigned GetNumChannels() const { return mNumChannels; }
    unsigned GetBufferSize() const { return mUseSize; }
    unsigned GetAllocatedSize() const { return mAllocatedSize; }

    /// In floats; -1 if unknown.
    int GetAlignment() const { return mAlignment; }
    bool IsSIMDAligned() const { return mSIMDAligned; }

    float** GetFloatBuffers() const { return mBuffers; }
    float* operator[](unsigned inChannel) const { return mBuffers[inChannel]; }

    /// Makes room for `inFrames` of at most 32 channels and uses all of it. The mask stays as it is; flagged
    /// channels are cleared, and the samples of the others are unspecified. More channels are a contract
    /// report; if it returns, the buffer has 32.
    void Init(unsigned inNumChannels, unsigned inFrames);

    /// Sets the use size. Beyond its capacity a buffer grows and keeps its samples, unless it is a view or
    /// its use size is 0: those stop at their capacity. New frames are unspecified, except in flagged
    /// channels of a buffer whose mask is its own.
    void SetUseSize(unsigned inFrames)
    {
        if (inFrames > mUseSize && mHasOwnMask)
            Extend(inFrames);
        else
            mUseSize = inFrames < mAllocatedSize ? inFrames : mAllocatedSize;
        mSIMDAligned = IsFourWide(mAlignment);
    }

    /// Clears and flags every channel. Costs next to nothing if they are all flagged already.
    void Zero();

    /// Clears the first `inFrames` of a channel, if it exists, and flags it if that was all of the use size.
    void ZeroChannel(unsigned inChannel, std::uint64_t inFrames);

    /// @name Copies
    /// This buffer keeps its shape. Its channels that the source lacks, or has flagged, are zeroed.
    /// @{

    /// Over the smaller of the two use sizes; a wholly silent source zeroes all of this buffer.
    void CopyFrom(const AudioBuffer& inSource);
    AudioBuffer& operator=(const AudioBuffer& inSource);

    /// Over `inFrames`, at most this buffer's use size.
    void CopyFrom(const AudioBuffer& inSource, unsigned inFrames);

    /// Over `inFrames`, whatever the use size. The middle argument has no effect.
    void CopyFrom(const AudioBuffer& inSource, unsigned, unsigned inFrames);

    /// Copies `inFrames` of the channels in the mask, flagged or not, and zeroes the others.
    void CopyCertainChannelsFrom(const AudioBuffer& inSource, unsigned inFrames, const Flags& inChannels);

    /// The source times a linear gain, over this buffer's use size.
    void CopyFromScale(const AudioBuffer& inSource, float inGain);

    /// One channel, over this buffer's use size. Does nothing if this buffer has no channel `inTo`.
    void CopyChannel(const AudioBuffer& inSource, unsigned inFrom, unsigned inTo);
    void CopyChannel(unsigned inFrom, unsigned inTo);
    /// @}

    /// Adds the channels that both buffers have, over this buffer's use size.
    void Mix(const AudioBuffer& inSource);
    AudioBuffer& operator+=(const AudioBuffer& inSource);

    /// Scales by a linear gain. The mask stays as it is, for a gain of 0 too.
    AudioBuffer& operator*=(float inGain);

    /// Turns the used frames around, last first.
    void Reverse();

    /// @name Integer samples
    /// Signed 8-bit (whatever `char` is) or 16-bit, planar or interleaved, over the use size. These neither
    /// read nor change the mask: call `NoLongerZero` after filling. `Cast` rounds halves away from zero,
    /// clips at full scale, and writes 0 for a NaN.
    /// @{
    AudioBuffer& operator=(const char** inPlanar);
    AudioBuffer& operator=(const short** inPlanar);
    AudioBuffer& operator=(const char* inInterleaved);
    AudioBuffer& operator=(const short* inInterleaved);
    void Cast(char** outPlanar) const;
    void Cast(short** outPlanar) const;
    void Cast(char* outInterleaved) const;
    void Cast(short* outInterleaved) const;
    /// @}

protected:
    /// Selects the constructor of a buffer that shows samples it does not own.
    struct AsView {
        int mAlignment;
        /// A view whose mask is not its parent's answers for the zeros of its flagged channels itself.
        bool mHasOwnMask = false;
    };

    explicit AudioBuffer(AsView inView)
        : AudioBuffer(inView.mAlignment)
    {
        mIsView = true;
        mHasOwnMask = inView.mHasOwnMask;
    }

    static constexpr bool IsFourWide(int inAlignment) { return (inAlignment & 3) == 0; }

    /// The channels that a buffer can flag, of `inNumChannels`; more are a contract report.
    static unsigned CheckChannelCount(unsigned inNumChannels);

    float** mBuffers = nullptr;
    unsigned mNumChannels = 0;
    unsigned mUseSize = 0;
    unsigned mAllocatedSize = 0;
    int mAlignment;
    bool mSIMDAligned;

private:
    void Extend(unsigned inFrames);
    void ClearFlaggedChannelsFrom(unsigned inFrame);

    bool mIsView = false;
    bool mHasOwnMask = true;
    Flags mZeroFlags;
    kelocore::utility::RecycledMemory mMemory;
};

/// Replaces each signed 32-bit sample, in its own storage, by the float nearest to it over 2^31.
CANTRIX_API void ConvertInt32ToFloat32InPlace(std::int32_t* ioSamples, std::uint64_t inCount);

} // namespace Cx
