// The class names a reader knows, each with the factory that makes its nodes. Every reader has
// its own library, so one class name may stand for different classes in different readers.
// A new library knows the engine's built-in classes (Node, Layer, Scene, LayerColor, Sprite,
// Label, ProgressTimer and the ui classes); the game adds its own.
//
// A factory returns a new node released automatically (the create() convention), already
// initialised; null tells the reader that the class could not be made.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class LoaderLibrary {
public:
    using Factory = std::function<Node*()>;

    LoaderLibrary();

    // Adds or replaces the factory for name.
    void registerClass(const std::string& name, Factory factory);
    // The same with T::create().
    template <class T>
    void registerClass(const std::string& name) {
        registerClass(name, [] { return static_cast<Node*>(T::create()); });
    }
    void unregisterClass(const std::string& name);
    bool hasClass(const std::string& name) const;
    // A new node of the class, or null when the name is unknown or its factory failed.
    Node* create(const std::string& name) const;
    std::vector<std::string> classNames() const;  // sorted

private:
    std::unordered_map<std::string, Factory> _factories;
};

}  // namespace engine
