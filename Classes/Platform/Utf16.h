// UTF-8 to UTF-16 for texts handed to Java: the VM's own UTF-8 entry point takes modified
// UTF-8 only and mangles or rejects characters outside the basic plane (emoji).
#pragma once

#include <string>
#include <string_view>

namespace Ext {

// Invalid or truncated sequences, overlong forms and surrogate code points each become U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);

}  // namespace Ext
