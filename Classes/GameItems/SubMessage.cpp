#include "Classes/GameItems/SubMessage.h"

#include "engine/base/Log.h"

SubMessage* SubMessage::create() {
    auto* s = new SubMessage();
    s->init();
    s->autorelease();
    engine::log("SubMessage: hints and the tutorial are not available yet");
    return s;
}
