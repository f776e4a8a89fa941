// What the spear trap asks of the creature it shows when it springs (the
// parasite of the scripted enemies): to set its `show` flag. The creature's
// component implements it beside its Component base:
//
//   class ShowParazite : public Component, public SpearTrapCreature {
//     void SetShow(bool value) override { show = value; }
//   };
//
// so the trap never depends on the enemies subsystem.
//
// Depends on nothing.
#pragma once

namespace gs {

class SpearTrapCreature {
 public:
  virtual ~SpearTrapCreature() = default;
  virtual void SetShow(bool show) = 0;
};

}  // namespace gs
