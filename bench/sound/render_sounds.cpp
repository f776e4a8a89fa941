// Renders the game's synthesised sounds to WAV files for listening checks:
//   gs_render_sounds <output folder> [family ...]
// Without families, every file in content/audio/sounds is rendered. Prints
// one line per clip: name, length, peak and RMS level.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "engine/sound/synth/sound_library.h"
#include "engine/sound/wav_file.h"

// Expands each family into its clip names, has the sound library make each clip, measures it and
// writes it out as a mono WAV. A family, clip or file that fails is reported on stderr and
// counted, then the loop moves on, so one bad entry does not stop the rest. The exit code is 2
// without an output folder, 1 when something was counted as failed and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gs_render_sounds <output folder> [family ...]\n");
    return 2;
  }
  std::string outDir = argv[1];
  std::filesystem::create_directories(outDir);
  std::vector<std::string> families;
  for (int i = 2; i < argc; ++i) families.push_back(argv[i]);
  if (families.empty())
    for (const auto& e : std::filesystem::directory_iterator(gs::contentPath("audio/sounds")))
      if (e.path().extension() == ".json") families.push_back(e.path().stem().string());
  int failures = 0;
  for (const std::string& family : families) {
    // Made anew for each family, so a message left by an earlier one cannot make this one look
    // failed.
    std::string error;
    std::vector<std::string> names = gs::SoundLibrary::clipNames(family, &error);
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failures;
      continue;
    }
    for (const std::string& name : names) {
      gs::AudioClipPtr clip = gs::SoundLibrary::clip(name, &error);
      if (!clip) {
        std::fprintf(stderr, "%s\n", error.c_str());
        ++failures;
        continue;
      }
      std::vector<float> samples(clip->data(), clip->data() + clip->samples());
      double sum = 0;
      float peak = 0;
      for (float s : samples) {
        sum += s * s;
        peak = std::max(peak, std::fabs(s));
      }
      // Only the part after the first slash is kept: family "door" with clip "door/open" gives
      // door_open.wav. Without a slash, npos + 1 wraps to 0 and the whole name stays.
      std::string file = outDir + "/" + family + "_" + name.substr(name.find('/') + 1) + ".wav";
      if (std::string err = gs::writeWav(file, samples, 1, clip->frequency()); !err.empty()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), err.c_str());
        ++failures;
        continue;
      }
      std::printf("%-32s %6.2f s  peak %.2f  rms %.3f\n", name.c_str(), clip->length(), peak,
                  std::sqrt(sum / std::max<std::size_t>(1, samples.size())));
    }
  }
  return failures ? 1 : 0;
}
