#pragma once

#include <kelocore/Immortal.h>
#include <kelocore/RecursiveMutex.h>

#include <map>
#include <memory>
#include <tuple>

namespace Cx {

/// The one `Table` that is constructed from these arguments. Its first user builds it and its last frees it,
/// on any threads. Both take a lock; reading the table, which never changes, takes none.
template <class Table, class... Arguments>
std::shared_ptr<const Table> GetSharedTable(Arguments... inArguments)
{
    struct Registry {
        kelocore::threads::RecursiveMutex mMutex;
        std::map<std::tuple<Arguments...>, std::weak_ptr<const Table>> mTables;
    };
    static kelocore::utility::Immortal<Registry> sRegistry;

    const auto dispose = [](const Table* inTable) {
        delete inTable;
        const kelocore::threads::ScopedLock lock(sRegistry->mMutex);
        std::erase_if(sRegistry->mTables, [](const auto& inEntry) { return inEntry.second.expired(); });
    };

    const kelocore::threads::ScopedLock lock(sRegistry->mMutex);
    std::weak_ptr<const Table>& entry = sRegistry->mTables[{inArguments...}];
    std::shared_ptr<const Table> table = entry.lock();
    if (!table)
        entry = table = std::shared_ptr<const Table>(new Table(inArguments...), dispose);
    return table;
}

} // namespace Cx
