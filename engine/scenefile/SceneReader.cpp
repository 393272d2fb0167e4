/*
 * Runs one read at a time and keeps its messages, error count and manager until the next.
 * readString(), and readFile() for an existing file, pass through read(), which clears that state
 * and hands the text to a SceneBuild.
 */
#include "engine/scenefile/SceneReader.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scenefile/SceneBuild.h"

namespace engine {

void SceneReader::report(const std::string& line, bool isError) {
    logLine(line);
    _messages.push_back(line);
    if (isError) ++_errorCount;
}

Node* SceneReader::read(std::string_view text, const std::string& name, Ref* owner) {
    _messages.clear();
    _errorCount = 0;
    _manager.reset();
    _includeStack = {name};
    RefPtr<Node> root;
    {
        SceneBuild build(*this, name, owner);
        root = build.run(text);
        // Without a root the manager stays null, so it never belongs to a failed build.
        if (root) _manager = build.manager();
    }
    _includeStack.clear();
    // The factory's autorelease still holds the root: it lives until the frame ends unless the
    // caller keeps it.
    return root.get();
}

Node* SceneReader::readFile(const std::string& file, Ref* owner) {
    if (!FileUtils::getInstance().isFileExist(file)) {
        // read() is not reached on this path, so the previous read's results are cleared here
        // before reporting.
        _messages.clear();
        _errorCount = 0;
        _manager.reset();
        report(file + ": no such scene file", true);
        return nullptr;
    }
    return read(FileUtils::getInstance().getStringFromFile(file), file, owner);
}

Node* SceneReader::readString(std::string_view text, const std::string& name, Ref* owner) {
    return read(text, name, owner);
}

}  // namespace engine
