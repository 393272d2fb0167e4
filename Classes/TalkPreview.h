// One conversation played alone over a plain field, for authors (`orvane --talk KEY [--line N]`):
// the field's background, the conversation added as the main scene adds its own (the talk layer's
// z-order and tag of MainGameContract, dark backdrop), and the end of the run once the conversation has closed.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class TalkPreview : public engine::Layer {
public:
    // Null (logged) when text/commText.plist has no conversation key, or line (from 1; 0 for the
    // start) is past its last line; `problem` then says which, for the command line.
    static engine::Scene* createScene(const std::string& key, int line, std::string& problem);

    void onAllEnd(engine::Node* layer);
    void onClosed(engine::Ref* layer);
};
