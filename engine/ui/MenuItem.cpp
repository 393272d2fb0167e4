#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    auto* m = new MenuItem();
    m->init();
    m->_callback = std::move(callback);
    m->autorelease();
    return m;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    RefPtr<MenuItem> self(this);  // the callback may remove the item
    Callback cb = _callback;
    cb(this);
}

}  // namespace engine
