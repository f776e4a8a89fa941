// Checks a save-record graph against the rules the format and the game's
// records need (see graph_check.h). Runs in time linear in the graph, without
// recursion, so a hostile file cannot exhaust the stack.
#include "engine/serial/graph_check.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include "engine/serial/utf8.h"

namespace gs::serial {
namespace {

// Goes over the nodes in order, testing each one's own contents and the kind of whatever it refers
// to, and then searches depth first for reference cycles. That order is needed: the search indexes
// the node list with reference targets and relies on the first pass having proved them in range.
// The first fault found ends the check and names its node. Two facts gather along the way: the
// first object seen of each class, which later ones are compared with, and whether a library name
// is needed.
constexpr std::size_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// The numbers are positions in the Node variant, so a change to its alternatives must be matched
// here.
std::string_view nodeKind(const Node& node) {
  switch (node.index()) {
    case 0: return "a class object";
    case 1: return "a Boolean array";
    case 2: return "an Int32 array";
    case 3: return "an object array";
    default: return "a string";
  }
}

bool isSupportedPrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::Single:
    case PrimitiveType::DateTime: return true;
  }
  return false;
}

// An array name such as "Item[]" is refused; callers that accept arrays pass in the element class
// instead.
bool isClassName(std::string_view name) {
  return !name.empty() && !name.ends_with("[]") && isValidUtf8(name);
}

class Checker {
 public:
  explicit Checker(const Graph& graph) : graph_(graph) {}

  std::optional<GraphFault> run() {
    // An empty graph fails here too, since any index is at least 0.
    if (graph_.root.index >= graph_.nodes.size()) {
      return GraphFault{graph_.root, "the root node does not exist"};
    }
    for (std::uint32_t i = 0; i < graph_.nodes.size(); ++i) {
      if (auto message = checkNode(graph_.nodes[i])) return GraphFault{NodeId{i}, *message};
    }
    // Can be tested only after the loop, because checkObject and checkObjectArray set usesLibrary_
    // on the way. A graph of nothing but strings, primitive arrays and object arrays without an
    // element class needs no library name.
    if (usesLibrary_ && (graph_.library.empty() || !isValidUtf8(graph_.library))) {
      return GraphFault{graph_.root, "the graph has classes but no valid library name"};
    }
    return findCycle();
  }

 private:
  std::optional<std::string> checkNode(const Node& node) {
    if (const auto* object = std::get_if<ClassObject>(&node)) return checkObject(*object);
    if (const auto* array = std::get_if<ObjectArray>(&node)) return checkObjectArray(*array);
    if (const auto* bools = std::get_if<BoolArray>(&node)) return checkCount(bools->values.size());
    if (const auto* ints = std::get_if<Int32Array>(&node)) return checkCount(ints->values.size());
    // Text is the one alternative left, so this get cannot throw. Its size is counted in bytes,
    // not characters.
    const auto& text = std::get<Text>(node).value;
    if (!isValidUtf8(text)) return "the string is not valid UTF-8";
    return checkCount(text.size());
  }

  static std::optional<std::string> checkCount(std::size_t count) {
    if (count > kMaxCount) return "holds more than 2^31 - 1 entries";
    return std::nullopt;
  }

  std::optional<std::string> checkObject(const ClassObject& object) {
    usesLibrary_ = true;
    if (!isClassName(object.className)) {
      return "class name '" + object.className + "' is empty, an array name or not UTF-8";
    }
    // The first object of a class has its member list checked in full and becomes the model for
    // the rest. The map key and pointer refer into the graph itself, so the graph must stay
    // unchanged while the Checker runs.
    auto [first, isNew] = layouts_.try_emplace(object.className, &object);
    if (isNew) {
      if (auto message = checkLayout(object)) return message;
    } else if (!sameLayout(*first->second, object)) {
      return "objects of class " + object.className + " disagree on their member list";
    }
    for (const Member& member : object.members) {
      if (!valueFits(member.type, member.value)) {
        return "member '" + member.name + "' is declared " + member.type.describe() +
               " but holds another kind of value";
      }
      if (const auto* time = std::get_if<DateTime>(&member.value)) {
        if (time->ticks < 0 || time->ticks > kMaxDateTimeTicks || static_cast<int>(time->kind) > 3) {
          return "member '" + member.name + "' holds a date-time outside 0001-01-01 .. 9999-12-31";
        }
      }
      const auto* ref = std::get_if<Reference>(&member.value);
      // A null has no target to check. A reference that is set may point forward to a node the
      // loop has not reached, which works because checkTarget looks only at its kind and class
      // names.
      if (ref == nullptr || !*ref) continue;
      if (auto message = checkTarget(member.type, **ref)) {
        return "member '" + member.name + "' is declared " + member.type.describe() + " but " + *message;
      }
    }
    return std::nullopt;
  }

  // Names and types once per class; later objects of the class only compare.
  static std::optional<std::string> checkLayout(const ClassObject& object) {
    if (auto message = checkCount(object.members.size())) return message;
    if (auto repeated = repeatedMemberName(object.members)) {
      return "member '" + std::string(*repeated) + "' appears twice";
    }
    for (const Member& member : object.members) {
      if (!isValidUtf8(member.name)) return "a member name is not valid UTF-8";
      const MemberType& type = member.type;
      switch (type.kind) {
        case MemberKind::Primitive:
          if (!isSupportedPrimitive(type.primitive)) {
            return "member '" + member.name + "' has an unknown primitive type";
          }
          break;
        case MemberKind::PrimitiveArray:
          if (type.primitive != PrimitiveType::Boolean && type.primitive != PrimitiveType::Int32) {
            return "member '" + member.name + "' is an array of " + type.describe() +
                   ", but only Boolean and Int32 arrays are part of the save format";
          }
          break;
        case MemberKind::Class: {
          std::string_view element = type.arrayElementClass();
          // A member typed as an array is judged by its element class, and a plain one by its own
          // name. An element that itself ends in "[]" fails, so arrays of arrays do not pass.
          if (!isClassName(element.empty() ? std::string_view(type.className) : element)) {
            return "member '" + member.name + "' names no valid class";
          }
          break;
        }
        case MemberKind::String:
        case MemberKind::ObjectArray: break;
      }
    }
    return std::nullopt;
  }

  // Order counts as well as content: members (a, b) and (b, a) are different layouts.
  static bool sameLayout(const ClassObject& a, const ClassObject& b) {
    if (a.members.size() != b.members.size()) return false;
    for (std::size_t i = 0; i < a.members.size(); ++i) {
      if (a.members[i].name != b.members[i].name || a.members[i].type != b.members[i].type) return false;
    }
    return true;
  }

  std::optional<std::string> checkTarget(const MemberType& type, NodeId target) {
    if (target.index >= graph_.nodes.size()) {
      return "refers to node " + std::to_string(target.index) + ", which does not exist";
    }
    const Node& node = graph_.nodes[target.index];
    bool fits = false;
    switch (type.kind) {
      case MemberKind::Primitive: break;
      case MemberKind::String: fits = std::holds_alternative<Text>(node); break;
      case MemberKind::PrimitiveArray:
        // checkLayout has let through only Boolean and Int32 arrays, so not Boolean means Int32
        // here.
        fits = type.primitive == PrimitiveType::Boolean ? std::holds_alternative<BoolArray>(node)
                                                        : std::holds_alternative<Int32Array>(node);
        break;
      case MemberKind::ObjectArray: {
        const auto* array = std::get_if<ObjectArray>(&node);
        // An array with an element class is refused here; it belongs to a member of kind Class.
        fits = array != nullptr && array->elementClass.empty();
        break;
      }
      case MemberKind::Class: {
        std::string_view element = type.arrayElementClass();
        if (!element.empty()) {
          const auto* array = std::get_if<ObjectArray>(&node);
          fits = array != nullptr && array->elementClass == element;
        } else {
          const auto* object = std::get_if<ClassObject>(&node);
          // The class names must be equal; the graph has no notion of a derived class.
          fits = object != nullptr && object->className == type.className;
        }
        break;
      }
    }
    if (fits) return std::nullopt;
    return "refers to " + describeNode(node);
  }

  static std::string describeNode(const Node& node) {
    std::string text(nodeKind(node));
    if (const auto* object = std::get_if<ClassObject>(&node)) text += " of class " + object->className;
    if (const auto* array = std::get_if<ObjectArray>(&node); array && !array->elementClass.empty()) {
      text += " of class " + array->elementClass;
    }
    return text;
  }

  std::optional<std::string> checkObjectArray(const ObjectArray& array) {
    if (!array.elementClass.empty()) {
      usesLibrary_ = true;
      if (!isClassName(array.elementClass)) {
        return "element class '" + array.elementClass +
               "' is not a valid class name (arrays of arrays are not part of the save format)";
      }
    }
    if (auto message = checkCount(array.elements.size())) return message;
    for (std::size_t i = 0; i < array.elements.size(); ++i) {
      const Reference& element = array.elements[i];
      if (!element) continue;
      std::string where = "element " + std::to_string(i) + " ";
      if (element->index >= graph_.nodes.size()) {
        return where + "refers to node " + std::to_string(element->index) + ", which does not exist";
      }
      const Node& node = graph_.nodes[element->index];
      const auto* object = std::get_if<ClassObject>(&node);
      // Strings and arrays are refused as elements even when the array names no element class;
      // without one, objects of different classes may be mixed.
      if (object == nullptr) return where + "is " + describeNode(node) + ", not a class object";
      if (!array.elementClass.empty() && object->className != array.elementClass) {
        return where + "is of class " + object->className + " in an array of " + array.elementClass;
      }
    }
    return std::nullopt;
  }

  // References are known to be in range once every node has been checked.
  std::vector<std::uint32_t> children(const Node& node) const {
    std::vector<std::uint32_t> out;
    if (const auto* object = std::get_if<ClassObject>(&node)) {
      for (const Member& member : object->members) {
        if (const auto* ref = std::get_if<Reference>(&member.value); ref && *ref) {
          out.push_back((*ref)->index);
        }
      }
    } else if (const auto* array = std::get_if<ObjectArray>(&node)) {
      for (const Reference& element : array->elements) {
        if (element) out.push_back(element->index);
      }
    }
    return out;
  }

  // Depth-first search with its own stack in place of recursion. OnPath marks the nodes from the
  // start to the current one, and Done those whose targets are all explored. With A to B and B to
  // A, A is still OnPath when B leads to it, so A is reported. With A to B, A to C and B to C, C
  // is Done when A reaches it, so sharing an object is not a fault.
  std::optional<GraphFault> findCycle() const {
    enum class Mark : std::uint8_t { Unvisited, OnPath, Done };
    std::vector<Mark> marks(graph_.nodes.size(), Mark::Unvisited);
    struct Frame {
      std::uint32_t node;
      std::vector<std::uint32_t> next;
      std::size_t at = 0;
    };
    std::vector<Frame> path;
    // Each node is tried as a start, so cycles that the root cannot reach are found too.
    for (std::uint32_t start = 0; start < graph_.nodes.size(); ++start) {
      if (marks[start] != Mark::Unvisited) continue;
      marks[start] = Mark::OnPath;
      path.push_back(Frame{start, children(graph_.nodes[start])});
      while (!path.empty()) {
        Frame& top = path.back();
        if (top.at == top.next.size()) {
          marks[top.node] = Mark::Done;
          path.pop_back();
          continue;
        }
        // The child is copied and the position moved on before the push below, which may move the
        // frames and leave top dangling.
        const std::uint32_t child = top.next[top.at++];
        if (marks[child] == Mark::OnPath) {
          return GraphFault{NodeId{child}, "a chain of references leads back to this object"};
        }
        if (marks[child] == Mark::Unvisited) {
          marks[child] = Mark::OnPath;
          path.push_back(Frame{child, children(graph_.nodes[child])});
        }
      }
    }
    return std::nullopt;
  }

  const Graph& graph_;
  std::map<std::string_view, const ClassObject*> layouts_;
  bool usesLibrary_ = false;
};

}  // namespace

// A new Checker per call, because its class map and library flag describe one graph.
std::optional<GraphFault> checkGraph(const Graph& graph) { return Checker(graph).run(); }

}  // namespace gs::serial
