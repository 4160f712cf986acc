#pragma once

#include <kelocore/Export.h>

namespace Cx {

/// How many instances of one stateful nested sequence a context may hold; further ones are silent.
/// It is 200, unless `Initialize` found the debug-database key "Zt.Cantrix.ComplexityBeforeRender".
CANTRIX_API unsigned GetMaxNestableSequenceInstances();

} // namespace Cx
