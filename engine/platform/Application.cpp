/*
 * Keeps a global pointer to the application constructed last, cleared only when that same one is
 * destroyed.
 */
#include "engine/platform/Application.h"

namespace engine {

namespace {
Application* gInstance = nullptr;
}

Application::Application() { gInstance = this; }
Application::~Application() {
    if (gInstance == this) gInstance = nullptr;
}
Application* Application::getInstance() { return gInstance; }

}  // namespace engine
