// Lets GoogleTest print engine::Value in failure messages.
#pragma once

#include <ostream>

#include "engine/base/Value.h"

namespace engine {
inline void PrintTo(const Value& v, std::ostream* os) { *os << v.getDescription(); }
}  // namespace engine
