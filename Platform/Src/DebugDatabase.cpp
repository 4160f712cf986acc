/*
 * A table of text entries by key, shared by the whole process, with one mutex around each lookup
 * and change.
 */
#include <kelocore/DebugDatabase.h>

#include <kelocore/Immortal.h>

namespace kelocore::debug {

DebugDatabase& DebugDatabase::Instance()
{
    static utility::Immortal<DebugDatabase> sInstance;
    return *sInstance;
}

// Returns a copy made under the lock, so the result outlives a later change or removal of the
// entry.
std::string DebugDatabase::GetEntry(const std::string& inKey, const std::string& inDefault) const
{
    const std::lock_guard lock(mMutex);
    const auto entry = mEntries.find(inKey);
    return entry == mEntries.end() ? inDefault : entry->second;
}

void DebugDatabase::SetEntry(const std::string& inKey, const std::string& inText)
{
    const std::lock_guard lock(mMutex);
    mEntries[inKey] = inText;
}

void DebugDatabase::RemoveEntry(const std::string& inKey)
{
    const std::lock_guard lock(mMutex);
    mEntries.erase(inKey);
}

} // namespace kelocore::debug
