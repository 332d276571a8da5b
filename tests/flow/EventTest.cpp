// Named event assets and their scene listeners.
#include "flow/Event.h"

#include "FlowTestSupport.h"
#include "flow/EventListener.h"

namespace flowtest {
namespace {

// Checks that an Event asset raises the hub event of its own name, and that EventListener
// components follow it only while enabled. Listeners are wired on an inactive object and then
// activated, and a Tally on the same object counts the actions that ran.
class EventTest : public FlowTest {
 protected:
  // A listener of `event` that hits a tally, enabled.
  EventListener* Listener(Event* event, Tally** tally) {
    eng::GameObject* o = Prepared("Listener");
    *tally = o->AddComponent<Tally>();
    auto* l = o->AddComponent<EventListener>();
    l->m_event = event;
    BindHit(l->OnInvoked, *tally);
    // Activation comes last because the listener registers for whatever m_event holds when it is
    // enabled.
    o->SetActive(true);
    return l;
  }
};

TEST_F(EventTest, InvokeRaisesThePlainHubNameOfTheAsset) {
  Event* e = eng::AssetLibrary::Create<Event>("OpenShop");
  HubLog log;
  // Listening for the prefixed name as well proves that only the plain one is raised.
  log.Listen({"OpenShop", "OnOpenShop"});
  e->Invoke();
  EXPECT_EQ(log.seen, std::vector<std::string>{"OpenShop"});
}

TEST_F(EventTest, SameHandlerSubscribedTwiceIsCalledOnce) {
  Event* e = eng::AssetLibrary::Create<Event>("Ping");
  int calls = 0;
  const EventHandler h = EventHandler::FromLambda(&calls, 1, [&] { ++calls; });
  e->AddOnInvoked(h);
  e->AddOnInvoked(h);
  e->Invoke();
  EXPECT_EQ(calls, 1);
  // One removal is enough, since the second addition left no extra registration.
  e->RemoveOnInvoked(h);
  e->Invoke();
  EXPECT_EQ(calls, 1);
}

TEST_F(EventTest, ListenerRunsItsActionsOnlyWhileEnabled) {
  Event* e = eng::AssetLibrary::Create<Event>("Ping");
  Tally* tally = nullptr;
  EventListener* l = Listener(e, &tally);
  e->Invoke();
  EXPECT_EQ(tally->hits, 1);

  l->SetEnabled(false);
  e->Invoke();
  EXPECT_EQ(tally->hits, 1);
  l->SetEnabled(true);
  l->SetEnabled(true);  // already enabled: still one registration
  e->Invoke();
  EXPECT_EQ(tally->hits, 2);
  EXPECT_EQ(EventProvider::HandlerCount("Ping"), 1u);

  scene.Destroy(&l->gameObject());
  // The step completes the destruction before the handlers are counted.
  Step();
  EXPECT_EQ(EventProvider::HandlerCount("Ping"), 0u) << "a destroyed listener leaves the hub";
  e->Invoke();
}

TEST_F(EventTest, ListenerWithoutEventHearsNothingUntilEnabledWithOne) {
  Tally* tally = nullptr;
  EventListener* l = Listener(nullptr, &tally);
  Event* e = eng::AssetLibrary::Create<Event>("Ping");
  l->m_event = e;
  e->Invoke();
  EXPECT_EQ(tally->hits, 0);
  // Assigning m_event registers nothing by itself; switching off and on makes the listener read it
  // again.
  l->SetEnabled(false);
  l->SetEnabled(true);
  e->Invoke();
  EXPECT_EQ(tally->hits, 1);
}

}  // namespace
}  // namespace flowtest
