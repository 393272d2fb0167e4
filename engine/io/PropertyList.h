// XML property lists (the Apple DTD) read into Values and written back.
//
// Reading maps dict -> ValueMap, array -> ValueVector, string/key -> STRING, integer -> INTEGER
// (a value outside the 32-bit range but inside 64 bits becomes a DOUBLE), real -> DOUBLE,
// true/false -> BOOLEAN, date -> STRING holding the date text as written
// ("2024-03-05T12:00:00Z", checked for that shape), data -> STRING holding the decoded bytes.
//
// The reader follows the strict-but-practical line of common plist parsers: one value inside
// <plist>; matching tags; only the five named entities and numeric references; CDATA and comments
// inside strings; DOCTYPE and processing instructions skipped (no DTD is fetched); <string/> is
// "", an empty <integer/> or <real/> is an error; integer/real/date/data are trimmed, string and
// key text is kept as written (line ends normalised to "\n"); nesting deeper than 512 is an
// error; text must be valid UTF-8 without control characters other than tab and line ends.
//
// Any error gives an empty Value (readMap/readVector: an empty container) and one log line
// "SOURCE:LINE: what". The root must be a dict or an array.
//
// Writing produces the same format with tab indentation and map keys sorted. A string that is
// not valid UTF-8 or holds characters XML cannot carry is written as <data>, so it reads back as
// the same bytes. FLOAT values are written with their shortest float text (0.7f as 0.7) and read
// back as DOUBLE. Null values and non-finite reals cannot be written: write() then returns "" and
// logs the key path.
//
// Threads: any thread (no shared state).
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace engine {

class PropertyList {
public:
    static Value parse(std::string_view text, const std::string& sourceName);
    // The root as a map (or list); an empty one and a log line when the root is of the other type.
    static ValueMap readMap(std::string_view text, const std::string& sourceName);
    static ValueVector readVector(std::string_view text, const std::string& sourceName);

    // root must be a map or a list; "" and a log line otherwise.
    static std::string write(const Value& root);

    static constexpr int kMaxDepth = 512;
};

}  // namespace engine
