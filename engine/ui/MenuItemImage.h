// A menu item whose pictures come from files or sprite frames. A picture that cannot be found
// shows the sprite placeholder (logged once by Sprite).
#pragma once

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/ui/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    // Empty names mean no picture for that state.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = "", Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Callback callback) {
        return create(normalFile, selectedFile, "", std::move(callback));
    }

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
