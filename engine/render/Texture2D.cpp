#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace engine {

namespace {
// Every live texture, so a renderer that goes away can drop its SDL textures (SDL frees them
// with the renderer). Main thread only. Never destroyed, so textures released by other statics at
// exit still find it.
std::vector<Texture2D*>& liveTextures() {
    static auto* v = new std::vector<Texture2D*>();
    return *v;
}
}  // namespace

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface, const std::string& name) {
    surface = Image::toARGB8888(surface, name);
    if (!surface) {
        log("Texture2D: no picture for \"%s\"", name.c_str());
        return nullptr;
    }
    auto* t = new Texture2D();
    t->_surface = surface;
    t->_width = surface->w;
    t->_height = surface->h;
    t->_opaque = Image::isOpaque(surface);
    t->_name = name;
    liveTextures().push_back(t);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithImageData(const std::vector<std::uint8_t>& data, const std::string& name) {
    SDL_Surface* s = Image::decode(data, name);
    return s ? createWithSurface(s, name) : nullptr;
}

Texture2D::~Texture2D() {
    for (auto& pr : _textures) SDL_DestroyTexture(pr.texture);
    if (_surface) SDL_FreeSurface(_surface);
    auto& live = liveTextures();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

SDL_Texture* Texture2D::textureFor(SDL_Renderer* renderer) {
    for (auto& pr : _textures)
        if (pr.renderer == renderer) return pr.texture;
    if (_uploadFailed || !renderer) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, _surface);
    if (!tex) {
        _uploadFailed = true;
        log("Texture2D: cannot make a texture of \"%s\": %s", _name.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Scaled sprites look smoother filtered in the window; SDL's software renderer (screenshots,
    // tests) keeps nearest sampling, which is exact and much cheaper there.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    _textures.push_back({renderer, tex});
    return tex;
}

void Texture2D::forgetRenderer(SDL_Renderer* renderer) {
    for (Texture2D* t : liveTextures()) {
        auto& v = t->_textures;
        for (auto it = v.begin(); it != v.end();) {
            if (it->renderer == renderer) {
                SDL_DestroyTexture(it->texture);
                it = v.erase(it);
            } else {
                ++it;
            }
        }
    }
}

std::size_t Texture2D::liveCount() { return liveTextures().size(); }

}  // namespace engine
