// The wait before an ad that failed to load is asked for again: it doubles
// from `first` with each failure in a row, up to `longest`, and starts over
// once a load succeeds, so an offline game asks seldom instead of in a loop.
// Standard library only.
#pragma once

#include <algorithm>

namespace gs {

class AdBackoff {
 public:
  AdBackoff(float first = 2.0f, float longest = 120.0f) : first_(first), longest_(longest), next_(first) {}
  // The wait after one more failure, in real seconds.
  float failed() {
    const float wait = next_;
    next_ = std::min(next_ * 2.0f, longest_);
    return wait;
  }
  void succeeded() { next_ = first_; }

 private:
  float first_, longest_, next_;
};

}  // namespace gs
