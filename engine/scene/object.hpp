#pragma once
// Base of every scene object and component, and weak references that read as none
// once their target has been destroyed.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct Life {
    Object* ptr = nullptr;
};
}  // namespace detail

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;
    // False once the end-of-frame destroy has processed this object.
    bool alive() const { return life_->ptr != nullptr; }
    const std::shared_ptr<detail::Life>& life() const { return life_; }

protected:
    Object();
    void mark_dead() { life_->ptr = nullptr; }

private:
    std::shared_ptr<detail::Life> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->life() : nullptr), ptr_(p) {}
    Ref(T& p) : life_(p.life()), ptr_(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : life_(o.life_), ptr_(o.get()) {}

    T* get() const { return life_ && life_->ptr ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
