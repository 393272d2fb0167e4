// A menu item showing a label (or any node): while selected it zooms to 120 %; disabled it
// is drawn grey (126, 126, 126). Retains the label (its child).
#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);

    void setLabel(Node* label);
    Node* getLabel() const { return _label; }
    void setDisabledColor(const Color3B& c) { _disabledColor = c; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;
    Node* _label = nullptr;
    Color3B _disabledColor{126, 126, 126};
    Color3B _enabledColor = Color3B::WHITE;
    float _originalScale = 1;
};

}  // namespace engine
