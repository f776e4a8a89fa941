// The SDL2 audio device. SDL's audio subsystem is reference counted, so the
// window code may initialise SDL on its own.
#include "engine/sound/sdl_audio_output.h"

#include <SDL.h>

namespace gs {

namespace {
// Device buffer in frames: about 10.7 ms at 48 kHz.
constexpr int kDeviceBufferFrames = 512;
}  // namespace

// Opens SDL's default playback device and feeds it from the mixer through a callback that SDL runs
// on its own thread. A device opens paused, so no sound is pulled until start has set the mixer
// and unpaused it. Each successful subsystem init is matched by one quit, either on the failed
// open here or in the destructor after the device is closed.
std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceBufferFrames;
  want.callback = &SdlAudioOutput::callback;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // Only the frequency may differ from the request; SDL converts the rest, so the callback can
  // rely on stereo floats. The rate actually obtained is kept below.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    if (why) *why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  out->device_ = device;
  out->sampleRate_ = have.freq;
  const char* driver = SDL_GetCurrentAudioDriver();
  out->driver_ = driver ? driver : "audio";
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioOutput::start(VoiceMixer& mixer) {
  // The lock keeps the callback from running while the mixer pointer changes.
  SDL_LockAudioDevice(device_);
  mixer_ = &mixer;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::callback(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  float* samples = reinterpret_cast<float*>(stream);
  // A stereo float frame is 8 bytes, so 4096 bytes are 512 frames.
  int frames = bytes / static_cast<int>(2 * sizeof(float));
  if (!out->mixer_) {
    SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
    return;
  }
  out->mixer_->render(samples, frames);
}

}  // namespace gs
