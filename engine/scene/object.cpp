/*
 * Each object's shared life record loses its pointer on destruction, emptying weak references.
 */
#include "engine/scene/object.hpp"

namespace engine {

Object::Object() : life_(std::make_shared<detail::Life>()) { life_->ptr = this; }
Object::~Object() { life_->ptr = nullptr; }

}  // namespace engine
