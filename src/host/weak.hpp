#pragma once

#include <memory>

namespace host {

/// Gives an object a token that dies with it, so weak handles can tell it is gone.
class Tracked {
  public:
    Tracked() = default;
    Tracked(const Tracked&) : token_(std::make_shared<char>()) {}
    Tracked& operator=(const Tracked&) { return *this; }
    ~Tracked() = default;

    const std::shared_ptr<char>& lifeToken() const { return token_; }

  private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

/// A handle to a node or component that reads as empty once the target has been freed.
/// Hold one of these, never a raw pointer, across a `co_await`.
template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target) {
        if (target) {
            ptr_ = target;
            token_ = target->lifeToken();
        }
    }
    template <class U>
    Weak(const Weak<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

    /// The target, or nullptr once it is gone.
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Weak& a, const Weak& b) { return a.get() == b.get(); }
    friend bool operator==(const Weak& a, const T* b) { return a.get() == b; }

  private:
    template <class U>
    friend class Weak;

    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace host
