#pragma once

#include <Brel/Exception.h>
#include <kelocore/Export.h>

#include <string_view>

namespace Cx {

/// The prefetch queue's worker thread could not be started.
class CANTRIX_API AudioPrefetchQueueFailure : public Brel::Exception {
public:
    explicit AudioPrefetchQueueFailure(std::u16string_view inMessage);
    ~AudioPrefetchQueueFailure() override;
};

} // namespace Cx
