// A test component that writes every trigger and collision report it gets
// into a shared journal, as "<label>:<kind>:<other object>".
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/physics/collision.h"

namespace gs::test {

std::vector<std::string>& contactJournal();
// The journal so far, emptied.
std::vector<std::string> takeContacts();

class ContactLog final : public Component {
  GS_COMPONENT(ContactLog, Component)

 public:
  std::string label;
  void triggerEnter(Collider& other) override;
  void triggerStay(Collider& other) override;
  void triggerLeave(Collider& other) override;
  void collisionEnter(const Collision& collision) override;
};

}  // namespace gs::test
