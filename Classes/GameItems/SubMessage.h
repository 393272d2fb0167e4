// The hint layer of the main scene. Until the tutorial is built it is an empty, hidden layer
// that keeps the tutorial step.
#pragma once

#include "engine/scene/Layer.h"

class SubMessage : public engine::Layer {
public:
    static SubMessage* create();
    int getTutorialStep() const { return _tutorialStep; }
    void setTutorialStep(int step) { _tutorialStep = step; }

private:
    int _tutorialStep = 0;
};
