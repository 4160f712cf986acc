#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

namespace Cx {

/// A part of a block of a track that is cut where its own read jumps at a loop point, and nowhere else. The
/// track renders each part as a pull of its own, automation and all; other tracks do not hear of its cuts.
/// Every track of the group has rendered its whole block into its cache before a later track adds it, so a
/// bus that is cut adds the same part of each cache and send.
///
///     block, in the buffer's order   [ . . . . . . . . . . . . . . . . . . . . . ]
///     a bus's part                             ^ mOffset [ . . part . . ]
struct BlockPart {
    unsigned mOffset = 0;     ///< the frame of the block's buffer at which the part starts
    bool mStartsBlock = true; ///< whether it is the first part in the order of play
};

/// What a bus asks of its inlet when its group cuts its block: the sum of the inputs over one part.
class IBlockPartInput : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"6b0c5f0e-3d57-4f3c-9a51-58d0f2c7a1e4"};

    /// As `GetAudio`, over the part `inPart` of the block.
    virtual void GetPart(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse, BlockPart inPart)
        = 0;
};

} // namespace Cx
