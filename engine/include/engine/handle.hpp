// Weak handles: a reference to an engine object that may die first. get() answers nullptr
// once the object is gone, so timers, tweens and scene fields can do nothing instead of touching
// freed memory. Single-threaded by design (the engine runs on one event thread).
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// Embedded in every object that hands out handles; dies with its owner.
class Lifeline {
  public:
    Lifeline() : token_(std::make_shared<char>(0)) {}
    Lifeline(const Lifeline&) : token_(std::make_shared<char>(0)) {}
    Lifeline& operator=(const Lifeline&) { return *this; }
    std::weak_ptr<char> watch() const { return token_; }

  private:
    std::shared_ptr<char> token_;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(T* object, const Lifeline& life) : ptr_(object), alive_(life.watch()) {}
    template <class U>
    Handle(const Handle<U>& other) : ptr_(other.ptr_), alive_(other.alive_) {}

    T* get() const { return alive_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    template <class U = T>
    requires(!std::is_void_v<U>) U& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return alive_.expired(); }
    void reset() { *this = Handle(); }
    bool same(const void* p) const { return get() == p; }

  private:
    template <class U>
    friend class Handle;
    T* ptr_ = nullptr;
    std::weak_ptr<char> alive_;
};

}  // namespace engine
