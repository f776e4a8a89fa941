// Journal of contact reports for the physics tests.
#include "contact_log.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace gs::test {

// Every ContactLog appends to one process-wide list, so reports from different objects interleave
// in arrival order and only the label tells them apart. The list outlives each test's world, so a
// test must empty it before the part it measures.
GS_REGISTER_COMPONENT(ContactLog)

std::vector<std::string>& contactJournal() {
  static std::vector<std::string> journal;
  return journal;
}

std::vector<std::string> takeContacts() {
  // A copy, since the clear below empties the journal itself.
  auto out = contactJournal();
  contactJournal().clear();
  return out;
}

void ContactLog::triggerEnter(Collider& other) {
  contactJournal().push_back(label + ":enter:" + other.gameObject().name());
}
void ContactLog::triggerStay(Collider& other) {
  contactJournal().push_back(label + ":stay:" + other.gameObject().name());
}
void ContactLog::triggerLeave(Collider& other) {
  contactJournal().push_back(label + ":leave:" + other.gameObject().name());
}
void ContactLog::collisionEnter(const Collision& collision) {
  // With label "player" and a hit on Crate this gives "player:collision:Crate"; an unset label
  // leaves a leading colon.
  contactJournal().push_back(label + ":collision:" + collision.collider->gameObject().name());
}

}  // namespace gs::test
