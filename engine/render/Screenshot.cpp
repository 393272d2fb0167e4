/*
 * Draws the running scene or one node tree into a temporary offscreen renderer and saves it as
 * PNG, returning false if the renderer cannot be made or saving fails.
 */
#include "engine/render/Screenshot.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

bool Screenshot::saveRunningScene(const std::string& path) {
    auto& d = Director::getInstance();
    Size s = d.getVisibleSize();
    int w = static_cast<int>(std::lround(s.width)), h = static_cast<int>(std::lround(s.height));
    // The unrounded width is passed on, so a visible width of 640.4 still spans all 640 pixels.
    auto r = OffscreenRenderer::create(w, h, s.width);
    if (!r) {
        log("Screenshot: no offscreen picture for \"%s\"", path.c_str());
        return false;
    }
    d.drawScene(*r);
    if (!r->savePNG(path)) return false;
    log("Screenshot: wrote \"%s\" (%d x %d)", path.c_str(), w, h);
    return true;
}

bool Screenshot::saveNode(Node* root, const std::string& path, int widthPx, int heightPx, float designWidth) {
    auto r = OffscreenRenderer::create(widthPx, heightPx, designWidth);
    if (!r) {
        log("Screenshot: no offscreen picture for \"%s\"", path.c_str());
        return false;
    }
    r->beginFrame();
    // With no root the picture is still written, black from beginFrame().
    if (root) root->visit(*r, AffineTransform::IDENTITY);
    r->endFrame();
    return r->savePNG(path);
}

}  // namespace engine
