// The event hub: handler identity, copy-on-invoke, nesting and the typed form.
#include "core/EventProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ProcessReset.h"

namespace {

// Tests the event hub, which holds handlers by event name and calls them on Invoke. Small
// receivers count or record their calls, and some change the hub or invoke again from inside a
// handler. Handlers are identified by what they are bound to, so the tests bind anew each time
// they register or remove one. The hub is shared by the whole process and is reset after each
// test.
struct Counter {
  int calls = 0;
  void Hit() { ++calls; }
  // Adding 100 keeps the two methods apart in one number: 101 means one Hit and one Other.
  void Other() { calls += 100; }
};

struct Recorder {
  std::vector<float> seen;
  void OnValue(float value) { seen.push_back(value); }
  // Stores the negated value, so the record shows which of the two methods was called.
  void OnValueRef(const float& value) { seen.push_back(-value); }
};

class EventProviderTest : public ::testing::Test {
 protected:
  // The handlers point at locals of the finished test, so they must not stay registered for the
  // next one.
  void TearDown() override { eng::ProcessReset::Run(); }
};

TEST_F(EventProviderTest, SameMethodOnSameObjectIsHeldOnce) {
  Counter a, b;
  for (int i = 0; i < 3; ++i) EventProvider::RegisterEvent("OnTap", EventHandler::Bind(&a, &Counter::Hit));
  EventProvider::RegisterEvent("OnTap", EventHandler::Bind(&a, &Counter::Other));  // other method
  EventProvider::RegisterEvent("OnTap", EventHandler::Bind(&b, &Counter::Hit));    // other object
  // Three remain of five registrations: Hit on a, Other on a and Hit on b.
  EXPECT_EQ(EventProvider::HandlerCount("OnTap"), 3u);
  EventProvider::Invoke("OnTap");
  EXPECT_EQ(a.calls, 101);
  EXPECT_EQ(b.calls, 1);

  EventProvider::UnregisterEvent("OnTap", EventHandler::Bind(&a, &Counter::Hit));
  EventProvider::UnregisterEvent("OnTap", EventHandler::Bind(&a, &Counter::Hit));  // already gone
  EventProvider::UnregisterEvent("NoSuchEvent", EventHandler::Bind(&a, &Counter::Hit));
  EventProvider::Invoke("OnTap");
  // Only Other is left on a, so it goes from 101 to 201.
  EXPECT_EQ(a.calls, 201);
  EXPECT_EQ(b.calls, 2);
}

TEST_F(EventProviderTest, InvokeOfUnknownOrEmptiedNameDoesNothing) {
  Counter a;
  EventProvider::Invoke("Nobody");
  EventProvider::RegisterEvent("OnTap", EventHandler::Bind(&a, &Counter::Hit));
  EventProvider::UnregisterEvent("OnTap", EventHandler::Bind(&a, &Counter::Hit));
  EventProvider::Invoke("OnTap");
  EXPECT_EQ(a.calls, 0);
}

// Lambdas cannot be compared with each other, so the owner's address and a key stand for them.
// Keys 1 and 2 give two calls; with key 1 removed the second Invoke adds one, making 3.
TEST_F(EventProviderTest, LambdaHandlersAreIdentifiedByOwnerAndKey) {
  int calls = 0;
  const int owner = 0;
  auto make = [&](std::uintptr_t key) { return EventHandler::FromLambda(&owner, key, [&] { ++calls; }); };
  EventProvider::RegisterEvent("OnTap", make(1));
  EventProvider::RegisterEvent("OnTap", make(1));
  EventProvider::RegisterEvent("OnTap", make(2));
  EventProvider::Invoke("OnTap");
  EXPECT_EQ(calls, 2);
  EventProvider::UnregisterEvent("OnTap", make(1));
  EventProvider::Invoke("OnTap");
  EXPECT_EQ(calls, 3);
}

// A handler that changes the set of its own event while it runs.
struct Mutator {
  Counter* victim = nullptr;
  Counter* newcomer = nullptr;
  int calls = 0;
  void RemoveVictimAndAddNewcomer() {
    ++calls;
    EventProvider::UnregisterEvent("OnTap", EventHandler::Bind(victim, &Counter::Hit));
    EventProvider::RegisterEvent("OnTap", EventHandler::Bind(newcomer, &Counter::Hit));
  }
};

// Invoke works on a copy of the handlers taken when it starts, so a handler may register and
// unregister on its own event without disturbing the round in progress.
TEST_F(EventProviderTest, InvokeReachesExactlyTheHandlersRegisteredWhenItBegan) {
  Counter victim, newcomer;
  Mutator mutator{&victim, &newcomer};
  EventProvider::RegisterEvent("OnTap", EventHandler::Bind(&mutator, &Mutator::RemoveVictimAndAddNewcomer));
  EventProvider::RegisterEvent("OnTap", EventHandler::Bind(&victim, &Counter::Hit));
  EventProvider::Invoke("OnTap");
  EXPECT_EQ(mutator.calls, 1);
  EXPECT_EQ(victim.calls, 1);    // removed during the call, still reached by it
  EXPECT_EQ(newcomer.calls, 0);  // added during the call, not reached by it

  // The mutator runs again, but removing the absent victim and adding the newcomer a second time
  // change nothing. The newcomer is called once because the first round registered it.
  EventProvider::Invoke("OnTap");
  EXPECT_EQ(victim.calls, 1);
  EXPECT_EQ(newcomer.calls, 1);
}

// Invokes another event from inside a handler.
struct Relay {
  std::string next;
  void Fire() { EventProvider::Invoke(next); }
};

// OnOuter leads to OnInner and that to OnLeaf, three calls deep. The plain counters beside the
// relays show that each level still finishes its own list after a nested Invoke returns.
TEST_F(EventProviderTest, NestedInvokesKeepTheirOwnCopies) {
  Relay outerRelay{"OnInner"}, innerRelay{"OnLeaf"};
  Counter outerTail, innerA, innerB, leafA, leafB, leafC;
  EventProvider::RegisterEvent("OnOuter", EventHandler::Bind(&outerRelay, &Relay::Fire));
  EventProvider::RegisterEvent("OnOuter", EventHandler::Bind(&outerTail, &Counter::Hit));
  EventProvider::RegisterEvent("OnInner", EventHandler::Bind(&innerRelay, &Relay::Fire));
  EventProvider::RegisterEvent("OnInner", EventHandler::Bind(&innerA, &Counter::Hit));
  EventProvider::RegisterEvent("OnInner", EventHandler::Bind(&innerB, &Counter::Hit));
  for (Counter* leaf : {&leafA, &leafB, &leafC})
    EventProvider::RegisterEvent("OnLeaf", EventHandler::Bind(leaf, &Counter::Hit));

  EventProvider::Invoke("OnOuter");
  // The second round would expose anything the first left behind in the copies; each counter must
  // stand at exactly 2.
  EventProvider::Invoke("OnOuter");
  for (const Counter* c : {&outerTail, &innerA, &innerB, &leafA, &leafB, &leafC}) EXPECT_EQ(c->calls, 2);
}

TEST_F(EventProviderTest, TypedEventsCarryTheValueAndAreSeparatePerType) {
  Recorder recorder;
  Counter plain;
  EventProvider::RegisterEvent("OnMoneyChange", TypedHandler<float>::Bind(&recorder, &Recorder::OnValue));
  EventProvider::RegisterEvent("OnMoneyChange", TypedHandler<float>::Bind(&recorder, &Recorder::OnValue));
  EventProvider::RegisterEvent("OnMoneyChange", TypedHandler<float>::Bind(&recorder, &Recorder::OnValueRef));
  EventProvider::RegisterEvent("OnMoneyChange", EventHandler::Bind(&plain, &Counter::Hit));
  // Counts float handlers only: the repeated OnValue is held once, OnValueRef is the second, and
  // the plain handler belongs to the untyped event.
  EXPECT_EQ(EventProvider::HandlerCount<float>("OnMoneyChange"), 2u);

  EventProvider::Invoke<float>("OnMoneyChange", 12.5f);
  EXPECT_EQ(plain.calls, 0);
  // An int event reaches neither the float handlers nor the plain one, and the untyped Invoke
  // after it reaches only the plain one.
  EventProvider::Invoke<int>("OnMoneyChange", 7);  // another type's event of the same name
  EventProvider::Invoke("OnMoneyChange");
  EXPECT_EQ(plain.calls, 1);
  ASSERT_EQ(recorder.seen.size(), 2u);
  EXPECT_FLOAT_EQ(recorder.seen[0] + recorder.seen[1], 0.0f);  // 12.5 and -12.5, any order

  // The reset empties typed and untyped events alike, so the two calls after it leave both records
  // as they were.
  EventProvider::ResetForTests();
  EventProvider::Invoke<float>("OnMoneyChange", 1.0f);
  EventProvider::Invoke("OnMoneyChange");
  EXPECT_EQ(recorder.seen.size(), 2u);
  EXPECT_EQ(plain.calls, 1);
}

// The name goes between "On" and "Change" unaltered, with no capital added. Code that registers on
// the hub directly must use the same spelling.
TEST(DataEventNamesTest, EventNameWrapsTheValueName) {
  EXPECT_EQ(GetEventFromDataName("valuemoney"), "OnvaluemoneyChange");
  EXPECT_EQ(GetEventFromDataName(""), "OnChange");
}

}  // namespace
