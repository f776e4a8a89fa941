// Object identities and the life flag behind weak references.
#include "engine/core/object.h"

namespace gs {

namespace {
ObjectId g_nextId = 1;
}

Object::Object() : id_(g_nextId++), life_(std::make_shared<Life>(Life{this})) {}

Object::~Object() { severReferences(); }

void Object::severReferences() { life_->target = nullptr; }

}  // namespace gs
