// The journal and registration of the test components.
#include "probe.h"

namespace gs::test {

std::vector<std::string>& journal() {
  // The list is created on first use and shared by all callers. They get a reference, so a test
  // that clears it clears it for every probe.
  static std::vector<std::string> j;
  return j;
}

void Probe::describe(Describe<Probe>& d) {
  // The names given here are the ones by which data refers to these members. The results, lastInt
  // and lastText, are left out.
  d.field("label", &Probe::label)
      .field("count", &Probe::count)
      .field("speed", &Probe::speed)
      .field("flag", &Probe::flag)
      .field("offset", &Probe::offset)
      .field("buddy", &Probe::buddy)
      .field("other", &Probe::other)
      .field("points", &Probe::points)
      .field("spawn", &Probe::spawn)
      .field("onPoke", &Probe::onPoke)
      .op("Poke", &Probe::Poke)
      .op("SetCount", &Probe::SetCount)
      .op("Say", &Probe::Say);
}

}  // namespace gs::test

using gs::test::Probe;
using gs::test::UpdateOnly;
GS_REGISTER_COMPONENT(Probe)
GS_REGISTER_COMPONENT(UpdateOnly)
