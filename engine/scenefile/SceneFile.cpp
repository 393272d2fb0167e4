/*
 * Covers the parts of readAs that need no template: deriving the default class name from a path,
 * and logging why the result is null.
 */
#include "engine/scenefile/SceneFile.h"

#include "engine/base/Log.h"

namespace engine {

std::string SceneFile::classNameOf(const std::string& file) {
    // Dropping the folder first keeps its dots out of the extension search: "v1.2/Menu" gives
    // "Menu".
    std::size_t slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void SceneFile::reportNotBuilt(const std::string& file, const std::string& className, bool wasRead) {
    if (!wasRead) log("%s: could not be read; no %s", file.c_str(), className.c_str());
    else
        log("%s: the root is not a %s (is it \"class = %s\"?); no %s", file.c_str(), className.c_str(),
            className.c_str(), className.c_str());
}

}  // namespace engine
