// Checks for the small records of scene data (core/record_fields.h): what a
// record reads it writes back, and a key it does not have is refused by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/object.h"

namespace gs::test {

// Resolves the ids a record writes for its links (engine identities) back to
// the objects it was given.
class IdentityContext final : public LoadContext {
 public:
  explicit IdentityContext(std::vector<Object*> objects = {}) : objects_(std::move(objects)) {}
  Object* resolve(const std::string& id) const override {
    for (Object* o : objects_)
      if (std::to_string(o->id()) == id) return o;
    return nullptr;
  }
  const std::string& file() const override { return file_; }

 private:
  std::vector<Object*> objects_;
  std::string file_ = "records.json";
};

// Whether `written` holds every member `sample` sets, with its value, also
// inside records within records (a record writes its left-out members too).
inline bool writesWhatWasSet(const Json& written, const Json& sample) {
  if (sample.is_object()) {
    if (!written.is_object()) return false;
    for (auto it = sample.begin(); it != sample.end(); ++it)
      if (!written.contains(it.key()) || !writesWhatWasSet(written[it.key()], it.value())) return false;
    return true;
  }
  if (sample.is_array()) {
    if (!written.is_array() || written.size() != sample.size()) return false;
    for (std::size_t i = 0; i < sample.size(); ++i)
      if (!writesWhatWasSet(written[i], sample[i])) return false;
    return true;
  }
  return written == sample;
}

// `sample` read into a fresh record writes back every member it set, with
// the value it set; writing, reading and writing again changes nothing; and
// the sample with one more key is refused by that key's name, leaving the
// record as it was.
template <class R>
void expectRecordRoundTrip(const Json& sample, LoadContext& ctx) {
  SCOPED_TRACE(sample.dump());
  R record;
  ASSERT_EQ(FieldCodec<R>::decode(sample, record, ctx), "");
  Json written = FieldCodec<R>::encode(record);
  EXPECT_TRUE(writesWhatWasSet(written, sample)) << "written: " << written.dump();
  R again;
  ASSERT_EQ(FieldCodec<R>::decode(written, again, ctx), "");
  EXPECT_EQ(FieldCodec<R>::encode(again), written);

  Json misspelt = sample;
  misspelt["notAMember"] = 1;
  std::string err = FieldCodec<R>::decode(misspelt, again, ctx);
  EXPECT_NE(err.find("unknown member \"notAMember\""), std::string::npos) << err;
  EXPECT_EQ(FieldCodec<R>::encode(again), written) << "a refused record is left as it was";
}

}  // namespace gs::test
