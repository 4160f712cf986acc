#include "TimeScaling/DspHeap.h"

#include <cstring>
#include <limits>

namespace Cx {

void* DspCalloc(std::size_t inCount, std::size_t inSize) noexcept
{
    if (inSize != 0 && inCount > std::numeric_limits<std::size_t>::max() / inSize)
        return nullptr;

    // Writing the zeros also maps the pages, which would otherwise happen on the audio thread.
    void* block = ::operator new(inCount* inSize, std::nothrow);
    return block ? std::memset(block, 0, inCount * inSize) : nullptr;
}

void DspFree(void* inBlock) noexcept
{
    ::operator delete(inBlock);
}

} // namespace Cx
