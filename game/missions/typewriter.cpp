// Typewriter: the briefing, letter by letter.
#include "game/missions/typewriter.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/text.h"
#include "game/missions/all_mission_info.h"
#include "game/missions/gp_animation.h"
#include "game/progress/player_pref.h"

namespace gs {

GS_REGISTER_COMPONENT(Typewriter)

namespace {

// The letters of a UTF-8 text, so that an accented letter is typed whole.
std::vector<std::string> lettersOf(const std::string& text) {
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 1;
    n = std::min(n, text.size() - i);
    letters.push_back(text.substr(i, n));
    i += n;
  }
  return letters;
}

// The entry of a mission list for the running mission; "" when the list has none.
std::string entryFor(const std::vector<std::string>& list) {
  int n = PlayerPref::MissionNo;
  return n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n)] : std::string();
}

}  // namespace

void Typewriter::describe(Describe<Typewriter>& d) {
  using T = Typewriter;
  d.field("textToWrite", &T::textToWrite)
      .field("letterDelay", &T::letterDelay)
      .field("detailsTypingIndex", &T::detailsTypingIndex)
      .field("MissionDetailsTextField", &T::MissionDetailsTextField)
      .field("ads", &T::ads)
      .field("doSkip", &T::doSkip)
      .field("doStart", &T::doStart)
      .field("nextTypewriter", &T::nextTypewriter)
      .field("info", &T::info)
      .field("ObAllmissoninfo", &T::ObAllmissoninfo)
      .field("FlyingCamera", &T::FlyingCamera)
      .field("IsName", &T::IsName)
      .field("IsDate", &T::IsDate)
      .field("IsLocation", &T::IsLocation)
      .field("IsInitialize", &T::IsInitialize)
      .field("a", &T::a)
      .op("StartTyping", &T::StartTyping)
      .op("delayf", &T::delayf);
}

void Typewriter::onCreated() {
  if (doStart) StartTyping();
}

std::string Typewriter::chosenText() const {
  const AllMissionInfo* table = ObAllmissoninfo.get();
  if (IsName) return "Mission: " + (table ? entryFor(table->MissionName) : std::string());
  if (IsDate) return "Date: " + (table ? entryFor(table->MissionDate) : std::string());
  if (IsLocation) return "Location: " + (table ? entryFor(table->MissionLocation) : std::string());
  if (IsInitialize) return "Initializing Mission Sequence.......";
  return textToWrite;
}

void Typewriter::StartTyping() {
  if (SoundPlayer* sound = ads.get()) sound->play();
  std::string text = chosenText();
  if (Text* label = MissionDetailsTextField.get()) label->setText("");
  // A new start types afresh: the skip and the old typing end here.
  doSkip = false;
  stopRoutine(typing_);
  typing_ = startRoutine(typeText(std::move(text)));
}

Routine Typewriter::typeText(std::string text) {
  std::vector<std::string> letters = lettersOf(text);
  if (letters.empty()) {
    // Nothing to type: the chain goes on at once.
    if (SoundPlayer* sound = ads.get()) sound->stop();
    if (Typewriter* next = nextTypewriter.get()) next->StartTyping();
  }
  // Each letter is due one delay after the one before, so a delay shorter
  // than a frame types several letters in that frame: the pace is the same
  // at any frame rate.
  double due = world().time().time;
  std::size_t typed = 0;
  for (const std::string& letter : letters) {
    if (doSkip) {
      typing_ = {};
      co_return;
    }
    ++typed;
    if (Text* label = MissionDetailsTextField.get()) label->setText(label->getText() + letter);
    // The next line starts with the last letter, not after its pause.
    if (typed == letters.size()) {
      if (SoundPlayer* sound = ads.get()) sound->stop();
      if (Typewriter* next = nextTypewriter.get()) next->StartTyping();
    }
    due += letterDelay;
    double now = world().time().time;
    if (due > now) co_await wait_seconds(static_cast<float>(due - now));
  }
  ++detailsTypingIndex;
  typing_ = {};
}

void Typewriter::delayf() {
  SceneObject* manager = world().find("GP_Manager");
  if (SceneObject* camera = FlyingCamera.get()) camera->setActive(true);
  if (manager)
    if (GP_animation* banner = manager->getComponent<GP_animation>()) banner->TargetTaskTextShow();
  if (SceneObject* panel = info.get()) panel->setActive(false);
}

}  // namespace gs
