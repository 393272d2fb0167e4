/*
 * Builds the document by appending to one string, while a depth counter sets how far each new line
 * is indented. The constructor writes the header, the begin and end calls move the depth, and
 * finish adds the closing tag. The caller keeps the structure right: each begin needs its end, and
 * each value in a dict needs a key just before it.
 */
#include "tools/assets/PlistWriter.h"

namespace assets {

PlistWriter::PlistWriter() {
    _out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
}

std::string PlistWriter::escape(const std::string& s) {
    std::string r;
    for (char c : s) {
        // One pass over the input, so the ampersand that starts an inserted entity is not escaped
        // again.
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        default: r += c;
        }
    }
    return r;
}

void PlistWriter::indent() { _out.append(static_cast<size_t>(_depth) * 4, ' '); }

void PlistWriter::beginDict() {
    indent();
    _out += "<dict>\n";
    ++_depth;
}
void PlistWriter::endDict() {
    // Step out before indenting, so the closing tag lines up with its opening one.
    --_depth;
    indent();
    _out += "</dict>\n";
}
void PlistWriter::beginArray() {
    indent();
    _out += "<array>\n";
    ++_depth;
}
void PlistWriter::endArray() {
    --_depth;
    indent();
    _out += "</array>\n";
}
void PlistWriter::key(const std::string& k) {
    indent();
    _out += "<key>" + escape(k) + "</key>\n";
}
void PlistWriter::string(const std::string& v) {
    indent();
    _out += "<string>" + escape(v) + "</string>\n";
}
void PlistWriter::integer(long long v) {
    indent();
    _out += "<integer>" + std::to_string(v) + "</integer>\n";
}
void PlistWriter::boolean(bool v) {
    indent();
    _out += v ? "<true/>\n" : "<false/>\n";
}
std::string PlistWriter::finish() { return _out + "</plist>\n"; }

}  // namespace assets
