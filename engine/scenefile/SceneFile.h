// The one way a game class is built from its scene file:
//
//     MenuLayer* layer = engine::SceneFile::readAs<MenuLayer>("ccbItems/MenuLayer.ccbi");
//
// readAs<T> reads the file with a reader of its own whose loader library maps the class name (by
// default the file's name without folder and extension, "MenuLayer") to T: made with `new T()`,
// then init() (false deletes it), autoreleased. T derives from a Node class and SceneFileRoot;
// a T whose constructor is not public declares `friend class engine::SceneFile;`. Members,
// selectors, callbacks and the animation manager are bound as SceneFileRoot describes.
//
// Failure, one policy for every class: a file that cannot be read, or whose root is not a T,
// gives null and one log line naming the file and the reason:
//     ccbItems/MenuLayer.ccbi: could not be read; no MenuLayer
//     ccbItems/MenuLayer.ccbi: the root is not a MenuLayer (is it "class = MenuLayer"?); no MenuLayer
// (the reader's own lines above it say what was wrong in the file). The caller decides what
// follows: no dialog, or a visible fallback that it logs itself.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/scene/Node.h"
#include "engine/scenefile/LoaderLibrary.h"
#include "engine/scenefile/SceneFileRoot.h"
#include "engine/scenefile/SceneReader.h"

namespace engine {

class SceneFile {
public:
    // Adds the other custom classes a file (or a file it includes) names.
    using ClassRegistrar = std::function<void(LoaderLibrary&)>;

    template <class T>
    static T* readAs(const std::string& file, const std::string& className = {},
                     const ClassRegistrar& moreClasses = {}) {
        static_assert(std::is_base_of_v<Node, T> && std::is_base_of_v<SceneFileRoot, T>,
                      "a class built from a scene file is a Node and a SceneFileRoot");
        const std::string name = className.empty() ? classNameOf(file) : className;
        SceneReader reader;
        if (moreClasses) moreClasses(reader.getLoaderLibrary());
        reader.getLoaderLibrary().registerClass(name, [] { return static_cast<Node*>(construct<T>()); });
        Node* root = reader.readFile(file);
        T* made = dynamic_cast<T*>(root);
        if (!made) reportNotBuilt(file, name, root != nullptr);
        return made;
    }

    // "ccbItems/MenuLayer.ccbi" -> "MenuLayer".
    static std::string classNameOf(const std::string& file);

private:
    template <class T>
    static T* construct() {
        T* made = new T();
        if (!made->init()) {
            delete made;
            return nullptr;
        }
        made->autorelease();
        return made;
    }
    static void reportNotBuilt(const std::string& file, const std::string& className, bool wasRead);
};

}  // namespace engine
