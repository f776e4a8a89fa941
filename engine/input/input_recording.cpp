// Writing and reading input recordings (input_recording.h), and the input
// layer's side of them: watching what is fed and feeding it again.
// Depends on input_state.h, engine/render's Screen and SDL2.
#include "engine/input/input_recording.h"

#include <SDL.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/input/input_state.h"
#include "engine/render/screen.h"

namespace gs {

// ---------------------------------------------------------------------------
// The input layer's hooks.

void Input::setFeedWatcher(std::function<void(const RawInput&)> watch) { impl_->feedWatcher = std::move(watch); }

// The flag is up only while push runs, which lets push tell replayed input from live input.
void Input::feedRecorded(const RawInput& raw) {
  impl_->feedingRecorded = true;
  impl_->push(raw);
  impl_->feedingRecorded = false;
}

void Input::setFeedMuted(bool muted) { impl_->feedMuted = muted; }

bool Input::touchPlayPinnedAtFrameStart() const { return impl_->pinnedAtFrameStart; }

bool Input::windowFocused() const { return impl_->focused; }

// The new focus is stored before the capture is applied again, so applyMouseCapture already finds
// it in place.
void Input::setWindowFocused(bool focused) {
  impl_->focused = focused;
  impl_->applyMouseCapture();
}

// Scans in stored order, so the first of two equal keys wins. A key stored with an empty value
// looks the same to the caller as a missing one.
std::string RecordingHeader::setting(std::string_view key) const {
  for (const auto& [k, v] : settings)
    if (k == key) return v;
  return "";
}

namespace {

// Seven letters and a NUL, eight bytes in all. The array is written and compared by sizeof, so the
// NUL is part of the signature.
constexpr char kMagic[8] = {'G', 'S', 'I', 'N', 'P', 'U', 'T', '\0'};
// Each record after the header opens with one of these two bytes, which is how parse knows whether
// another frame or the closing record follows.
constexpr std::uint8_t kFrameTag = 'F';
constexpr std::uint8_t kEndTag = 'E';
// Limits a damaged file cannot get past: no session feeds more in a frame.
constexpr std::uint64_t kMaxPerFrame = 1u << 16;
constexpr std::uint64_t kMaxText = 1u << 26;

// 64-bit FNV-1a, carried on over every frame record in turn.
std::uint64_t fnv(std::string_view bytes, std::uint64_t h = 14695981039346656037ull) {
  for (char c : bytes) {
    // Where char is signed, a byte of 0x80 or more would be sign-extended and disturb the upper 56
    // bits, so it goes through unsigned char to give the same sum on every platform.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// Little-endian writing into a byte string.
struct Writer {
  std::string out;
  void u8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
  void u32(std::uint32_t v) {
    // Shifting instead of copying memory keeps the file the same whatever the host's byte order:
    // 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
  void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
  // Seven bits to a byte, lowest first, with the high bit set on every byte but the last. 300 is
  // written as AC 02: its low seven bits 0x2C with the high bit added, then 300 >> 7 = 2. Zero
  // still takes one byte.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      u8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    u8(static_cast<std::uint8_t>(v));
  }
  // The length goes first and nothing ends the string, so file contents with NUL bytes survive.
  void text(std::string_view s) {
    varint(s.size());
    out.append(s);
  }
};

// Reading with every length checked; the first problem stops it.
struct Reader {
  std::string_view in;
  std::size_t at = 0;
  bool failed = false;
  bool has(std::size_t n) {
    // Comparing against what is left, rather than adding n to at, keeps a huge n from wrapping
    // round. It relies on at never passing the end of the input. Once failed is set it stays set.
    if (failed || in.size() - at < n) failed = true;
    return !failed;
  }
  // After a failure this yields 0 without moving, so callers can read several fields in a row and
  // test failed once at the end.
  std::uint8_t u8() { return has(1) ? static_cast<std::uint8_t>(in[at++]) : 0; }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
    return v;
  }
  std::uint64_t u64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(u8()) << (8 * i);
    return v;
  }
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  float f32() { return std::bit_cast<float>(u32()); }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    // Ten bytes at most, with shifts 0 to 63, are enough for 64 bits; if the tenth still announces
    // another, the number is refused. Running out of input ends the loop too, because u8 then
    // returns 0, which has no high bit.
    for (int shift = 0; shift < 64; shift += 7) {
      std::uint8_t b = u8();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    failed = true;
    return 0;
  }
  std::string text() {
    std::uint64_t n = varint();
    // The limit is tested on the 64-bit count before the cast, so a large count cannot shrink into
    // range where size_t has 32 bits.
    if (n > kMaxText || !has(static_cast<std::size_t>(n))) return {};
    std::string s(in.substr(at, static_cast<std::size_t>(n)));
    at += static_cast<std::size_t>(n);
    return s;
  }
};

// Only what each kind of raw input carries is written.
void writeRaw(Writer& w, const RawInput& r) {
  // The kind comes first because readRaw needs it to know which fields follow. The common part is
  // 18 bytes (1 + 1 + 8 + 8); a touch or a mouse motion adds two floats. Any change to the fields
  // here has to be made in readRaw as well, in the same order.
  w.u8(r.kind);
  w.u8(r.source.kind);
  w.i64(r.source.device);
  w.i64(r.source.code);
  switch (r.kind) {
    case RawInput::TouchDown:
    case RawInput::TouchMove:
    case RawInput::TouchUp:
      w.f32(r.position.x);
      w.f32(r.position.y);
      break;
    case RawInput::MouseMotion:
      w.f32(r.movement.x);
      w.f32(r.movement.y);
      break;
    case RawInput::GamepadAxis:
      w.u32(static_cast<std::uint32_t>(r.axis));
      w.f32(r.value);
      break;
    default:
      break;
  }
}

// Mirrors writeRaw. Both enum bytes are range-checked before they are cast, so a kind numbered
// above ReleaseAll is refused until this bound is moved. False means either a bad value or too few
// bytes; the caller tells them apart by r.failed.
bool readRaw(Reader& r, RawInput& raw) {
  std::uint8_t kind = r.u8();
  std::uint8_t source = r.u8();
  if (kind > RawInput::ReleaseAll || source > InputSource::GamepadTrigger) return false;
  raw.kind = static_cast<RawInput::Kind>(kind);
  raw.source.kind = static_cast<InputSource::Kind>(source);
  raw.source.device = r.i64();
  raw.source.code = r.i64();
  switch (raw.kind) {
    case RawInput::TouchDown:
    case RawInput::TouchMove:
    case RawInput::TouchUp:
      // Braces guarantee that the two reads run left to right, so x is taken before y. Arguments
      // in ordinary call parentheses would not promise that.
      raw.position = {r.f32(), r.f32()};
      break;
    case RawInput::MouseMotion:
      raw.movement = {r.f32(), r.f32()};
      break;
    case RawInput::GamepadAxis:
      raw.axis = static_cast<int>(r.u32());
      raw.value = r.f32();
      // A stored value above the range of int turns negative in the cast, so both ends are tested.
      if (raw.axis < 0 || raw.axis >= SDL_CONTROLLER_AXIS_MAX) return false;
      break;
    default:
      break;
  }
  return !r.failed;
}

// The fields of the window's mouse and touch events the interface reads.
void writeWindowEvent(Writer& w, const SDL_Event& e) {
  // SDL_Event is a union, so the type decides which member may be read, and it is stored first for
  // the reader to choose the same way. Signed coordinates travel as their 32-bit patterns and come
  // back unchanged.
  w.u32(e.type);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      w.u32(e.button.which);
      w.u8(e.button.button);
      w.u32(static_cast<std::uint32_t>(e.button.x));
      w.u32(static_cast<std::uint32_t>(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      w.u32(e.motion.which);
      w.u32(e.motion.state);
      w.u32(static_cast<std::uint32_t>(e.motion.x));
      w.u32(static_cast<std::uint32_t>(e.motion.y));
      break;
    case SDL_MOUSEWHEEL:
      w.u32(e.wheel.which);
      w.u32(static_cast<std::uint32_t>(e.wheel.y));
      w.u32(static_cast<std::uint32_t>(e.wheel.mouseX));
      w.u32(static_cast<std::uint32_t>(e.wheel.mouseY));
      break;
    default:  // the finger events
      w.i64(e.tfinger.touchId);
      w.i64(e.tfinger.fingerId);
      w.f32(e.tfinger.x);
      w.f32(e.tfinger.y);
      break;
  }
}

// Used on both sides: the recorder drops other types and the reader refuses them. A type added
// here also needs its own case in writeWindowEvent and readWindowEvent, or both will treat it as a
// finger event.
bool isWindowEventKept(std::uint32_t type) {
  switch (type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return true;
    default:
      return false;
  }
}

bool readWindowEvent(Reader& r, SDL_Event& e) {
  e = SDL_Event{};
  e.type = r.u32();
  if (!isWindowEventKept(e.type)) return false;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      e.button.which = r.u32();
      e.button.button = r.u8();
      e.button.x = static_cast<Sint32>(r.u32());
      e.button.y = static_cast<Sint32>(r.u32());
      // The pressed state is not in the record, since the event's type already settles it.
      e.button.state = e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      break;
    case SDL_MOUSEMOTION:
      e.motion.which = r.u32();
      e.motion.state = r.u32();
      e.motion.x = static_cast<Sint32>(r.u32());
      e.motion.y = static_cast<Sint32>(r.u32());
      break;
    case SDL_MOUSEWHEEL:
      e.wheel.which = r.u32();
      e.wheel.y = static_cast<Sint32>(r.u32());
      e.wheel.mouseX = static_cast<Sint32>(r.u32());
      e.wheel.mouseY = static_cast<Sint32>(r.u32());
      break;
    default:
      e.tfinger.touchId = r.i64();
      e.tfinger.fingerId = r.i64();
      e.tfinger.x = r.f32();
      e.tfinger.y = r.f32();
      break;
  }
  return !r.failed;
}

// One frame in memory, for both recording and replay. Raw input and window events sit in separate
// lists, so order is kept within each list but not between the two. The recorder leaves pinned
// unset, because endFrame asks Input for it; parse is what fills it in.
struct Frame {
  float seconds = 0;
  bool pinned = false;
  bool focused = true;
  int width = 0, height = 0;
  float pixelsPerPoint = 1;
  std::vector<RawInput> input;
  std::vector<SDL_Event> windowEvents;
};

std::string headerBytes(const RecordingHeader& h) {
  Writer w;
  w.text(h.build);
  // The seed's eight bytes are written even when there is none, so the flag byte is what separates
  // "no seed" from a seed of 0.
  w.u8(h.seed ? 1 : 0);
  w.u64(h.seed.value_or(0));
  w.varint(h.settings.size());
  for (const auto& [key, value] : h.settings) {
    w.text(key);
    w.text(value);
  }
  w.varint(h.files.size());
  for (const RecordedFile& f : h.files) {
    w.text(f.name);
    w.text(f.bytes);
  }
  // A member of a local object is not moved implicitly on return, so without the move the whole
  // header, files included, would be copied.
  return std::move(w.out);
}

}  // namespace

// ---------------------------------------------------------------------------
// Recording.

struct InputRecorder::Impl {
  std::ofstream file;
  std::string path;
  Input* input = nullptr;
  Frame pending;  // fed since the frame now running began
  Frame current;  // the frame now running
  std::uint64_t frames = 0;
  std::uint64_t checksum = fnv("");
  bool failed = false;

  // A null input is also what marks the recorder as not recording. This can be called repeatedly,
  // but the first call uses the Input, which must therefore outlive the recording.
  void stopWatching() {
    if (input) input->setFeedWatcher({});
    input = nullptr;
  }
};

InputRecorder::InputRecorder() : impl_(std::make_unique<Impl>()) {}

// The watcher holds a reference to Impl, so it has to be gone before Impl is freed. No closing
// record is written here: a recording dropped without finish() is refused by parse as cut short.
InputRecorder::~InputRecorder() { impl_->stopWatching(); }

std::string InputRecorder::start(const std::string& path, const RecordingHeader& header, Input& input) {
  Impl& s = *impl_;
  s.file.open(path, std::ios::binary | std::ios::trunc);
  if (!s.file) return "cannot write the recording " + path;
  s.path = path;
  const std::string body = headerBytes(header);
  Writer w;
  w.out.assign(kMagic, sizeof kMagic);
  w.u32(kRecordingFormatVersion);
  w.varint(body.size());
  w.out += body;
  w.u64(fnv(body));
  s.file.write(w.out.data(), static_cast<std::streamsize>(w.out.size()));
  s.file.flush();
  if (!s.file) return "cannot write the recording " + path;
  s.input = &input;
  // Set only after the header has reached the file without error, so a failed start leaves
  // recording() false and nothing watched.
  input.setFeedWatcher([&s](const RawInput& raw) { s.pending.input.push_back(raw); });
  return "";
}

bool InputRecorder::recording() const { return impl_->input != nullptr; }

std::uint64_t InputRecorder::frames() const { return impl_->frames; }

void InputRecorder::noteWindowEvent(const SDL_Event& event) {
  if (recording() && isWindowEventKept(event.type)) impl_->pending.windowEvents.push_back(event);
}

// Swaps the collected input into the running frame. Whatever is fed while that frame runs lands in
// pending and belongs to the next one. Each call needs its endFrame, since a second beginFrame
// would overwrite the unwritten frame.
void InputRecorder::beginFrame(float seconds) {
  Impl& s = *impl_;
  if (!s.input) return;
  s.current = std::move(s.pending);
  s.pending = {};
  s.current.seconds = seconds;
  s.current.focused = s.input->windowFocused();
  s.current.width = Screen::width();
  s.current.height = Screen::height();
  s.current.pixelsPerPoint = Screen::pixelsPerPoint();
}

void InputRecorder::endFrame() {
  Impl& s = *impl_;
  if (!s.input) return;
  const Frame& f = s.current;
  Writer w;
  w.u8(kFrameTag);
  w.f32(f.seconds);
  // Bit 0 is the pin and bit 1 the focus, so 3 means both and 2 means focused only. parse refuses
  // a frame with any other bit set.
  w.u8(static_cast<std::uint8_t>((s.input->touchPlayPinnedAtFrameStart() ? 1 : 0) | (f.focused ? 2 : 0)));
  w.u32(static_cast<std::uint32_t>(f.width));
  w.u32(static_cast<std::uint32_t>(f.height));
  w.f32(f.pixelsPerPoint);
  w.varint(f.input.size());
  for (const RawInput& raw : f.input) writeRaw(w, raw);
  w.varint(f.windowEvents.size());
  for (const SDL_Event& e : f.windowEvents) writeWindowEvent(w, e);
  s.current = {};
  // The sum runs over the record's exact bytes, tag included, and continues from the frame before,
  // so lost or swapped frames show up as well as altered ones.
  s.checksum = fnv(w.out, s.checksum);
  s.file.write(w.out.data(), static_cast<std::streamsize>(w.out.size()));
  // A second of frames at a time reaches the disk, so a session that
  // crashes leaves the most of its file.
  if (++s.frames % 60 == 0) s.file.flush();
  s.failed = s.failed || !s.file;
}

// Input collected since the last beginFrame is not written. The stream is tested after close,
// because buffered bytes may fail only then. Calling it again, or without a start, returns "".
std::string InputRecorder::finish() {
  Impl& s = *impl_;
  if (!s.input) return "";
  s.stopWatching();
  Writer w;
  w.u8(kEndTag);
  w.u64(s.frames);
  w.u64(s.checksum);
  s.file.write(w.out.data(), static_cast<std::streamsize>(w.out.size()));
  s.file.close();
  if (s.failed || !s.file) return "the recording " + s.path + " could not be written to its end";
  return "";
}

// ---------------------------------------------------------------------------
// Replay.

struct InputReplay::Impl {
  RecordingHeader header;
  std::vector<Frame> frames;
};

InputReplay::InputReplay() : impl_(std::make_unique<Impl>()) {}
InputReplay::~InputReplay() = default;
InputReplay::InputReplay(InputReplay&&) noexcept = default;
InputReplay& InputReplay::operator=(InputReplay&&) noexcept = default;

std::string InputReplay::load(const std::string& path, std::string_view build) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read the recording " + path;
  // The extra parentheses round the first iterator keep the line from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return "cannot read the recording " + path;
  return parse(bytes, path, build);
}

// Works from the outside in: signature, format version, header checksum, header fields, build,
// then frames up to the closing record. Every failure goes through refuse, which empties the
// replay, so frames stored before the fault do not remain.
std::string InputReplay::parse(std::string_view bytes, std::string_view name, std::string_view build) {
  *impl_ = {};
  const std::string file(name);
  auto refuse = [&](const std::string& why) {
    *impl_ = {};
    return file + " " + why + "; nothing is played";
  };
  Reader r{bytes};
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return refuse("is not a Grave Shift input recording");
  r.at = sizeof kMagic;
  const std::uint32_t version = r.u32();
  if (r.failed) return refuse("is cut short in its header");
  if (version != kRecordingFormatVersion)
    return refuse("is a recording of format " + std::to_string(version) + ", and this build reads format " +
                  std::to_string(kRecordingFormatVersion));
  const std::uint64_t headerSize = r.varint();
  if (r.failed || headerSize > bytes.size() - r.at) return refuse("is cut short in its header");
  const std::string_view body = bytes.substr(r.at, static_cast<std::size_t>(headerSize));
  r.at += static_cast<std::size_t>(headerSize);
  const std::uint64_t headerSum = r.u64();
  if (r.failed) return refuse("is cut short in its header");
  if (headerSum != fnv(body)) return refuse("is damaged: its header does not match its checksum");

  // A reader of its own over the header alone keeps a wrong length inside it from running on into
  // the frames.
  Reader h{body};
  RecordingHeader& header = impl_->header;
  header.build = h.text();
  const bool hasSeed = h.u8() != 0;
  const std::uint64_t seed = h.u64();
  if (hasSeed) header.seed = seed;
  // Nothing is reserved from the count, and the loop stops at the first failed read, so an absurd
  // count costs no more than the bytes present.
  for (std::uint64_t n = h.varint(), i = 0; i < n && !h.failed; ++i) {
    // The key is read in its own statement because the order of evaluating call arguments is not
    // fixed; reading both inside emplace_back could swap key and value.
    std::string key = h.text();
    header.settings.emplace_back(std::move(key), h.text());
  }
  for (std::uint64_t n = h.varint(), i = 0; i < n && !h.failed; ++i) {
    RecordedFile f;
    f.name = h.text();
    f.bytes = h.text();
    // Only plain names pass: "a/b", "..", "." and an empty name mark the header as failed, which
    // ends the loop and refuses the recording.
    if (f.name.empty() || f.name.find('/') != std::string::npos || f.name == "." || f.name == "..") h.failed = true;
    header.files.push_back(std::move(f));
  }
  if (h.failed || h.at != body.size()) return refuse("is damaged: its header cannot be read");
  // The message is put together before refuse runs, so header.build is still there to be quoted
  // when the replay is cleared.
  if (header.build != build)
    return refuse("was recorded by build " + header.build + ", and this is build " + std::string(build) +
                  ": a recording plays back only in the build that made it");

  std::uint64_t checksum = fnv("");
  for (;;) {
    const std::size_t start = r.at;
    const std::uint8_t tag = r.u8();
    if (r.failed)
      return refuse("is cut short after frame " + std::to_string(impl_->frames.size()) +
                    " (the session that wrote it did not end)");
    if (tag == kEndTag) {
      const std::uint64_t count = r.u64();
      const std::uint64_t sum = r.u64();
      if (r.failed) return refuse("is cut short in its closing record");
      if (count != impl_->frames.size() || sum != checksum)
        return refuse("is damaged: its frames do not match its closing record");
      if (r.at != bytes.size()) return refuse("is damaged: there is more after its closing record");
      return "";
    }
    if (tag != kFrameTag) return refuse("is damaged at frame " + std::to_string(impl_->frames.size()));
    Frame f;
    f.seconds = r.f32();
    const std::uint8_t flags = r.u8();
    f.pinned = flags & 1;
    f.focused = flags & 2;
    f.width = static_cast<int>(r.u32());
    f.height = static_cast<int>(r.u32());
    f.pixelsPerPoint = r.f32();
    // The tests are phrased so that NaN fails them. A length of 0 seconds is allowed, and a size
    // too large for int arrives negative and is refused.
    bool sound = !(flags & ~3) && f.seconds >= 0 && f.seconds < 3600 && f.width > 0 && f.height > 0 &&
                 f.pixelsPerPoint > 0 && f.pixelsPerPoint < 16;
    const std::uint64_t inputs = r.varint();
    sound = sound && inputs <= kMaxPerFrame;
    for (std::uint64_t i = 0; sound && i < inputs; ++i) {
      RawInput raw;
      sound = readRaw(r, raw);
      f.input.push_back(raw);
    }
    const std::uint64_t events = sound ? r.varint() : 0;
    sound = sound && events <= kMaxPerFrame;
    for (std::uint64_t i = 0; sound && i < events; ++i) {
      SDL_Event e;
      sound = readWindowEvent(r, e);
      f.windowEvents.push_back(e);
    }
    // Checked before sound, because running out of bytes usually makes sound false too, and a
    // cut-short file should be reported as such rather than as damaged.
    if (r.failed)
      return refuse("is cut short in frame " + std::to_string(impl_->frames.size()) +
                    " (the session that wrote it did not end)");
    if (!sound) return refuse("is damaged at frame " + std::to_string(impl_->frames.size()));
    // Covers the same bytes endFrame summed, from the tag to the last window event.
    checksum = fnv(bytes.substr(start, r.at - start), checksum);
    impl_->frames.push_back(std::move(f));
  }
}

const RecordingHeader& InputReplay::header() const { return impl_->header; }

std::uint64_t InputReplay::frames() const { return impl_->frames.size(); }

float InputReplay::frameSeconds(std::uint64_t frame) const {
  return frame < impl_->frames.size() ? impl_->frames[frame].seconds : 0.0f;
}

// A frame past the end does nothing. Size and focus are set only where they differ, which avoids
// applying the mouse capture again each frame. The exact float comparison works because the scale
// was stored bit for bit.
void InputReplay::feed(std::uint64_t frame, Input& input, const std::function<void(const SDL_Event&)>& toInterface) const {
  if (frame >= impl_->frames.size()) return;
  const Frame& f = impl_->frames[frame];
  if (Screen::width() != f.width || Screen::height() != f.height || Screen::pixelsPerPoint() != f.pixelsPerPoint)
    Screen::setSize(f.width, f.height, f.pixelsPerPoint);
  input.setTouchPlayPinned(f.pinned);
  if (input.windowFocused() != f.focused) input.setWindowFocused(f.focused);
  for (const RawInput& raw : f.input) input.feedRecorded(raw);
  // Calling an empty std::function throws, so a caller without an interface may pass one and the
  // window events are skipped.
  if (toInterface)
    for (const SDL_Event& e : f.windowEvents) toInterface(e);
}

}  // namespace gs
