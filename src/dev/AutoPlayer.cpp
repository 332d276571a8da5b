// The built-in player: what it looks at, how it picks a task, and how it walks and taps.
#include "dev/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/DataProvider.h"
#include "economy/Area.h"
#include "economy/AreaUnlocker.h"
#include "economy/Billet.h"
#include "economy/MoneyManager.h"
#include "catalog/UpgradeData.h"
#include "economy/UpgradeManager.h"
#include "economy/UpgradeSlot.h"
#include "flow/ButtonHolding.h"
#include "flow/LevelLoader.h"
#include "flow/UIBehaviourBase.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/CustomJoystick.h"
#include "player/Player.h"
#include "restaurant/FoodPickerSlot.h"
#include "restaurant/RestaurantManager.h"
#include "settings/SettingsPanel.h"
#include "platform/ui/CanvasGroup.h"
#include "restaurant/Table.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Seconds between two choices of task while nothing forces one.
constexpr float kChooseEvery = 0.25f;
// Bank notes closer than this are worth a detour before anything else but serving.
constexpr float kNearNotes = 6.f;
// The serving test needs the avatar closer than Table::kServeDistance; stop a bit inside.
constexpr float kServeArrive = Table::kServeDistance - 1.1f;
// Seconds a bank note that could not be reached is left alone.
constexpr float kSkipNoteSeconds = 8.f;

// Distance on the ground plane. Height is ignored, so an object lying on top of something can
// measure as near although the avatar cannot touch it.
float Ground(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
glm::vec3 OnFloor(glm::vec3 p) {
  p.y = 0.f;
  return p;
}

int Seats(const Table* t) { return t ? static_cast<int>(t->mySlots.size()) : 0; }

// The table an area brings, chosen by its table type. Null when that reference is empty, which
// Seats counts as 0.
const Table* TableOf(const Area& area) {
  switch (area.tableTypeC) {
    case Area::TableType::TWO_SIMPLE: return area.twoSimpleTable.Get();
    case Area::TableType::FOUR_SIMPLE: return area.fourSimpleTable.Get();
  }
  return nullptr;
}

// Runs the scene's built-in player in the input step.
class AutoPlayerSystem : public eng::EngineSystem {
 public:
  eng::SystemOrder order() const override { return eng::SystemOrder::InputPlayers; }
  // Finds or creates the AutoPlayer once a Player exists, caches it, and lets it play one step per
  // input update. A disabled AutoPlayer stays cached, so it is not replaced by a new one.
  void OnInput() override {
    eng::Scene* scene = eng::Scene::Active();
    if (!scene) return;
    AutoPlayer* autoPlayer = current_.Get();
    if (!autoPlayer) {
      if (!scene->FindObjectOfType<Player>()) return;
      autoPlayer = scene->FindObjectOfType<AutoPlayer>();
      // An AutoPlayer already placed in the scene is preferred, and it keeps its own upgradeShare.
      if (!autoPlayer) autoPlayer = scene->CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
      current_ = autoPlayer;
    }
    if (autoPlayer->isActiveAndEnabled()) autoPlayer->Play();
  }
  // Disables the component before forgetting it, so that OnDisable can cancel the finger. The
  // empty reference makes OnInput search again in the next scene.
  void OnSceneUnload() override {
    if (AutoPlayer* autoPlayer = current_.Get()) autoPlayer->SetEnabled(false);
    current_.Reset();
  }

 private:
  eng::Ref<AutoPlayer> current_;
};

}  // namespace

void AutoPlayer::Describe(eng::TypeBuilder<AutoPlayer>& t) {
  t.Field("upgradeShare", &AutoPlayer::upgradeShare)
      .Field("areasOpened", &AutoPlayer::areasOpened)
      .Field("upgradesBought", &AutoPlayer::upgradesBought);
}

// The system is a function-local static that lives as long as the process. The caller gets a
// pointer to it and must not delete it.
eng::EngineSystem* AutoPlayer::Install() {
  static AutoPlayerSystem system;
  return &system;
}

void AutoPlayer::OnCreate() {
  agent_ = gameObject().GetComponent<eng::NavMeshAgent>();
  if (!agent_) agent_ = gameObject().AddComponent<eng::NavMeshAgent>();
  agent_->radius = 0.4f;
  steering_.SetAgent(agent_.Get());
}

void AutoPlayer::OnDisable() { finger_.Cancel(); }

void AutoPlayer::Milestone(const std::string& what) const {
  char when[32];
  std::snprintf(when, sizeof when, "%.1f", eng::Time::time());
  eng::Log::Message(std::string("autoplay ") + when + " s: " + what);
}

// ------------------------------------------------------------------ looking

void AutoPlayer::Gather() {
  // The searches also return inactive objects. Look filters them by activity each frame, so an
  // object that is switched on later needs no new search.
  const eng::Scene& scene = *eng::Scene::Active();
  scene.FindObjectsOfType(allTables_, true);
  scene.FindObjectsOfType(allPads_, true);
  scene.FindObjectsOfType(allNotes_, true);
  scene.FindObjectsOfType(allAreas_, true);
  scene.FindObjectsOfType(allPanels_, true);
  shop_ = scene.FindObjectOfType<UpgradeManager>(true);
  store_ = scene.FindObjectOfType<MoneyManager>(true);
  avatar_ = scene.FindObjectOfType<Player>(true);
  stick_ = scene.FindObjectOfType<CustomJoystick>(true);
  loader_ = scene.FindObjectOfType<LevelLoader>(true);
  // Remembers which level instance the lists belong to. LevelChanged compares it with the loader's
  // current one to know when they are stale.
  const LevelData* live = loader_ ? loader_->lastLevelData.Get() : nullptr;
  level_ = live ? live->levelInstance.Get() : nullptr;
  gathered_ = true;
}

bool AutoPlayer::LevelChanged() const {
  const LevelLoader* loader = loader_.Get();
  const LevelData* live = loader ? loader->lastLevelData.Get() : nullptr;
  return (live ? live->levelInstance.Get() : nullptr) != level_.Get();
}

// Rebuilds this frame's view of the game from the gathered references. The raw pointers in
// tables_, pads_, notes_ and areas_ are meant for the current frame only, so this must run before
// anything that chooses or acts.
void AutoPlayer::Look() {
  if (!gathered_ || LevelChanged()) Gather();
  player_ = avatar_ && avatar_->gameObject().activeInHierarchy() ? avatar_.Get() : nullptr;
  money_ = 0.f;
  // DataProvider throws for a name that was never written, so HasValue is asked first. Until the
  // first write the player counts as having no money.
  if (const MoneyManager* store = store_.Get())
    if (const MoneyData* data = store->moneyData.Get())
      if (DataProvider<float>::HasValue(data->GetName())) money_ = data->Value();
  capacity_ = 0;
  // A fractional value counts as one more plate, 2.5 giving 3. The small subtraction absorbs float
  // error: 3.00005 stays 3 instead of becoming 4.
  if (player_ && player_->maxMealData)
    capacity_ = static_cast<int>(std::ceil(player_->maxMealData->currentValue - 1e-4f));

  tables_.clear();
  waiting_.clear();
  for (const eng::Ref<Table>& ref : allTables_) {
    Table* t = ref.Get();
    if (!t || !t->gameObject().activeInHierarchy()) continue;
    tables_.push_back(t);
    if (t->waitingForServe && t->customerWantedFood) waiting_.push_back({t, t->customerWantedFood.Get(), t->slotCount});
  }
  pads_.clear();
  for (const eng::Ref<FoodPickerSlot>& ref : allPads_)
    if (ref && ref->gameObject().activeInHierarchy()) pads_.push_back(ref.Get());
  notes_.clear();
  for (const eng::Ref<Billet>& ref : allNotes_)
    if (ref && ref->isKeepable && ref->gameObject().activeInHierarchy()) notes_.push_back(ref.Get());
  areas_.clear();
  for (const eng::Ref<Area>& ref : allAreas_)
    if (ref && ref->gameObject().activeInHierarchy()) areas_.push_back(ref.Get());
}

// The locked area with the lowest remaining price, the first one on a tie. Areas without a usable
// first unlocker are passed over, so ChooseSpend may use unlockers.front() directly. The price is
// -1 when there is no such area.
Area* AutoPlayer::NextArea(int* price) const {
  Area* best = nullptr;
  for (Area* a : areas_) {
    if (a->unlocked || a->unlockers.empty() || !a->unlockers.front()) continue;
    if (!best || a->priceRemaining < best->priceRemaining) best = a;
  }
  if (price) *price = best ? best->priceRemaining : -1;
  return best;
}

// The largest seat count among the active tables and the table the next area would add. Counting
// the coming table lets the plate upgrade be bought before that area is opened.
int AutoPlayer::SeatsNeeded() const {
  int need = 0;
  for (const Table* t : tables_) need = std::max(need, Seats(t));
  if (const Area* next = NextArea(nullptr))
    if (!next->isDecors) need = std::max(need, Seats(TableOf(*next)));
  return need;
}

// Picks among the affordable tracks that are not at their maximum. The plate track wins at once,
// marked essential, while capacity is below SeatsNeeded, even when a cheaper track was already
// found. Otherwise the cheapest track within the price limit is returned, or null.
UpgradeSlot* AutoPlayer::WantedUpgrade(bool* essential) {
  *essential = false;
  const UpgradeManager* shop = shop_.Get();
  if (!shop || !player_) return nullptr;
  int nextPrice = -1;
  NextArea(&nextPrice);
  const int need = SeatsNeeded();
  UpgradeSlot* best = nullptr;
  int bestPrice = 0;
  for (const eng::Ref<UpgradeSlot>& slotRef : shop->myUpgradeSlots) {
    UpgradeSlot* slot = slotRef.Get();
    UpgradeData* track = slot ? slot->myUpgradeData.Get() : nullptr;
    if (!track || track->isMaxLevel()) continue;
    const int price = track->GetCurrentPrice();
    if (static_cast<float>(price) > money_) continue;
    // More plates first when a table it must serve is bigger than what it can carry.
    if (track == player_->maxMealData.Get() && capacity_ < need) {
      *essential = true;
      return slot;
    }
    // Limits spending so upgrades do not eat the savings for the next area: with upgradeShare 0.5
    // and an area at 400, tracks up to 200 qualify. A negative nextPrice means no area is left to
    // save for, so the limit falls away.
    const bool cheap = nextPrice < 0 || static_cast<float>(price) <= upgradeShare * static_cast<float>(nextPrice);
    if (cheap && (!best || price < bestPrice)) {
      best = slot;
      bestPrice = price;
    }
  }
  return best;
}

// The closest note strictly nearer than within. The note Act last gave up on is left out until
// skipTimer_ runs down, otherwise it would be chosen again straight away.
Billet* AutoPlayer::NearestNote(float within) const {
  if (!player_) return nullptr;
  const glm::vec3 here = player_->transform().position();
  Billet* best = nullptr;
  float bestDistance = within;
  for (Billet* note : notes_) {
    if (skipTimer_ > 0.f && note == skippedNote_.Get()) continue;
    const float d = Ground(note->transform().position(), here);
    if (d < bestDistance) {
      best = note;
      bestDistance = d;
    }
  }
  return best;
}

// ------------------------------------------------------------------ choosing

void AutoPlayer::SetTask(Task task, const glm::vec3& goal, float arrive) {
  // Choosing the same errand again, with a goal at most 0.5 away, keeps the steering state and
  // taskTime_. Choices recur every quarter second, so a reset each time would keep the time limits
  // in Act and Committed from ever running out.
  if (task != task_ || Ground(goal, goal_) > 0.5f) {
    steering_.Reset();
    taskTime_ = 0.f;
    leavingShop_ = false;
  }
  task_ = task;
  goal_ = goal;
  arrive_ = arrive;
}

// Heads for the nearest waiting table that wants the dish in hand and can be served whole.
bool AutoPlayer::ChooseServe() {
  const int carried = player_->currentFoodInHandCount;
  const FoodPlateData* dish = player_->foodDataInHand.Get();
  if (carried <= 0 || !dish) return false;
  const glm::vec3 here = player_->transform().position();
  Table* best = nullptr;
  float bestDistance = 1e9f;
  for (const WaitingTable& w : waiting_) {
    // Partial service is not attempted: with 3 plates in hand a table of 2 or 3 seats qualifies, a
    // table of 4 does not.
    if (w.dish != dish || w.seats > carried) continue;
    const float d = Ground(w.table->transform().position(), here);
    if (d < bestDistance) {
      best = w.table;
      bestDistance = d;
    }
  }
  if (!best) return false;
  table_ = best;
  SetTask(Task::Serve, OnFloor(best->transform().position()), kServeArrive);
  return true;
}

bool AutoPlayer::ChooseCollect(float within) {
  Billet* note = NearestNote(within);
  if (!note) return false;
  note_ = note;
  SetTask(Task::Collect, OnFloor(note->transform().position()), 0.6f);
  return true;
}

// Spends in a fixed order: an essential plate upgrade, then the next area, then any other wanted
// upgrade. Returns false when nothing is affordable, so that Choose moves on.
bool AutoPlayer::ChooseSpend() {
  bool essential = false;
  // After HandleShop closes the panel, the cooldown hides all upgrades here for 6 seconds, which
  // keeps the avatar from turning back to the shop at once.
  UpgradeSlot* upgrade = shopCooldown_ <= 0.f ? WantedUpgrade(&essential) : nullptr;
  const UpgradeManager* shop = shop_.Get();
  if (upgrade && essential && shop) {
    SetTask(Task::Shop, OnFloor(shop->transform().position()), 0.4f);
    return true;
  }
  int price = -1;
  Area* next = NextArea(&price);
  // An area whose table has more seats than the avatar can carry plates for is put off.
  // SeatsNeeded counts the same table, so the plate upgrade becomes essential as soon as it is
  // affordable.
  const bool tableFits = !next || next->isDecors || Seats(TableOf(*next)) <= capacity_;
  // The minimum of 1 matches Act, which drops a payment below that amount. Without it the two
  // could undo each other when the remaining price is 0.
  if (next && tableFits && money_ >= static_cast<float>(price) && money_ >= 1.f) {
    unlocker_ = next->unlockers.front();
    SetTask(Task::Pay, OnFloor(unlocker_->transform().position()), 0.3f);
    return true;
  }
  if (upgrade && shop) {
    SetTask(Task::Shop, OnFloor(shop->transform().position()), 0.4f);
    return true;
  }
  return false;
}

// Picks the pad whose dish can serve the most waiting seats in one trip, and the nearer pad on a
// tie.
bool AutoPlayer::ChooseFetch() {
  if (waiting_.empty() || capacity_ <= 0) return false;
  const glm::vec3 here = player_->transform().position();
  FoodPickerSlot* best = nullptr;
  int bestSeats = 0;
  float bestDistance = 1e9f;
  for (FoodPickerSlot* pad : pads_) {
    const FoodPlateData* dish = pad->myData.Get();
    if (!dish) continue;
    // Seats of this dish one trip can serve: the smallest waiting tables first.
    seatsScratch_.clear();
    for (const WaitingTable& w : waiting_)
      if (w.dish == dish && w.seats <= capacity_) seatsScratch_.push_back(w.seats);
    // Ascending order lets the greedy sum fit as many tables as possible: with capacity 5 and
    // tables of 2, 2 and 4 seats it takes 2 + 2 = 4 and skips the last.
    std::sort(seatsScratch_.begin(), seatsScratch_.end());
    int served = 0;
    for (int s : seatsScratch_)
      if (served + s <= capacity_) served += s;
    const float d = Ground(pad->transform().position(), here);
    // The test for served > 0 keeps pads out whose dish no table wants. Without it they would tie
    // with the initial bestSeats of 0 and win by distance.
    if (served > bestSeats || (served == bestSeats && served > 0 && d < bestDistance)) {
      best = pad;
      bestSeats = served;
      bestDistance = d;
    }
  }
  if (!best) return false;
  pad_ = best;
  SetTask(Task::Fetch, OnFloor(best->transform().position()), 0.3f);
  return true;
}

// Waits 2.5 units towards negative z from the average position of the active pads, or from the
// origin when there are none.
void AutoPlayer::ChooseIdle() {
  glm::vec3 spot(0.f);
  for (const FoodPickerSlot* pad : pads_) spot += pad->transform().position();
  if (!pads_.empty()) spot /= static_cast<float>(pads_.size());
  spot.z -= 2.5f;
  SetTask(Task::Idle, OnFloor(spot), 1.0f);
}

// The order is the priority, and the first choice that succeeds sets the task. Notes appear twice:
// nearby ones come before spending and fetching, distant ones only when there is no other work.
void AutoPlayer::Choose() {
  if (ChooseServe()) return;
  if (ChooseCollect(kNearNotes)) return;
  if (ChooseSpend()) return;
  if (ChooseFetch()) return;
  if (ChooseCollect(1e9f)) return;
  ChooseIdle();
}

// ------------------------------------------------------------------ acting

glm::vec2 AutoPlayer::JoystickPress() const {
  return glm::vec2(0.5f * static_cast<float>(eng::Camera::screenWidth()),
                   0.2f * static_cast<float>(eng::Camera::screenHeight()));
}

// Pixels the finger must travel for full deflection. A background 200 wide on a canvas scaled by
// 1.5 gives 150.
float AutoPlayer::JoystickReach() const {
  // The finger must move the background's half size (in pixels) for a full deflection.
  if (const CustomJoystick* stick = stick_.Get())
    if (eng::RectTransform* bg = stick->background.Get()) {
      const eng::Canvas* canvas = bg->rootCanvas();
      const float scale = canvas ? canvas->scaleFactor() : 1.f;
      const float half = 0.5f * bg->Size().x * scale;
      // A width near zero would leave the finger almost still, so such a background falls through
      // to the share of screen height below.
      if (half > 1.f) return half;
    }
  return 0.09f * static_cast<float>(eng::Camera::screenHeight());
}

glm::vec2 AutoPlayer::ScreenCentre(eng::RectTransform& rect) {
  // The layout is refreshed first so the corners match the rectangle's present place. Corners 0
  // and 2 are diagonally opposite, so their average is the centre.
  rect.RefreshLayout();
  glm::vec3 corners[4];
  rect.GetWorldCorners(corners);
  return glm::vec2(0.5f * (corners[0].x + corners[2].x), 0.5f * (corners[0].y + corners[2].y));
}

// Turns the steering direction into a finger offset on the joystick. A zero direction means there
// is nowhere to go this frame, so the finger is released.
void AutoPlayer::Walk(const glm::vec3& goal, float arrive, float dt) {
  const glm::vec2 dir = steering_.Steer(player_->transform().position(), goal, arrive, dt);
  if (dir == glm::vec2(0.f)) {
    Stop();
    return;
  }
  // The controller turns the stick by minus the camera's yaw; turn the wish the other way.
  const eng::Camera* cam = eng::Camera::Main();
  const float yaw = cam ? cam->transform().eulerAngles().y : 0.f;
  const float a = yaw * kPi / 180.f;
  // Rotates the wish by the camera's yaw. At 90 degrees a direction of (0, 1) becomes a stick of
  // (-1, 0), which the controller's opposite turn brings back to (0, 1).
  const glm::vec2 stick(std::cos(a) * dir.x - std::sin(a) * dir.y, std::sin(a) * dir.x + std::cos(a) * dir.y);
  const CustomJoystick* joystick = stick_.Get();
  // Adds up the time the joystick reads zero although a walk is wanted. After half a second the
  // finger is lifted, so the next Walk starts a fresh press that the joystick can pick up.
  unheardFor_ = joystick && joystick->input == glm::vec2(0.f) ? unheardFor_ + dt : 0.f;
  if (unheardFor_ > 0.5f) {
    unheardFor_ = 0.f;
    Stop();
    return;
  }
  finger_.Hold(JoystickPress(), stick * JoystickReach());
}

// Taps through open panels other than the shop and the settings. Returns true while such a panel
// is showing, even if no tap is due, so that Play neither shops nor walks behind it.
bool AutoPlayer::HandlePrompt(float dt) {
  // Time to read a text before tapping on, like a person.
  constexpr float kPromptEvery = 0.6f;
  promptWait_ -= dt;
  const UpgradeManager* shop = shop_.Get();
  const UIBehaviourBase* shopPanel = shop ? shop->upgradeCanvas.Get() : nullptr;
  bool prompt = false;
  for (const eng::Ref<UIBehaviourBase>& ref : allPanels_) {
    UIBehaviourBase* panel = ref.Get();
    if (!panel || !panel->gameObject().activeInHierarchy()) continue;
    // The shop panel is left to HandleShop, which must buy before it closes. A panel whose canvas
    // is disabled is not on screen and does not count.
    if (panel == shopPanel || !panel->canvas || !panel->canvas->enabled()) continue;
    if (panel->gameObject().GetComponent<SettingsPanel>()) continue;
    prompt = true;
    if (panel->canvasGroup && panel->canvasGroup->alpha < 0.95f) continue;  // still fading
    // The wait set after a tap also stops a second open panel from being tapped in the same pass.
    if (promptWait_ > 0.f || finger_.isTapping()) continue;
    buttonsScratch_.clear();
    panel->gameObject().GetComponentsInChildren<ButtonHolding>(buttonsScratch_);
    for (ButtonHolding* button : buttonsScratch_)
      if (eng::RectTransform* rect = button->gameObject().GetComponent<eng::RectTransform>()) {
        finger_.Tap(ScreenCentre(*rect));
        promptWait_ = kPromptEvery;
        break;
      }
  }
  return prompt;
}

// Runs each frame while the shop panel is open. It buys one upgrade per tap, and WantedUpgrade
// judges afresh from the current money and levels each time, until nothing is wanted and the panel
// is closed.
void AutoPlayer::HandleShop(float dt) {
  Stop();
  shopOpenFor_ += dt;
  tapWait_ -= dt;
  // Let the panel fade in and the previous tap land before the next one.
  if (shopOpenFor_ < 0.4f || tapWait_ > 0.f || finger_.isTapping()) return;
  const UpgradeManager* shop = shop_.Get();
  bool essential = false;
  UpgradeSlot* slot = WantedUpgrade(&essential);
  if (slot && slot->buyButton) {
    finger_.Tap(ScreenCentre(*slot->buyButton->gameObject().GetComponent<eng::RectTransform>()));
    tapWait_ = 0.35f;
    return;
  }
  // Nothing more to buy: close the panel with its button that is not a buy button.
  UIBehaviourBase* panel = shop ? shop->upgradeCanvas.Get() : nullptr;
  if (!panel) return;
  buttonsScratch_.clear();
  panel->gameObject().GetComponentsInChildren<ButtonHolding>(buttonsScratch_);
  for (ButtonHolding* button : buttonsScratch_) {
    bool isBuy = false;
    // Buttons are matched by the object they sit on, so any button on a slot's buy object is ruled
    // out as the closing button.
    for (const eng::Ref<UpgradeSlot>& s : shop->myUpgradeSlots)
      if (s && s->buyButton && &s->buyButton->gameObject() == &button->gameObject()) isBuy = true;
    if (isBuy) continue;
    if (eng::RectTransform* rect = button->gameObject().GetComponent<eng::RectTransform>()) {
      finger_.Tap(ScreenCentre(*rect));
      tapWait_ = 0.35f;
      // The cooldown also tells Play that the shop errand is over, and ends the commitment to it
      // in Committed.
      shopCooldown_ = 6.f;
      return;
    }
  }
}

// Carries out the current task for one frame. Setting chooseTimer_ to 0 asks Play for a new
// choice, which comes on the next frame because Play tests the timer before it calls this.
void AutoPlayer::Act(float dt) {
  const glm::vec3 here = player_->transform().position();
  switch (task_) {
    case Task::Serve:
      // Walking close enough is the whole job here. The errand ends when the table is gone or no
      // longer waits.
      if (!table_ || !table_->waitingForServe) {
        chooseTimer_ = 0.f;
        Stop();
        return;
      }
      Walk(goal_, arrive_, dt);
      return;
    case Task::Fetch: {
      FoodPickerSlot* pad = pad_.Get();
      if (!pad) {
        chooseTimer_ = 0.f;
        return;
      }
      // Stops at 70% of the radius, well inside the ring: a radius of 2 means standing within 1.4.
      // Committed uses the full radius, so a small drift outwards does not drop the errand.
      if (Ground(pad->transform().position(), here) < pad->detectionRadius * 0.7f) {
        Stop();  // stand on the pad while its ring fills
        if (pad->hasGive) chooseTimer_ = 0.f;
        return;
      }
      Walk(goal_, arrive_, dt);
      return;
    }
    case Task::Collect: {
      Billet* note = note_.Get();
      if (!note || !note->isKeepable || !note->gameObject().activeInHierarchy()) {
        chooseTimer_ = 0.f;
        return;
      }
      // Gives up after 6 seconds, or after 0.8 seconds when already within 0.9 of the goal
      // (arrive_ is 0.6 for notes) and the note is still there.
      if (taskTime_ > 6.f || (Ground(goal_, here) < arrive_ + 0.3f && taskTime_ > 0.8f)) {
        // Out of reach from here (over a table, or too high): leave it for a while.
        skippedNote_ = note;
        skipTimer_ = kSkipNoteSeconds;
        chooseTimer_ = 0.f;
        return;
      }
      Walk(goal_, arrive_, dt);
      return;
    }
    case Task::Pay: {
      AreaUnlocker* pad = unlocker_.Get();
      const Area* area = pad ? pad->area.Get() : nullptr;
      // Payment ends when the area is open, the money has run out, or 30 seconds have passed
      // without success. The time limit frees an avatar that cannot reach the pad.
      if (!area || area->unlocked || money_ < 1.f || taskTime_ > 30.f) {
        chooseTimer_ = 0.f;
        Stop();
        return;
      }
      Walk(goal_, arrive_, dt);
      return;
    }
    case Task::Shop: {
      const UpgradeManager* shop = shop_.Get();
      if (!shop) {
        chooseTimer_ = 0.f;
        return;
      }
      const float d = Ground(shop->transform().position(), here);
      // The panel opens when the avatar comes in: standing inside with it closed means
      // walking out and in again.
      if (!leavingShop_ && d < shop->playerRadiusDetection) leavingShop_ = true;
      if (leavingShop_) {
        // Leaves until 1.2 beyond the radius before turning back. For a radius of 2 the turn comes
        // at 3.2, while the walk aims 4 away, so the turning point is passed before the walk would
        // stop.
        if (d > shop->playerRadiusDetection + 1.2f) {
          leavingShop_ = false;
          steering_.Reset();
        } else {
          const glm::vec3 away = goal_ + glm::vec3(0.f, 0.f, 1.f) * (shop->playerRadiusDetection + 2.f);
          Walk(away, 0.3f, dt);
          return;
        }
      }
      Walk(goal_, arrive_, dt);
      return;
    }
    case Task::Idle:
      Walk(goal_, arrive_, dt);
      return;
  }
}

// Whether the task under way must not be dropped for another this frame.
bool AutoPlayer::Committed() const {
  // Guards waiting that a new choice would waste: standing on a food pad that has not given yet,
  // paying within 1 unit of the unlocker, or a shop visit of under 20 seconds. Serving, collecting
  // and idling may be replaced at each choice.
  const glm::vec3 here = player_->transform().position();
  switch (task_) {
    case Task::Fetch:
      if (const FoodPickerSlot* pad = pad_.Get())
        return !pad->hasGive && Ground(pad->transform().position(), here) < pad->detectionRadius;
      return false;
    case Task::Pay:
      if (const AreaUnlocker* pad = unlocker_.Get())
        return pad->area && !pad->area->unlocked && money_ >= 1.f && Ground(pad->transform().position(), here) < 1.f;
      return false;
    case Task::Shop: return shopCooldown_ <= 0.f && taskTime_ < 20.f;
    default: return false;
  }
}

// One step of play: look, report progress, then handle a prompt, the open shop or the current
// task, in that order of precedence. Without an active avatar only the finger is fed.
void AutoPlayer::Play() {
  const float dt = eng::Time::deltaTime();
  Look();
  if (player_) {
    // Milestones: areas opened and levels bought since the last frame.
    int opened = 0;
    for (const Area* a : areas_)
      if (a->unlocked) ++opened;
    // A negative openedSeen_ means nothing has been counted yet. The first count only sets the
    // baseline, so areas that are already open are not reported as progress; levelsSeen_ works the
    // same way.
    if (openedSeen_ >= 0 && opened > openedSeen_) {
      areasOpened += opened - openedSeen_;
      Milestone("an area opened (" + std::to_string(opened) + "/" + std::to_string(areas_.size()) + " open)");
    }
    openedSeen_ = opened;
    int levels = 0;
    if (const UpgradeManager* shop = shop_.Get())
      for (const eng::Ref<UpgradeSlot>& s : shop->myUpgradeSlots)
        if (s && s->myUpgradeData) levels += s->myUpgradeData->currentLevel;
    if (levelsSeen_ >= 0 && levels > levelsSeen_) {
      upgradesBought += levels - levelsSeen_;
      Milestone("upgrade bought (" + std::to_string(levels) + " levels)");
    }
    levelsSeen_ = levels;

    skipTimer_ -= dt;
    shopCooldown_ -= dt;
    taskTime_ += dt;
    const UpgradeManager* shop = shop_.Get();
    const UIBehaviourBase* panel = shop ? shop->upgradeCanvas.Get() : nullptr;
    const bool shopOpen = panel && panel->canvas && panel->canvas->enabled();
    if (HandlePrompt(dt)) {
      // A tap in progress is left to finish; otherwise the finger is lifted so the avatar does not
      // walk on behind the panel.
      if (!finger_.isTapping()) Stop();
    } else if (shopOpen) {
      HandleShop(dt);
    } else {
      // Cleared while the shop is closed, so the next opening again waits out the fade before the
      // first tap.
      shopOpenFor_ = 0.f;
      if (task_ == Task::Shop && shopCooldown_ > 0.f) chooseTimer_ = 0.f;  // just closed: done
      chooseTimer_ -= dt;
      if (chooseTimer_ <= 0.f) {
        // The timer is rearmed even when the avatar is committed, so the question comes up again a
        // quarter second later.
        chooseTimer_ = kChooseEvery;
        if (!Committed()) Choose();
      }
      Act(dt);
    }
  }
  // Comes last so the finger acts on what this frame decided, and runs without an avatar too.
  finger_.Feed();
}
