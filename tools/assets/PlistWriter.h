// Writes XML property lists the way texture packers lay them out: header, DOCTYPE, one value,
// four-space indentation. Keys are written in the order given.
#pragma once

#include <string>

namespace assets {

class PlistWriter {
public:
    PlistWriter();
    void beginDict();
    void endDict();
    void key(const std::string& k);
    void string(const std::string& v);
    void integer(long long v);
    void boolean(bool v);
    void beginArray();
    void endArray();
    // The finished document (closes the plist element).
    std::string finish();

    static std::string escape(const std::string& s);

private:
    void indent();
    std::string _out;
    int _depth = 0;
};

}  // namespace assets
