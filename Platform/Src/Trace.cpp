/*
 * Filters trace lines by category and level, then passes them to the installed handler or, without
 * one, to stderr. Categories sit in a linked list whose nodes are never freed, so readers walk it
 * without a lock while writers take turns under a mutex.
 */
#include <kelocore/Trace.h>

#include <kelocore/Immortal.h>
#include <kelocore/Strings.h>
#include <kelocore/ThreadID.h>

#include <atomic>
#include <cstdio>
#include <locale>
#include <mutex>

namespace kelocore::debug {
namespace {

/// A node of a list that only ever grows at its head, so that the audio thread can read it without a lock.
struct Category {
    const std::string mName;
    std::atomic<int> mLevel;
    Category* const mNext;
};

std::atomic<Category*> sCategories;
std::atomic<std::uint32_t> sChangeCount;
std::atomic<TraceHandler> sHandler;

Category* FindCategory(std::string_view inName)
{
    Category* category = sCategories;
    while (category && category->mName != inName)
        category = category->mNext;
    return category;
}

} // namespace

void SetTraceLevel(std::string_view inCategory, int inLevel)
{
    // Without it, two writers could add the same category twice or lose a node.
    static utility::Immortal<std::mutex> sWriterMutex;
    const std::lock_guard lock(*sWriterMutex);
    // A known category changes in place. A new node is complete before it becomes the head, so
    // readers never meet a half-built one.
    if (Category* category = FindCategory(inCategory))
        category->mLevel = inLevel;
    else
        sCategories = new Category{std::string(inCategory), inLevel, sCategories};
    // Raised last, so whoever sees the new count also sees the new level.
    ++sChangeCount;
}

std::uint32_t TraceChangeCount()
{
    return sChangeCount;
}

// A category at level 2 lets levels 1 and 2 through and stops 3. If neither it nor the default
// category is known, the answer is false.
bool TraceEnabled(std::string_view inCategory, int inLevel, bool inUseDefault)
{
    const Category* category = FindCategory(inCategory);
    if (!category && inUseDefault)
        category = FindCategory(kDefaultTraceCategory);
    return category && inLevel <= category->mLevel;
}

TraceHandler SetTraceHandler(TraceHandler inHandler)
{
    return sHandler.exchange(inHandler);
}

void Trace(std::string_view inLine)
{
    if (const TraceHandler handler = sHandler)
        handler(inLine);
    else if (!inLine.empty())
        std::fwrite(inLine.data(), 1, inLine.size(), stderr);
}

void TraceMessage(std::string_view inCategory, int inLevel, std::string_view inText)
{
    if (!TraceEnabled(inCategory, inLevel))
        return;
    oUTF8StringStream line;
    // Keeps digit grouping from the global locale out of the numbers: 1234 stays "1234".
    line.imbue(std::locale::classic());
    line << '<' << threads::GetCurrentThreadID() << "> <" << inCategory << "> <" << inLevel << "> ";
    line << inText << "\r\n";
    Trace(line.str());
}

void TraceException(std::string_view inCategory, std::string_view inWho, std::string_view inWhat)
{
    if (TraceEnabled(inCategory, kTraceLevel_Error))
        TraceMessage(
            inCategory, kTraceLevel_Error, std::string(inWho).append(": exception: ").append(inWhat));
}

} // namespace kelocore::debug
