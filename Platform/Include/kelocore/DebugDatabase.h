#pragma once

#include <kelocore/Export.h>

#include <map>
#include <mutex>
#include <string>

namespace kelocore::debug {

/// Process-wide settings as UTF-8 texts, kept in memory and filled by the host. Safe on any thread.
class CANTRIX_API DebugDatabase {
public:
    static DebugDatabase& Instance();

    /// The text stored under `inKey`, or `inDefault`.
    std::string GetEntry(const std::string& inKey, const std::string& inDefault) const;
    void SetEntry(const std::string& inKey, const std::string& inText);
    void RemoveEntry(const std::string& inKey);

private:
    mutable std::mutex mMutex;
    std::map<std::string, std::string> mEntries;
};

} // namespace kelocore::debug
