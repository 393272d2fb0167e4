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
// Where F12 writes: the XDG pictures folder ($XDG_PICTURES_DIR, else XDG_PICTURES_DIR of
// user-dirs.dirs in $XDG_CONFIG_HOME or ~/.config) when it exists, else dataFolder (ending in '/').
std::string screenshotFolder(const std::string& dataFolder);
// A screenshot into screenshotFolder() named "orvane-YYYYMMDD-HHMMSS.png" (local time; "-2" and
// on when taken within the same second), with a log line naming the file. The path, or "".
std::string platformUserScreenshot();
// Closes the store and releases the data folder.
void platformTearDown();

}  // namespace engine
