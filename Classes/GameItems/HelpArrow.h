// The pointer the tutorial shows at a part of the screen: a sprite that holds one HelpArrowView
// read from "ccbItems/HelpArrow.ccbi" (class name "HelpArrow"), whose own timeline makes it bob.
// The arrow takes the view's content size and anchor point, so placing the arrow places the
// view's anchor (the arrow's tip); setRotationArrow turns the view about it. The picture points
// down at rotation 0.
//
// A view file that cannot be read (logged) leaves an empty arrow: the tutorial goes on without
// the picture. Main thread only.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneFileRoot.h"

class HelpArrowView : public engine::Node, public engine::SceneFileRoot {
public:
    static constexpr const char* kClassName = "HelpArrow";
    static constexpr const char* kSceneFile = "ccbItems/HelpArrow.ccbi";

    // Null (logged) when the file cannot be read.
    static HelpArrowView* create();

protected:
    friend class engine::SceneFile;  // readAs constructs it
    HelpArrowView();
};

namespace common {

class HelpArrow : public engine::Sprite {
public:
    static HelpArrow* create();
    bool init() override;

    // Degrees, clockwise: 0 points down, 180 up.
    void setRotationArrow(float degrees);
    HelpArrowView* getView() const { return _view; }

private:
    HelpArrowView* _view = nullptr;  // a child
};

}  // namespace common
