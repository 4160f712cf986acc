#pragma once

#include "AudioRender/Tracks/CompensatingDelayLine.h"

#include <Brel/Implements.h>
#include <Cantrix/DelayDependency.h>

namespace Cx {

/// The delay lines of a track: one for each send, and a last one for the output. The track's group finds this
/// base by its id, and hands it the host's delays.
class CompensatingDelayOwnerMixin : public Brel::Extends<Brel::BrelUnknown> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"bd9c87ec-f17f-421f-b142-d3117173a248"};

    void SetCompensatingDelays(const TrackDelays& inDependencies);

    /// Whether a line delays, and so hears each pull of the track in the next.
    bool HasDelayHistory() const;

protected:
    void InitProcessDelays(std::size_t inNumSends, unsigned inBlockFrames, unsigned inNumSendChannels,
        unsigned inNumOutputChannels);
    void CopyProcessDelays(const CompensatingDelayOwnerMixin& inOther);

    CompensatingDelayLine& GetProcessDelay(std::size_t inSend) { return mProcessDelays[inSend]; }
    CompensatingDelayLine& GetOutputDelay() { return mProcessDelays.back(); }

private:
    std::vector<CompensatingDelayLine> mProcessDelays;
};

} // namespace Cx
