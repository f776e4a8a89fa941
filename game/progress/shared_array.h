// An array with the reference behaviour the save record's arrays have: it may
// be null, and a copy shares the same elements. After a load the controller's
// `levels` and its record's `levels` are one array, as the record intends;
// a fresh array is made with `SharedArray(values)` or `ofSize`.
// Depends on engine/core/field_codec.h for scene data (a list or null).
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/field_codec.h"

namespace gs {

template <class T>
class SharedArray {
 public:
  using reference = typename std::vector<T>::reference;
  using const_reference = typename std::vector<T>::const_reference;

  SharedArray() = default;  // null
  SharedArray(std::nullptr_t) {}
  explicit SharedArray(std::vector<T> values) : items_(std::make_shared<std::vector<T>>(std::move(values))) {}
  static SharedArray ofSize(std::size_t count, const T& value = T{}) {
    return SharedArray(std::vector<T>(count, value));
  }

  bool isNull() const { return !items_; }
  explicit operator bool() const { return static_cast<bool>(items_); }
  // 0 for a null array.
  std::size_t size() const { return items_ ? items_->size() : 0; }
  bool inRange(std::size_t index) const { return index < size(); }

  // Only for an index below size().
  reference operator[](std::size_t index) {
    assert(inRange(index));
    return (*items_)[index];
  }
  const_reference operator[](std::size_t index) const {
    assert(inRange(index));
    return (*items_)[index];
  }

  // The elements; empty for a null array. Changing them changes every copy.
  const std::vector<T>& values() const { return items_ ? *items_ : emptyValues(); }
  // Only for an array that is not null.
  std::vector<T>& values() {
    assert(items_);
    return *items_;
  }
  auto begin() { return items_ ? items_->begin() : emptyValues().begin(); }
  auto end() { return items_ ? items_->end() : emptyValues().end(); }
  auto begin() const { return values().begin(); }
  auto end() const { return values().end(); }

  // True when both are the same array (or both null), not merely equal.
  bool sameAs(const SharedArray& other) const { return items_ == other.items_; }
  // A key for "which array is this": equal for copies of one array.
  const void* identity() const { return items_.get(); }

 private:
  // Never written: a null array's begin() equals its end().
  static std::vector<T>& emptyValues() {
    static std::vector<T> empty;
    return empty;
  }
  std::shared_ptr<std::vector<T>> items_;
};

// Scene data: a list of values, or null for a null array.
template <class T>
struct FieldCodec<SharedArray<T>> {
  static std::string decode(const Json& j, SharedArray<T>& v, LoadContext& ctx) {
    if (j.is_null()) {
      v = SharedArray<T>();
      return "";
    }
    if (!j.is_array()) return "expected a list or null, got " + jsonKind(j);
    // Element by element: std::vector<bool> hands out no bool& to decode into.
    std::vector<T> values;
    values.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      T element{};
      std::string err = FieldCodec<T>::decode(j[i], element, ctx);
      if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
      values.push_back(std::move(element));
    }
    v = SharedArray<T>(std::move(values));
    return "";
  }
  static Json encode(const SharedArray<T>& v) {
    if (v.isNull()) return Json();
    Json out = Json::array();
    for (const auto& element : v.values()) out.push_back(FieldCodec<T>::encode(element));
    return out;
  }
};

}  // namespace gs
