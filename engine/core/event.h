// Multicast events whose listeners come from code or from scene data.
//
// In scene data an event is a list of calls, each a named operation of a
// component with an optional fixed argument:
//   "OnDeath": [{"target": "gp", "component": "GP_manager", "op": "EnemyKillCounter"}]
// "component" may be left out when the target id is a component, or when
// exactly one component of the target object has that operation. The call is
// checked when the scene loads, so a misspelt operation is a load error.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/description.h"

namespace gs {

struct EventCall {
  Ref<Component> target;
  std::string op;
  OpArg arg;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  int addListener(Listener fn) {
    int token = nextToken_++;
    listeners_.emplace_back(token, std::move(fn));
    return token;
  }
  void removeListener(int token) {
    std::erase_if(listeners_, [token](const auto& p) { return p.first == token; });
  }
  void removeAllListeners() { listeners_.clear(); }
  void addCall(EventCall call) { calls_.push_back(std::move(call)); }
  const std::vector<EventCall>& calls() const { return calls_; }
  std::size_t listenerCount() const { return listeners_.size() + calls_.size(); }

  // Code listeners first, then the scene's calls; targets that are gone are
  // skipped. A call without a fixed argument to an operation that takes the
  // event's one value (a slider's float, a toggle's bool) receives that value.
  void invoke(Args... args) const {
    auto listeners = listeners_;
    for (auto& [token, fn] : listeners) fn(args...);
    for (const auto& c : calls_)
      if (Component* t = c.target.get())
        callOperation(*t, c.op, std::holds_alternative<std::monostate>(c.arg) ? eventValue(*t, c.op, args...) : c.arg);
  }

 private:
  template <class... A>
  static OpArg eventValue(Component& target, const std::string& op, const A&... values) {
    if constexpr (sizeof...(A) != 1) {
      return {};
    } else {
      const OperationInfo* info = target.componentType().operation(op);
      if (!info) return {};
      return ([&](const auto& v) -> OpArg {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>) return info->arg == ArgKind::Bool ? OpArg(v) : OpArg();
        else if constexpr (std::is_integral_v<V>) return info->arg == ArgKind::Int ? OpArg(static_cast<int>(v)) : OpArg();
        else if constexpr (std::is_floating_point_v<V>) return info->arg == ArgKind::Float ? OpArg(static_cast<float>(v)) : OpArg();
        else if constexpr (std::is_convertible_v<V, std::string>) return info->arg == ArgKind::String ? OpArg(std::string(v)) : OpArg();
        else return OpArg();
      }(values), ...);
    }
  }

  std::vector<std::pair<int, Listener>> listeners_;
  std::vector<EventCall> calls_;
  int nextToken_ = 1;
};

// Resolves and checks one scene-data call; returns "" or what is wrong.
std::string decodeEventCall(const Json& j, EventCall& out, LoadContext& ctx);

template <class... Args>
struct FieldCodec<Event<Args...>> {
  static std::string decode(const Json& j, Event<Args...>& v, LoadContext& ctx) {
    if (!j.is_array()) return "expected a list of calls, got " + jsonKind(j);
    for (std::size_t i = 0; i < j.size(); ++i) {
      EventCall call;
      std::string err = decodeEventCall(j[i], call, ctx);
      if (!err.empty()) return "call " + std::to_string(i) + ": " + err;
      v.addCall(std::move(call));
    }
    return "";
  }
  static Json encode(const Event<Args...>& v) {
    Json a = Json::array();
    for (const auto& c : v.calls())
      a.push_back({{"target", c.target ? c.target->id() : 0}, {"op", c.op}});
    return a;
  }
};

}  // namespace gs
