// The development options' level actions.
#include "flow/DevOptions.h"

#include "platform/ProcessReset.h"

namespace {
// Passes the console's two level actions on to subscribed handlers through one process-wide
// object. Each action has its own registry with a single key, so subscribing, unsubscribing and
// invoking must all use the same constant.
const std::string kNextLevel = "NextLevel";
const std::string kLoadLevel = "LoadLevel";
}  // namespace

DevOptions& DevOptions::Main() {
  static DevOptions options;
  // Registers the reset once, on the first call of Main; the comma expression discards the call's
  // own result and yields the value for the static.
  static const bool registered =
      (eng::ProcessReset::Register(eng::ResetStage::Game, "dev options", &DevOptions::ResetForTests), true);
  (void)registered;
  return options;
}

void DevOptions::SubscribeNextLevel(const EventHandler& handler) { nextLevel_.Register(kNextLevel, handler); }
void DevOptions::UnsubscribeNextLevel(const EventHandler& handler) { nextLevel_.Unregister(kNextLevel, handler); }
void DevOptions::SubscribeLoadLevel(const TypedHandler<int>& handler) { loadLevel_.Register(kLoadLevel, handler); }
void DevOptions::UnsubscribeLoadLevel(const TypedHandler<int>& handler) {
  loadLevel_.Unregister(kLoadLevel, handler);
}

void DevOptions::NextLevel() { nextLevel_.Invoke(kNextLevel); }
void DevOptions::LoadLevel(int levelID) { loadLevel_.Invoke(kLoadLevel, levelID); }

void DevOptions::ResetForTests() {
  Main().nextLevel_.Clear();
  Main().loadLevel_.Clear();
}
