/*
 * Reads an SVG twice: pugixml checks the size and collects the frames, then librsvg opens the same
 * file for drawing. load must succeed before render or renderFrame, since both draw through
 * _handle and use _w and _h as the viewport. Drawing goes through cairo straight into the pixels
 * of the caller's Image. The whole document is drawn as a nameless frame that covers it all.
 */
#include "tools/assets/SvgDocument.h"

#include <cairo.h>
#include <cmath>
#include <librsvg/rsvg.h>
#include <pugixml.hpp>

#include "tools/assets/FileUtil.h"

namespace assets {

namespace {
// Accepts a plain number or one with "px", from 0 to 16384 and within 1e-6 of a whole number.
// "24px" gives 24; "50%", "1.5" and a missing attribute, which pugixml reads as empty text, are
// refused.
bool wholePixels(const char* text, int& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    std::string unit = end ? end : "";
    if (!(unit.empty() || unit == "px") || !std::isfinite(v) || v < 0 || v > 16384) return false;
    if (std::fabs(v - std::round(v)) > 1e-6) return false;
    out = static_cast<int>(std::lround(v));
    return true;
}

// Walks the elements depth first and gathers frames in document order. A frame's own children are
// not searched, so frames do not nest. After a bad frame the walk goes on, but only the first
// message is kept.
void collectFrames(const pugi::xml_node& node, std::vector<SvgFrame>& out, std::string& error) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string id = c.attribute("id").value();
        if (endsWith(id, ".png")) {
            SvgFrame f;
            f.name = id;
            if (!wholePixels(c.attribute("x").value(), f.rect.x) || !wholePixels(c.attribute("y").value(), f.rect.y) ||
                !wholePixels(c.attribute("width").value(), f.rect.w) ||
                !wholePixels(c.attribute("height").value(), f.rect.h) || f.rect.w == 0 || f.rect.h == 0) {
                if (error.empty())
                    error = "frame \"" + id + "\" needs whole-pixel x, y, width and height (line " +
                            std::to_string(c.offset_debug()) + ")";
                continue;
            }
            out.push_back(f);
            continue;
        }
        collectFrames(c, out, error);
    }
}
}  // namespace

// Gives back the reference taken in load; the handle is still null when load failed before librsvg
// or was never called.
SvgDocument::~SvgDocument() {
    if (_handle) g_object_unref(_handle);
}

bool SvgDocument::load(const std::string& path, std::string& error) {
    auto bytes = readFile(path);
    if (!bytes) {
        error = "cannot read the file";
        return false;
    }
    pugi::xml_document xml;
    pugi::xml_parse_result pr = xml.load_buffer(bytes->data(), bytes->size());
    if (!pr) {
        error = std::string("not well-formed XML: ") + pr.description() + " at byte " + std::to_string(pr.offset);
        return false;
    }
    pugi::xml_node root = xml.document_element();
    if (std::string(root.name()) != "svg") {
        error = "the root element is not <svg>";
        return false;
    }
    if (!wholePixels(root.attribute("width").value(), _w) || !wholePixels(root.attribute("height").value(), _h) ||
        _w == 0 || _h == 0) {
        error = "the <svg> element needs whole-pixel width and height";
        return false;
    }
    // The error text doubles as the result of the walk, so the caller has to pass it in empty.
    collectFrames(root, _frames, error);
    if (!error.empty()) return false;

    // Loading from the file gives librsvg the base for relative references.
    GError* gerr = nullptr;
    _handle = rsvg_handle_new_from_file(path.c_str(), &gerr);
    if (!_handle) {
        error = std::string("librsvg cannot read it: ") + (gerr ? gerr->message : "unknown error");
        if (gerr) g_error_free(gerr);
        return false;
    }
    return true;
}

bool SvgDocument::render(Image& out, std::string& error) const {
    return renderFrame(SvgFrame{"", {0, 0, _w, _h}}, out, error);
}

bool SvgDocument::renderFrame(const SvgFrame& frame, Image& out, std::string& error) const {
    // The surface borrows this buffer instead of owning one, so out must keep its size until the
    // surface is destroyed. The pixels are in cairo's premultiplied ARGB32 form.
    out = Image(frame.rect.w, frame.rect.h);
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out.data()), CAIRO_FORMAT_ARGB32, out.width(), out.height(), out.stride());
    cairo_t* cr = cairo_create(s);
    // Moves the frame's top left corner to the picture's origin; whatever falls outside the
    // picture is clipped by the surface.
    cairo_translate(cr, -frame.rect.x, -frame.rect.y);
    // The viewport is the whole document even for a single frame, which keeps the scale at one
    // document pixel per picture pixel.
    RsvgRectangle viewport{0, 0, static_cast<double>(_w), static_cast<double>(_h)};
    GError* gerr = nullptr;
    gboolean ok = frame.name.empty()
                      ? rsvg_handle_render_document(_handle, cr, &viewport, &gerr)
                      : rsvg_handle_render_layer(_handle, cr, ("#" + frame.name).c_str(), &viewport, &gerr);
    cairo_destroy(cr);
    // Finishes pending drawing into out before the surface goes away.
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    if (!ok) {
        error = std::string("librsvg cannot render ") + (frame.name.empty() ? "it" : "\"" + frame.name + "\"") + ": " +
                (gerr ? gerr->message : "unknown error");
        if (gerr) g_error_free(gerr);
        return false;
    }
    return true;
}

}  // namespace assets
