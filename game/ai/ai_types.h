// What an AI agent can be aware of and the kinds of behaviour state it can
// be in: the enumerations every agent, state and link shares, and AITarget,
// the value record of one stimulus or destination.
//
// Depends on: core/math.h, core/object.h, core/world.h (game time), physics colliders.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace gs {

class Collider;

enum class AIStateType : int { None = 0, Idle = 1, Alerted = 2, Patrol = 3, Attack = 4, Feeding = 5, Pursuit = 6, Dead = 7 };
enum class AITargetType : int { None = 0, Waypoint = 1, Visual_Player = 2, Visual_Light = 3, Visual_Food = 4, Audio = 5 };
enum class AITriggerEventType : int { Enter = 0, Stay = 1, Exit = 2 };
enum class AIBoneAlignmentType : int { XAxis = 0, YAxis = 1, ZAxis = 2, XAxisInverted = 3, YAxisInverted = 4, ZAxisInverted = 5 };
enum class PathDisplayMode : int { None = 0, Connections = 1, Paths = 2 };

// The tags of the objects an agent's senses tell apart: the player, a
// flashlight beam, a sound and food. Its sensor sphere reports only objects
// with these (the states would ignore every other one).
const std::vector<std::string>& AISensedTags();

// One stimulus or destination, copied by value. The collider link is weak:
// a stimulus whose collider was destroyed reads as having none.
class AITarget {
 public:
  AITargetType type() const { return _type; }
  Collider* collider() const { return _collider.get(); }
  Vec3 position() const { return _position; }
  float distance() const { return _distance; }
  void setDistance(float d) { _distance = d; }
  float time() const { return _time; }

  // Sets the four fields and stamps the time with the current game time.
  void Set(AITargetType t, Collider* c, Vec3 p, float d);
  // Type None, no collider, position (0,0,0), distance infinity, time 0.
  void Clear();

 private:
  AITargetType _type = AITargetType::None;
  Ref<Collider> _collider;
  Vec3 _position;
  float _distance = kInfinity;
  float _time = 0.0f;
};

}  // namespace gs
