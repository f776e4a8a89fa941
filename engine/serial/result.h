// Outcome of reading or writing a save record: the value, or an error that
// says what was wrong and where in the stream. The save format never throws;
// callers test the result and fall back (first start, backup file) on error.
#pragma once

#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace gs::serial {

struct Error {
  std::string message;
  // Byte of the stream at which the reader found the problem; empty for
  // problems that are not in a stream (a graph the writer refuses).
  std::optional<std::size_t> offset;

  // "at byte 42: <message>", ready for a log line.
  std::string text() const {
    return offset ? "at byte " + std::to_string(*offset) + ": " + message : message;
  }
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  T& value() & { return *checked(); }
  const T& value() const& { return *checked(); }
  T&& value() && { return std::move(*checked()); }

  // Only when !ok().
  const Error& error() const {
    assert(!ok());
    return *std::get_if<Error>(&state_);
  }

 private:
  T* checked() {
    assert(ok());
    return std::get_if<T>(&state_);
  }
  const T* checked() const {
    assert(ok());
    return std::get_if<T>(&state_);
  }

  std::variant<T, Error> state_;
};

}  // namespace gs::serial
