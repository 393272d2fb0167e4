// The engine services a run sets up around the application: resource roots, the writable
// folder and settings store, audio, and the drawing targets. Used by the runner.
#pragma once

#include <string>

#include "engine/platform/AppOptions.h"

namespace engine {

// Before launch: resource roots, writable folder (locked for this game alone), settings store,
// audio. False on failure: another game holds the data folder (said in the log, and in a message
// box when there is a window). A store that cannot save (read-only folder) is said once in a
// message box when there is a window, as the store says it in the log.
bool platformSetUp(const AppOptions& options);
// After launch (the application has made its view): the window's renderer.
void platformAfterLaunch(const AppOptions& options);
void platformWindowResized();
// Renders the running scene offscreen at the design size and writes a PNG. False and a log
// line on failure.
bool platformScreenshot(const std::string& file);
// Closes the store and releases the data folder.
void platformTearDown();

}  // namespace engine
