// Bank notes: a table's burst splits its payout over its notes; the avatar collects them.
#include <algorithm>
#include <vector>

#include "EconomyTestSupport.h"
#include "economy/Billet.h"
#include "economy/BoomBillet.h"
#include "economy/MoneyManager.h"

namespace {

// A burst at the origin with six notes, the money store at 0 and the avatar far away. The
// pickup radius is 3: the notes scatter at most 1.77 from the burst.
class CashPickupTest : public EconomyTest {
 protected:
  // The expected shares follow from this count: a payout of 60 gives 10 per note, one of 120 gives
  // 20.
  static constexpr int kNotes = 6;

  void SetUp() override {
    EconomyTest::SetUp();
    money = Money(0.f);
    scene.CreateObject("Hud")->AddComponent<MoneyManager>()->moneyData = money;
    magnet = eng::AssetLibrary::Create<UpgradeData>("Magnet");
    magnet->currentValue = 3.f;
    avatar = Avatar({50, 0, 0});
    eng::GameObject* o = scene.CreateObject("Burst");
    // The object stays inactive until all six notes hang below it and have their magnet data.
    // Activating it earlier would let the burst start up before its children exist.
    o->SetActive(false);
    burst = o->AddComponent<BoomBillet>();
    for (int i = 0; i < kNotes; ++i) {
      Billet* note = scene.CreateObject("Note", &o->transform())->AddComponent<Billet>();
      note->cashMagnetData = magnet;
      notes.push_back(note);
    }
    // From here the notes count as stored: the frame that follows leaves the burst with six known
    // notes and none of them shown.
    o->SetActive(true);
    Step();
  }
  // Rounds to the nearest whole frame: 0.35 s gives 21 frames and 0.05 s gives 3. Without the
  // added half, a product just under a whole number would lose a frame.
  void Seconds(float s) { Step(static_cast<int>(s * 60.f + 0.5f)); }
  void Near() { avatar->transform().SetPosition({0, 0, 0}); }
  void Far() { avatar->transform().SetPosition({50, 0, 0}); }
  int Armed() const {
    int n = 0;
    for (const Billet* b : notes) n += b->isKeepable ? 1 : 0;
    return n;
  }
  // Reads each note's own active flag, so the state of the burst object above does not enter the
  // count.
  int Shown() const {
    int n = 0;
    for (const Billet* b : notes) n += b->gameObject().activeSelf() ? 1 : 0;
    return n;
  }

  MoneyData* money = nullptr;
  UpgradeData* magnet = nullptr;
  Player* avatar = nullptr;
  BoomBillet* burst = nullptr;
  std::vector<Billet*> notes;
};

TEST_F(CashPickupTest, NotesAreStoredUntilABurst) {
  EXPECT_EQ(burst->billetChild.size(), static_cast<size_t>(kNotes));
  EXPECT_EQ(Shown(), 0);
}

TEST_F(CashPickupTest, APayoutIsSplitEquallyAndCollectedInFull) {
  burst->Toggle(100.f);
  EXPECT_EQ(Shown(), kNotes);
  // No frame has run since the call, so this is the start of the scale-in: shown, but with no size
  // yet.
  for (const Billet* b : notes) EXPECT_EQ(b->transform().localScale(), glm::vec3(0.f));
  Seconds(0.35f);
  EXPECT_EQ(Armed(), kNotes);
  for (const Billet* b : notes) {
    EXPECT_FLOAT_EQ(b->value, 100.f / 6.f);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 0.45f);
    EXPECT_LE(glm::length(b->transform().position()), 1.77f + 1e-4f);
  }
  EXPECT_EQ(money->Value(), 0.f) << "nothing is paid before collection";
  // Until now the avatar stood 50 units off, far outside the radius of 3, which is why armed notes
  // stayed unpaid.
  Near();
  Seconds(1.f);
  EXPECT_EQ(Shown(), 0) << "every note flew into the avatar";
  // Each share is 100/6, which a float cannot hold exactly, so the six payments are compared with
  // a tolerance.
  EXPECT_NEAR(money->Value(), 100.f, 1e-4f);
}

TEST_F(CashPickupTest, AnAvatarStandingInsideCollectsAsSoonAsANoteIsArmed) {
  Near();
  burst->Toggle(60.f);
  Seconds(0.05f);
  // The same count of 0 is expected twice for different reasons. After 3 frames no note is armed
  // yet; after 9 frames each one has been armed and taken at once. The final money check tells the
  // second case from notes that were never armed.
  EXPECT_EQ(Armed(), 0) << "scaling in";
  Seconds(0.1f);
  EXPECT_EQ(Armed(), 0) << "armed and collected at once";
  Seconds(0.5f);
  EXPECT_NEAR(money->Value(), 60.f, 1e-4f);
}

TEST_F(CashPickupTest, ANoteIsPaidWhenItsShrinkEndsEvenIfTheAvatarWalksAway) {
  burst->Toggle(60.f);
  Seconds(0.35f);
  Near();
  // One frame with the avatar in range is enough to start the pickup; moving away afterwards does
  // not cancel it.
  Step();
  Far();  // the notes chase the avatar
  // Together with the single frame before, 19 frames or about 0.32 s have passed, still short of
  // the 0.4 s shrink. The next 9 frames bring it to about 0.47 s.
  Seconds(0.3f);
  EXPECT_EQ(money->Value(), 0.f) << "the shrink lasts 0.4 s";
  EXPECT_GT(Shown(), 0) << "still flying";
  Seconds(0.15f);
  EXPECT_NEAR(money->Value(), 60.f, 1e-4f);
  Seconds(3.f);
  EXPECT_EQ(Shown(), 0) << "the flight follows the avatar to the end";
}

TEST_F(CashPickupTest, TheFlightEndsAboveTheAvatar) {
  burst->Toggle(6.f);
  Seconds(0.35f);
  avatar->transform().SetPosition({2.5f, 0, 0});
  Billet* note = notes[0];
  // Disarms the other five, so that the avatar collects just the note being measured.
  for (Billet* b : notes) b->isKeepable = b == note;
  Step();
  const glm::vec3 target(2.5f, 1.5f, 0.f);
  float closest = glm::distance(note->transform().position(), target);
  // The distance is sampled before each frame and the smallest is kept, because a finished note is
  // put back at the origin and its last position says nothing about the flight. The limit of 120
  // frames ends the loop if the note never arrives.
  for (int i = 0; i < 120 && note->gameObject().activeSelf(); ++i) {
    closest = std::min(closest, glm::distance(note->transform().position(), target));
    Step();
  }
  EXPECT_FALSE(note->gameObject().activeSelf());
  EXPECT_LT(closest, 0.25f);
  EXPECT_EQ(note->transform().localPosition(), glm::vec3(0.f)) << "stored back at the burst's origin";
}

TEST_F(CashPickupTest, ASecondBurstRightAfterTheFirstArmsEveryNoteWithTheSecondShare) {
  burst->Toggle(60.f);
  Seconds(0.05f);
  // The second call comes 3 frames into the scale-in, before any note is armed. The notes start
  // over from zero size at the origin, and each ends up with 120/6 = 20.
  burst->Toggle(120.f);
  for (const Billet* b : notes) {
    EXPECT_EQ(b->transform().localScale(), glm::vec3(0.f));
    EXPECT_EQ(b->transform().position(), glm::vec3(0.f));
  }
  Seconds(0.4f);
  EXPECT_EQ(Armed(), kNotes);
  for (const Billet* b : notes) EXPECT_FLOAT_EQ(b->value, 20.f);
}

TEST_F(CashPickupTest, NotesLeftLyingKeepTheirShareThroughTheNextBurst) {
  burst->Toggle(60.f);  // 10 per note
  Seconds(0.35f);
  // The avatar passes by and picks up notes 0 and 1 only; four stay lying.
  for (int i = 2; i < kNotes; ++i) notes[i]->isKeepable = false;
  Near();
  Step();
  Far();
  // Armed again only once the avatar is far away, so these four lie ready with their 10 each and
  // no pickup begins.
  for (int i = 2; i < kNotes; ++i) notes[i]->isKeepable = true;
  Seconds(0.1f);
  burst->Toggle(120.f);  // the table pays again while notes 0 and 1 still shrink
  // Notes 0 and 1 are needed for the new burst, so their running pickups are settled first: 2 x 10
  // = 20.
  EXPECT_NEAR(money->Value(), 20.f, 1e-4f) << "a pickup in progress pays at once";
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(notes[0]->value, 20.f);
  EXPECT_FLOAT_EQ(notes[5]->value, 30.f) << "the uncollected share rides along";
  Near();
  Seconds(1.f);
  // The sum is 20 paid early, 2 x 20 from the reused notes and 4 x 30 from those left lying: 180,
  // which equals 60 + 120.
  EXPECT_NEAR(money->Value(), 180.f, 1e-3f) << "nothing of either payout is lost";
}

TEST_F(CashPickupTest, NoRadiusNoPickupAndNoNotesNoPayout) {
  // With a radius of 0 the notes still arm, but even an avatar at the burst's own position
  // collects none of them.
  magnet->currentValue = 0.f;
  burst->Toggle(60.f);
  Near();
  Seconds(1.f);
  EXPECT_EQ(Armed(), kNotes);
  EXPECT_EQ(money->Value(), 0.f);

  // This burst has no notes below it, so there is nothing to split the payout over. The call must
  // be harmless and leave the money at 0.
  BoomBillet* empty = scene.CreateObject("Empty")->AddComponent<BoomBillet>();
  empty->Toggle(60.f);
  Seconds(1.f);
  EXPECT_EQ(money->Value(), 0.f);
}

}  // namespace
