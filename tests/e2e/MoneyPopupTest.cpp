// The money popups over the avatar in the default restaurant: a burst of notes, and a late
// note after a pause, count up on one popup that agrees with the HUD's counter.
#include <cmath>
#include <set>
#include <string>

#include "RestaurantSession.h"
#include "economy/MoneyFeedBack.h"

namespace {

class MoneyPopup : public RestaurantSession {};

TEST_F(MoneyPopup, ABurstPickedUpInTwoGoesCountsUpOnOnePopupThatMatchesTheCounter) {
  StartProcess();
  const glm::vec3 home = avatar().transform().position();
  AddMoney(0.5f);  // a half the counter does not show
  Step(60);
  Table& table = *TableOf(*manager().areas.front());
  ASSERT_TRUE(StepUntil([&] { return table.waitingForServe; }, 40.f));
  ASSERT_TRUE(FetchPlates(table.customerWantedFood.Get()));
  PlaceAvatar(ServeSpot(table));
  ASSERT_TRUE(StepUntil([&] { return !table.waitingForServe; }, 0.5f));
  PlaceAvatar(home);
  const BoomBillet& burst = *table.myBoomBillet;
  const size_t count = burst.billetChild.size();
  ASSERT_TRUE(StepUntil([&] { return ArmedNotes(burst).size() == count; }, manager().eatingTimeRange.y + 1.f));
  Step(30);

  MoneyFeedBack* feedback = avatar().gameObject().GetComponentInChildren<MoneyFeedBack>();
  ASSERT_NE(feedback, nullptr);
  eng::TextLabel* counter = MoneyManager::Instance()->valueText.Get();
  ASSERT_NE(counter, nullptr);
  const float before = Money();
  int mostUp = 0;
  std::set<int> used;
  const auto watch = [&] {
    int up = 0;
    for (size_t i = 0; i < feedback->cashGainGOs.size(); ++i) {
      if (!feedback->cashGainGOs[i]->activeSelf()) continue;
      ++up;
      used.insert(static_cast<int>(i));
      const std::string& text = feedback->cashGainTexts[i]->GetText();
      EXPECT_EQ(text.find('.'), std::string::npos) << "a popup shows whole units: " << text;
    }
    mostUp = std::max(mostUp, up);
  };
  const auto stepWatching = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      Step();
      watch();
    }
  };

  // The notes, one after another, as a player walks over them.
  const std::vector<Billet*> notes = ArmedNotes(burst);
  ASSERT_GE(notes.size(), 2u);
  for (size_t k = 0; k < notes.size(); ++k) {
    PlaceAvatar(notes[k]->transform().position());
    for (int f = 0; f < 120 && notes[k]->isKeepable; ++f) stepWatching(1);
    ASSERT_FALSE(notes[k]->isKeepable) << "note " << k;
  }
  // A straggler (a note picked up on the way back) 0.6 s after the last note paid still
  // counts on the same popup.
  float paid = Money();
  int still = 0;
  while (still < 36) {
    stepWatching(1);
    still = Money() == paid ? still + 1 : 0;
    paid = Money();
  }
  AddMoney(12.5f);
  stepWatching(30);

  EXPECT_EQ(mostUp, 1) << "no popup stacks on another";
  EXPECT_EQ(used.size(), 1u) << "the burst and the straggler counted up on one popup";
  const int shown = *used.begin();
  const auto whole = [](float v) { return static_cast<int>(std::trunc(v)); };
  EXPECT_EQ(feedback->cashGainTexts[static_cast<size_t>(shown)]->GetText(), std::to_string(whole(Money()) - whole(before)));
  EXPECT_EQ(counter->GetText(), std::to_string(whole(Money())));

  // Long after, a new amount gets a popup of its own, once the old one has gone.
  stepWatching(120);
  const float later = Money();
  AddMoney(7.f);
  stepWatching(10);
  EXPECT_EQ(mostUp, 1);
  EXPECT_EQ(used.size(), 2u);
  const int next = *used.rbegin() == shown ? *used.begin() : *used.rbegin();
  EXPECT_EQ(feedback->cashGainTexts[static_cast<size_t>(next)]->GetText(), std::to_string(whole(Money()) - whole(later)));
}

}  // namespace
