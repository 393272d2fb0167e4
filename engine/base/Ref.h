// Intrusive reference counting with an autorelease pool drained after every frame.
//
// A new Ref starts with a count of 1 owned by its creator. Factories (`create()`) call
// autorelease() so the object dies at the end of the frame unless something retained it
// (a parent node, a RefPtr, a container). Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++_referenceCount; }
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// The pool of objects to release once at the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object) { _objects.push_back(object); }
    bool contains(const Ref* object) const;
    // Releases every object once; objects autoreleased while draining go to the next drain.
    void clear();
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// A retaining handle for members: retains on assignment, releases on reset and destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() {
        if (_p) _p->release();
    }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(_p, o._p);
        return *this;
    }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(_p, o._p); }

    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }  // NOLINT: lets handles pass where raw pointers are taken

private:
    T* _p = nullptr;
};

template <class T, class... A>
T* makeAutoreleased(A&&... args) {
    auto* p = new T(std::forward<A>(args)...);
    p->autorelease();
    return p;
}

}  // namespace engine
