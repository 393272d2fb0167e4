// Makers of the entries of the node kinds' property tables (NodeKinds.cpp, UiKinds.cpp). Each
// reads the values its value kind names with the PropertyContext and hands them to set, a member
// function or a callable taking (T*, value); a value that does not read is logged and not set.
// Internal to the node kinds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scenefile/NodeKind.h"

namespace engine::kinds {

template <class T>
NodeKind::IsA isA() {
    return [](const Node* n) { return dynamic_cast<const T*>(n) != nullptr; };
}

// apply(T*, entry, ctx) reads the values itself.
template <class T, class F>
NodeProperty custom(const char* name, ValueKind values, F apply) {
    return {name, values,
            [apply](Node* n, const SceneEntry& e, PropertyContext& ctx) { apply(static_cast<T*>(n), e, ctx); }};
}

template <class T, class F>
NodeProperty flag(const char* name, F set) {
    return custom<T>(name, ValueKind::Flag, [set](T* n, const SceneEntry& e, PropertyContext& ctx) {
        bool v = false;
        if (ctx.boolean(e, v)) std::invoke(set, n, v);
    });
}

template <class T, class F>
NodeProperty number(const char* name, F set) {
    return custom<T>(name, ValueKind::Number, [set](T* n, const SceneEntry& e, PropertyContext& ctx) {
        float v = 0;
        if (ctx.count(e, 1, 1) && ctx.number(e, 0, v)) std::invoke(set, n, v);
    });
}

template <class T, class F>
NodeProperty integer(const char* name, F set) {
    return custom<T>(name, ValueKind::Integer, [set](T* n, const SceneEntry& e, PropertyContext& ctx) {
        int v = 0;
        if (ctx.count(e, 1, 1) && ctx.integer(e, 0, v)) std::invoke(set, n, v);
    });
}

template <class T, class F>
NodeProperty byte(const char* name, F set) {
    return custom<T>(name, ValueKind::Byte, [set](T* n, const SceneEntry& e, PropertyContext& ctx) {
        std::uint8_t v = 0;
        if (ctx.count(e, 1, 1) && ctx.byte(e, 0, v)) std::invoke(set, n, v);
    });
}

template <class T, class F>
NodeProperty text(const char* name, F set) {
    return custom<T>(name, ValueKind::Text, [set](T* n, const SceneEntry& e, PropertyContext& ctx) {
        std::string v;
        if (ctx.string(e, v)) std::invoke(set, n, v);
    });
}

template <class T, class F>
NodeProperty pair(const char* name, F set) {
    return custom<T>(name, ValueKind::Pair, [set](T* n, const SceneEntry& e, PropertyContext& ctx) {
        Vec2 v;
        if (ctx.vec2(e, v)) std::invoke(set, n, v);
    });
}

template <class T, class F>
NodeProperty size(const char* name, F set) {
    return custom<T>(name, ValueKind::Size, [set](T* n, const SceneEntry& e, PropertyContext& ctx) {
        Size v;
        if (ctx.size(e, v)) std::invoke(set, n, v);
    });
}

template <class T, class F>
NodeProperty colour(const char* name, F set) {
    return custom<T>(name, ValueKind::Colour, [set](T* n, const SceneEntry& e, PropertyContext& ctx) {
        Color3B v;
        if (ctx.color(e, v)) std::invoke(set, n, v);
    });
}

// set gets the index of the word in words.
template <class T, class F>
NodeProperty choice(const char* name, std::vector<const char*> words, F set) {
    return custom<T>(name, ValueKind::Choice,
                     [words = std::move(words), set](T* n, const SceneEntry& e, PropertyContext& ctx) {
                         int v = 0;
                         if (ctx.choice(e, words, v)) std::invoke(set, n, v);
                     });
}

}  // namespace engine::kinds
