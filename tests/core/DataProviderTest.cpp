// The value store: the write rule, shared names, listeners and the missing-key failure.
#include "core/DataProvider.h"
#include "platform/ProcessReset.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Tests the store behind the data assets, where a value is found by its type and name and a write
// notifies listeners only when it differs from the held value. Listener keeps what it hears and
// makes its own handler. Values and handlers outlive a test's locals, so ResetStores has to run
// between tests, and between cases that reuse a name.
template <class T>
struct Listener {
  std::vector<T> seen;
  void OnChange(const T& value) { seen.push_back(value); }
  // Each call builds a new handler, yet all from one listener count as the same, so it can be used
  // to register and to unregister.
  TypedHandler<T> Handler() { return TypedHandler<T>::Bind(this, &Listener::OnChange); }
};

void ResetStores() {
  eng::ProcessReset::Run();
}

class DataProviderTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetStores(); }
};

TEST_F(DataProviderTest, OnlyADifferentValueNotifies) {
  struct Case {
    std::vector<float> writes;
    std::vector<float> heard;
  };
  // The last case shows that a write is compared with the held value only: going back to 100 after
  // 101 notifies again.
  const Case cases[] = {
      {{100.0f}, {100.0f}},  // the first write always notifies
      {{100.0f, 100.0f}, {100.0f}},
      {{100.0f, 101.0f}, {100.0f, 101.0f}},
      {{100.0f, 101.0f, 100.0f}, {100.0f, 101.0f, 100.0f}},
  };
  for (const Case& c : cases) {
    Listener<float> listener;
    DataProvider<float>::RegisterOnValueChange("money", listener.Handler());
    for (float v : c.writes) DataProvider<float>::SetValue("money", v);
    EXPECT_EQ(listener.seen, c.heard);
    EXPECT_EQ(DataProvider<float>::GetValue("money"), c.writes.back());
    // The first case leaves 100 behind. Without the reset the next case's first 100 would equal it
    // and go unheard, and the old handler would point at a listener that is gone.
    ResetStores();
  }
}

// The value is there before the listener is, and registering does not replay it; the first thing
// heard is the change to 101.
TEST_F(DataProviderTest, SameValueAgainCallsNoListener) {
  DataProvider<float>::SetValue("money", 100.0f);
  Listener<float> listener;
  DataProvider<float>::RegisterOnValueChange("money", listener.Handler());
  DataProvider<float>::SetValue("money", 100.0f);
  EXPECT_TRUE(listener.seen.empty());
  DataProvider<float>::SetValue("money", 101.0f);
  EXPECT_EQ(listener.seen, std::vector<float>{101.0f});
}

TEST_F(DataProviderTest, OneNameIsOneValueAndOneEvent) {
  // Two assets of one name: a listener added through one hears writes through the other.
  Listener<float> first, second;
  DataProvider<float>::RegisterOnValueChange("speed", first.Handler());
  DataProvider<float>::RegisterOnValueChange("speed", first.Handler());  // again: no effect
  // This goes straight to the event hub under the name "OnspeedChange", showing that the store
  // announces its changes through that event.
  EventProvider::RegisterEvent(GetEventFromDataName("speed"), second.Handler());
  DataProvider<float>::SetValue("speed", 2.0f);
  EXPECT_EQ(first.seen, std::vector<float>{2.0f});
  EXPECT_EQ(second.seen, std::vector<float>{2.0f});

  DataProvider<float>::UnregisterOnValueChange("speed", first.Handler());
  DataProvider<float>::SetValue("speed", 3.0f);
  EXPECT_EQ(first.seen, std::vector<float>{2.0f});
  EXPECT_EQ(second.seen, (std::vector<float>{2.0f, 3.0f}));
}

TEST_F(DataProviderTest, TypesAndNamesAreSeparate) {
  Listener<std::string> text;
  Listener<float> other;
  DataProvider<std::string>::RegisterOnValueChange("label", text.Handler());
  DataProvider<float>::RegisterOnValueChange("label", other.Handler());
  DataProvider<std::string>::SetValue("label", "hello");
  DataProvider<float>::SetValue("other", 1.0f);
  EXPECT_EQ(text.seen, std::vector<std::string>{"hello"});
  EXPECT_TRUE(other.seen.empty());
  // "label" was written as a string only. The float listener on that name neither heard it nor
  // gave the name a float value.
  EXPECT_FALSE(DataProvider<float>::HasValue("label"));
  EXPECT_TRUE(DataProvider<std::string>::HasValue("label"));
}

TEST_F(DataProviderTest, ReadingANameNeverWrittenThrowsNamingIt) {
  EXPECT_FALSE(DataProvider<float>::HasValue("ghost"));
  // Caught by hand instead of with EXPECT_THROW, because the message must contain the missing
  // name.
  try {
    DataProvider<float>::GetValue("ghost");
    FAIL() << "expected std::out_of_range";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("ghost"), std::string::npos);
  }
}

}  // namespace
