// Observable values as data assets: authored value on load, change events, shared names.
#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/DataBank.h"
#include "core/EventProvider.h"
#include "platform/DataAsset.h"
#include "platform/ProcessReset.h"
#include "platform/Registry.h"

namespace {

// Exercises values held as data assets: an asset's name selects the value and its change event, so
// assets of one name act as one. The Listener records each value it is told of, and the tests
// compare that record with the writes. Types are registered once for the suite, while the stores
// are reset before each test.
class Listener {
 public:
  std::vector<float> seen;
  void OnChange(const float& v) { seen.push_back(v); }
};

class DataBanks : public ::testing::Test {
 protected:
  // LoadText finds classes by their "type" string, so registration has to come first, and it has
  // to outlast the reset before each test.
  static void SetUpTestSuite() {
    eng::RegisterEngineTypes(eng::Registry::Get());
    RegisterCoreTypes(eng::Registry::Get());
  }
  void SetUp() override {
    // Listeners are locals of the tests; the reset drops handlers that would still point at one
    // from an earlier test.
    eng::ProcessReset::Run();
  }
};

TEST_F(DataBanks, WritingTheHeldValueNotifiesNobody) {
  auto* money = eng::AssetLibrary::Create<FloatData>("Cash");
  Listener l;
  money->AddOnValueChange(TypedHandler<float>::Bind(&l, &Listener::OnChange));
  money->AddOnValueChange(TypedHandler<float>::Bind(&l, &Listener::OnChange));  // same handler: once
  money->SetValue(100);
  money->SetValue(100);
  money->SetValue(101);
  EXPECT_EQ(l.seen, (std::vector<float>{100, 101}));
  // A newly bound handler removes the earlier one, because object and method identify it.
  money->RemoveOnValueChange(TypedHandler<float>::Bind(&l, &Listener::OnChange));
  money->SetValue(5);
  EXPECT_EQ(l.seen.size(), 2u);
}

TEST_F(DataBanks, TwoAssetsWithOneNameShareValueAndEvent) {
  auto* a = eng::AssetLibrary::Create<FloatData>("Speed");
  auto* b = eng::AssetLibrary::Create<FloatData>("Speed");
  Listener l;
  a->AddOnValueChange(TypedHandler<float>::Bind(&l, &Listener::OnChange));
  b->SetValue(3.5f);
  EXPECT_EQ(a->Value(), 3.5f);
  EXPECT_EQ(l.seen, (std::vector<float>{3.5f}));
}

TEST_F(DataBanks, LoadingWritesTheAuthoredValueAndReadingAnUnwrittenNameFails) {
  Listener l;
  // The listener is registered by name alone, before an asset called "Tips" exists.
  DataProvider<float>::RegisterOnValueChange("Tips", TypedHandler<float>::Bind(&l, &Listener::OnChange));
  eng::AssetLibrary::LoadText(R"({"assets": [{"type": "MoneyData", "name": "Tips", "m_editorValue": 12.5},
                                            {"type": "IntData", "name": "Level", "m_editorValue": 3}]})",
                              "values.json");
  EXPECT_EQ(eng::AssetLibrary::Find<MoneyData>("Tips")->Value(), 12.5f);
  EXPECT_EQ(eng::AssetLibrary::Find<IntData>("Level")->ToString(), "3");
  EXPECT_EQ(l.seen, (std::vector<float>{12.5f})) << "listeners registered before the load hear the authored value";
  // Create, unlike loading, writes no value, so the read below has nothing to return.
  auto* never = eng::AssetLibrary::Create<IntData>("Never");
  EXPECT_THROW((void)never->Value(), std::out_of_range);
}

}  // namespace
