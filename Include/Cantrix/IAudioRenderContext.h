#pragma once

#include <Cantrix/Types.h>
#include <kelocore/ImmutableString.h>
#include <kelomediatypes/RenderQuality.h>

namespace Cx {

/// One rendering job: its settings, its scratch memory, and what it must remember while its graph is built.
/// A context and its graph are used by one thread at a time; separate contexts may run side by side.
class IAudioRenderContext : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"d95ed7f9-de48-4d3a-846b-48164d4a8baa"};

    /// Bracket the building of a nested sequence. Inside, the level starts at 0, only the tracks and sends
    /// made there are found by their keys, and nothing is live: parameters are cloned, mute switches and
    /// cameras are read once, and meters stay idle.
    virtual void DescendIteration() = 0;
    virtual void AscendIteration() = 0;

    /// Bracket the building of a renderer's inputs. Renderers of one class at one level share their scratch
    /// memory; if one of them stands below another, the first pull to reach it allocates a spare.
    virtual void DescendLevel() = 0;
    virtual void AscendLevel() = 0;

    /// Ends the building. Call it for every context: until then the context holds the graph, which holds the
    /// context, and neither is ever freed. Afterwards building, cloning, the four operations above,
    /// `GetIteration` and `IsNestedOrNotRealtime` throw `Brel::NullInterfaceException`.
    virtual void ReleaseConstructor() = 0;

    virtual bool GetIsRealtime() = 0;

    /// False only where the host's objects are live: at the top iteration of a realtime context.
    virtual bool IsNestedOrNotRealtime() = 0;

    /// @name Kept for the host; the engine does not read them
    /// @{
    virtual bool GetCreateFlag() = 0;
    virtual TickTime GetRecordStart() = 0;
    virtual TickTime GetRecordEnd() = 0;
    virtual kelocore::utility::ImmutableString GetName() = 0; ///< null after `ReleaseConstructor`
    virtual bool GetStateFlag() = 0;
    virtual void SetStateFlag(bool inFlag) = 0;
    virtual kelomediatypes::RenderQuality GetRenderQuality() = 0;
    /// @}

    /// The most frames that one pull may ask for.
    virtual unsigned GetMaxBufferSize() = 0;

    /// How many nested sequences deep the building is; 0 at the top.
    virtual int GetIteration() = 0;
};

} // namespace Cx
