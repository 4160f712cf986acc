#include <kelocore/ImmutableString.h>

#include <kelocore/Immortal.h>

#include <map>
#include <mutex>

namespace kelocore::utility {
namespace {

/// Knows every text that is alive, and keeps none of them so.
class InternTable {
public:
    std::shared_ptr<const std::string> Intern(std::string_view inText)
    {
        const std::lock_guard lock(mMutex);
        std::weak_ptr<const std::string>& entry = mTexts[std::string(inText)];
        std::shared_ptr<const std::string> text = entry.lock();
        if (!text) {
            text.reset(new std::string(inText), [this](const std::string* inDead) { Forget(inDead); });
            entry = text;
        }
        return text;
    }

private:
    void Forget(const std::string* inText)
    {
        const std::unique_ptr<const std::string> text(inText);
        const std::lock_guard lock(mMutex);
        // Another thread may have interned the same text anew since its last copy went.
        if (const auto entry = mTexts.find(*text); entry != mTexts.end() && entry->second.expired())
            mTexts.erase(entry);
    }

    std::recursive_mutex mMutex; // a `reset` that runs out of memory calls `Forget`
    std::map<std::string, std::weak_ptr<const std::string>> mTexts;
};

} // namespace

constinit const ImmutableString ImmutableString::sNullString;

ImmutableString::ImmutableString(std::string_view inText)
{
    static Immortal<InternTable> sTable;
    if (!inText.empty())
        mText = sTable->Intern(inText);
}

} // namespace kelocore::utility
