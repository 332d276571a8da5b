// The built-in player of `--autoplay`: plays the restaurant through the joystick and taps.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "dev/PathSteering.h"
#include "dev/VirtualFinger.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"

namespace eng {
class EngineSystem;
class NavMeshAgent;
class RectTransform;
}  // namespace eng
class Area;
class AreaUnlocker;
class Billet;
class ButtonHolding;
class FoodPlateData;
class FoodPickerSlot;
class Level;
class LevelLoader;
class Player;
class Table;
class UpgradeSlot;
class UIBehaviourBase;
class UpgradeManager;
class MoneyManager;
class CustomJoystick;

// Prompts come first: while a panel other than the shop and the settings is open (the menu,
// the onboarding texts, the win and fail screens) it lets go of the joystick and taps the
// panel's first button, one tap every kPromptEvery seconds once the panel has faded in.
//
// It sees what a person sees (what the tables ordered, where the pads, notes, pay pads and
// the shop are, the money) and acts only as a person can: a virtual finger pressed on the
// lower screen and dragged the way it wants to walk (the game's joystick gets real pointer
// events through the UI event system), and taps on the shop's buttons.
//
// Each moment it picks one task, in this order of preference: serve a waiting table it
// carries enough plates for; collect bank notes lying close by; spend (buy a carrying
// upgrade a table needs, pay an area it can afford whole, buy an upgrade that is cheap next
// to the next area); fetch the dish that serves the most waiting seats; collect notes
// farther away; wait near the counter. Paths come from the navigation surface (a query
// agent on this object), so walls, counters and tables are walked around.
class AutoPlayer : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<AutoPlayer>& t);

  // The input-step system that runs the built-in player. Add it to the engine right after
  // the input system and before the UI event system, so its finger events are part of the
  // frame's input. Each frame it makes sure the active scene, when it has an avatar, holds
  // one AutoPlayer, and lets it play. The system lives for the whole process.
  static eng::EngineSystem* Install();

  // Share of the next area's price an upgrade may cost to be bought before that area.
  float upgradeShare = 0.2f;

  // What it has seen happen so far (areas opened, upgrade levels bought), for logs and tests.
  int areasOpened = 0;
  int upgradesBought = 0;

  // This frame's decision and finger events (the installed system calls it in the input
  // step, after Input::BeginFrame).
  void Play();
  // The pay pad it is walking to or standing on to pay, or null when it is not paying.
  const AreaUnlocker* aimedPad() const { return task_ == Task::Pay ? unlocker_.Get() : nullptr; }

  void OnCreate() override;
  void OnDisable() override;

 private:
  enum class Task { Idle, Serve, Fetch, Collect, Pay, Shop };

  struct WaitingTable {
    Table* table;
    const FoodPlateData* dish;  // what it ordered
    int seats;
  };

  void Look();
  void Choose();
  void SetTask(Task task, const glm::vec3& goal, float arrive);
  bool Committed() const;
  void Act(float dt);
  void HandleShop(float dt);
  // True while a prompt panel is up (it is being tapped through).
  bool HandlePrompt(float dt);

  bool ChooseServe();
  bool ChooseCollect(float within);
  bool ChooseSpend();
  bool ChooseFetch();
  void ChooseIdle();

  // The upgrade row to buy now with the money held, or null; essential when it is more
  // plates for a table bigger than what the avatar carries.
  UpgradeSlot* WantedUpgrade(bool* essential);
  // Seats of the biggest table the avatar must be able to serve: the open tables and the
  // table of the next area to pay.
  int SeatsNeeded() const;
  // The locked area with the smallest remaining price that has a pay pad, or null; price
  // gets its remaining price (-1 without one).
  Area* NextArea(int* price) const;
  Billet* NearestNote(float within) const;

  void Walk(const glm::vec3& goal, float arrive, float dt);
  void Stop() { finger_.Lift(); }
  glm::vec2 JoystickPress() const;
  float JoystickReach() const;
  static glm::vec2 ScreenCentre(eng::RectTransform& rect);
  void Milestone(const std::string& what) const;

  VirtualFinger finger_;
  PathSteering steering_;
  eng::Ref<eng::NavMeshAgent> agent_;

  // What the restaurant is made of, found once (its furniture, notes and panels are authored;
  // nothing it looks at is created during play): inactive ones included, filtered per frame.
  // Found again whenever the level loader's live level is another one (the next restaurant).
  void Gather();
  bool LevelChanged() const;
  bool gathered_ = false;
  eng::Ref<LevelLoader> loader_;
  eng::Ref<Level> level_;
  std::vector<eng::Ref<Table>> allTables_;
  std::vector<eng::Ref<FoodPickerSlot>> allPads_;
  std::vector<eng::Ref<Billet>> allNotes_;
  std::vector<eng::Ref<Area>> allAreas_;
  std::vector<eng::Ref<UIBehaviourBase>> allPanels_;
  eng::Ref<UpgradeManager> shop_;
  eng::Ref<MoneyManager> store_;
  eng::Ref<Player> avatar_;
  eng::Ref<CustomJoystick> stick_;

  // This frame's view of the restaurant.
  Player* player_ = nullptr;
  float money_ = 0.f;
  int capacity_ = 0;
  std::vector<Table*> tables_;
  std::vector<WaitingTable> waiting_;
  std::vector<FoodPickerSlot*> pads_;
  std::vector<Billet*> notes_;
  std::vector<Area*> areas_;
  std::vector<int> seatsScratch_;
  std::vector<ButtonHolding*> buttonsScratch_;
  float promptWait_ = 0.f;  // seconds before the next tap on a prompt

  // The task under way.
  Task task_ = Task::Idle;
  eng::Ref<Table> table_;
  eng::Ref<FoodPickerSlot> pad_;
  eng::Ref<AreaUnlocker> unlocker_;
  eng::Ref<Billet> note_;
  glm::vec3 goal_{0.f};
  float arrive_ = 0.5f;
  float taskTime_ = 0.f;     // seconds in the current task
  float chooseTimer_ = 0.f;  // seconds until the task is chosen again
  bool leavingShop_ = false; // walking out of the shop's radius to enter it again
  int openedSeen_ = -1;      // areas open on the previous frame
  int levelsSeen_ = -1;      // upgrade levels on the previous frame
  eng::Ref<Billet> skippedNote_;
  float skipTimer_ = 0.f;

  // The shop panel.
  float shopOpenFor_ = 0.f;
  // How long the finger has held the stick without the joystick taking it (a press that
  // landed on something else, such as a closing transition sheet): then it lifts and presses
  // again, as a person would.
  float unheardFor_ = 0.f;
  float tapWait_ = 0.f;
  float shopCooldown_ = 0.f;
};
