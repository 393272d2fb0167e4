// UTF-8 to UTF-16 for texts handed to Java, and back for texts from it: the VM's own UTF-8 entry
// points take and give modified UTF-8 only, which mangles characters outside the basic plane
// (emoji) and NUL.
#pragma once

#include <string>
#include <string_view>

namespace Ext {

// Invalid or truncated sequences, overlong forms and surrogate code points each become U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
// And back, for texts from Java: a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace Ext
