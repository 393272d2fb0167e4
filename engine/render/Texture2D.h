// A picture in memory, ready to draw: the decoded pixels (ARGB8888, straight alpha) and, for
// each SDL renderer that has drawn it, the SDL texture made from them on first use.
//
// Ownership: a Texture2D owns its surface and its SDL textures. Sprites, frames and fonts that
// show it retain it. Made and used on the main thread; only the decoding (Image) runs on a
// worker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture2D : public Ref {
public:
    // Takes ownership of surface (converted to ARGB8888 when it is in another format). Returns
    // null and logs for a null or unconvertible surface. name is used in log lines.
    static Texture2D* createWithSurface(SDL_Surface* surface, const std::string& name);
    // Decodes PNG / JPEG bytes (a ZIP member, for instance). Null and a log line naming name
    // when they do not decode.
    static Texture2D* createWithImageData(const std::vector<std::uint8_t>& data, const std::string& name);
    ~Texture2D() override;

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // The size in design units (one texel per unit).
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    // True when every texel is fully opaque (drawn without blending at full opacity).
    bool isOpaque() const { return _opaque; }
    const std::string& getName() const { return _name; }
    SDL_Surface* getSurface() const { return _surface; }

    // The SDL texture of this picture for renderer, made on first use; null when SDL cannot
    // make it (logged once).
    SDL_Texture* textureFor(SDL_Renderer* renderer);
    // Drops every SDL texture made for renderer (the renderer is going away).
    static void forgetRenderer(SDL_Renderer* renderer);
    static std::size_t liveCount();

private:
    Texture2D() = default;
    struct PerRenderer {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
    };
    SDL_Surface* _surface = nullptr;
    int _width = 0, _height = 0;
    bool _opaque = false;
    bool _uploadFailed = false;
    std::string _name;
    std::vector<PerRenderer> _textures;
};

}  // namespace engine
