#pragma once

#include <Brel/Implements.h>
#include <Cantrix/Host/IRenderableAudioComponentParam.h>
#include <Cantrix/IAudioGenerator.h>
#include <Cantrix/ICachedAudioGenerator.h>
#include <kelocore/ImmutableString.h>
#include <kelocore/SmallBlockAllocator.h>

#include <vector>

namespace Cx {

/// Any object, held for its identity.
using ObjectKey = InterfaceRef<Brel::BrelUnknown>;

struct ContentRendererKey {
    ObjectKey mKey;
    FrameRate mRate;
    FrameRate mContentRate;

    bool operator<(const ContentRendererKey& inOther) const;
};

/// What the parameters of each kind of owner are told when they are set up.
struct ComponentFlags {
    bool mFader = false;
    bool mPan = false;
    bool mFilter = false;
    bool mSend = false;
};

/// Objects by key; it holds both. The first object registered under a key stays.
template <class Interface, class Key = ObjectKey>
class Registry {
public:
    void Register(const Key& inKey, const InterfaceRef<Interface>& inObject)
    {
        mEntries.emplace(inKey, inObject);
    }

    InterfaceRef<Interface> Find(const Key& inKey) const
    {
        const auto entry = mEntries.find(inKey);
        return entry == mEntries.end() ? nullptr : entry->second;
    }

    void Clear() { mEntries.clear(); }

private:
    kelocore::utility::SmallBlockAllocator::map<Key, InterfaceRef<Interface>> mEntries;
};

/// What a render context needs only while its graph is built: how deep the building is, and the registries
/// through which renderers come to share an object.
class AudioRenderContextConstructor final
    : public Brel::Implements<AudioRenderContextConstructor, Brel::BrelUnknown> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"ed843e93-1170-4f51-a647-d4278b973ba3"};

    struct TrackGroupEntry {
        InterfaceRef<IAudioGenerator> mGroup; ///< the first one registered
        std::uint64_t mCount = 0;             ///< of all registrations
    };

    void DescendIteration();
    void AscendIteration();
    void DescendLevel();
    void AscendLevel();
    int GetIteration() const { return mIteration; }
    unsigned GetLevel() const { return mLevel; }

    void SetFlags(const kelocore::utility::ImmutableString& inName, ComponentFlags inFlags);
    const kelocore::utility::ImmutableString& GetName() const { return mName; }
    ComponentFlags GetComponentFlags() const { return mComponentFlags; }

    /// Tracks and sends, by the host's key. Each iteration has its own.
    Registry<ICachedAudioGenerator>& GetCachedGenerators() { return mCachedGenerators; }

    /// The clones made so far in the current clone pass, by their originals.
    Registry<Brel::BrelUnknown>& GetClones() { return mClones; }

    Registry<IRenderableAudioComponentParam>& GetParameterClones() { return mParameterClones; }
    Registry<IAudioGenerator>& GetSourceRenderers() { return mSourceRenderers; }
    Registry<IAudioGenerator, ContentRendererKey>& GetContentRenderers() { return mContentRenderers; }

    void RegisterTrackGroup(const ObjectKey& inKey, const InterfaceRef<IAudioGenerator>& inGroup);
    TrackGroupEntry FindTrackGroup(const ObjectKey& inKey) const;

private:
    /// What each construction iteration starts afresh.
    struct Scope {
        unsigned mLevel = 0;
        Registry<ICachedAudioGenerator> mCachedGenerators;
    };

    int mIteration = 0;
    unsigned mLevel = 0;
    Registry<ICachedAudioGenerator> mCachedGenerators;
    std::vector<Scope> mSavedScopes;

    Registry<IRenderableAudioComponentParam> mParameterClones;
    kelocore::utility::SmallBlockAllocator::map<ObjectKey, TrackGroupEntry> mTrackGroups;
    Registry<IAudioGenerator> mSourceRenderers;
    Registry<IAudioGenerator, ContentRendererKey> mContentRenderers;
    Registry<Brel::BrelUnknown> mClones;
    kelocore::utility::ImmutableString mName;
    ComponentFlags mComponentFlags;
};

/// For `Initialize`, while no graph is being built.
void SetMaxNestableSequenceInstances(unsigned inLimit);

} // namespace Cx
