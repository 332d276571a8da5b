// Core-service benchmarks: cash texts and typed event delivery, with heap allocations per call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "core/DataProvider.h"
#include "core/EventProvider.h"
#include "core/UnitConversion.h"
#include "platform/ProcessReset.h"

#include "CountingAllocator.h"

namespace {

// Amounts across the whole ladder, from no suffix to "HH", negatives included.
const float kAmounts[] = {0.0f,   7.0f,    999.96f, 1234.0f, 15000.0f, 999999.0f, 2.5e6f, 3.3e9f,
                          1.2e13f, 4.5e16f, 7.7e20f, 1e36f,   3.4e38f,  -1500.0f,  0.04f,  61.25f};
constexpr std::size_t kAmountCount = sizeof(kAmounts) / sizeof(kAmounts[0]);

void BM_UnitConversion_CashUnit(benchmark::State& state) {
  for (float amount : kAmounts) UnitConversion::CashUnit(amount, true);  // buffer at full size
  std::size_t i = 0;
  const AllocationCounter counter;
  for (auto _ : state) {
    std::string text = UnitConversion::CashUnit(kAmounts[i], true);
    benchmark::DoNotOptimize(text.data());
    i = (i + 1) % kAmountCount;
  }
  counter.Report(state);
}
BENCHMARK(BM_UnitConversion_CashUnit);

struct MoneyListener {
  float total = 0.0f;
  void OnMoneyChange(float value) { total += value; }
};

void BM_EventProvider_TypedInvoke8(benchmark::State& state) {
  eng::ProcessReset::Run();
  MoneyListener listeners[8];
  const std::string name = GetEventFromDataName("valuemoney");
  for (MoneyListener& l : listeners)
    EventProvider::RegisterEvent(name, TypedHandler<float>::Bind(&l, &MoneyListener::OnMoneyChange));
  EventProvider::Invoke<float>(name, 0.0f);  // the copy buffer reaches its size
  float value = 0.0f;
  const AllocationCounter counter;
  for (auto _ : state) {
    EventProvider::Invoke<float>(name, value);
    value = value == 0.0f ? 1.0f : 0.0f;
  }
  counter.Report(state);
  benchmark::DoNotOptimize(listeners[7].total);
  eng::ProcessReset::Run();
}
BENCHMARK(BM_EventProvider_TypedInvoke8);

// A money write: compare, store, then the typed event with 8 listeners.
void BM_DataProvider_SetValue8(benchmark::State& state) {
  eng::ProcessReset::Run();
  MoneyListener listeners[8];
  for (MoneyListener& l : listeners)
    DataProvider<float>::RegisterOnValueChange(
        "valuemoney", TypedHandler<float>::Bind(&l, &MoneyListener::OnMoneyChange));
  const std::string name = "valuemoney";
  DataProvider<float>::SetValue(name, -1.0f);
  float value = 0.0f;
  const AllocationCounter counter;
  for (auto _ : state) {
    DataProvider<float>::SetValue(name, value);
    value = value == 0.0f ? 1.0f : 0.0f;  // every write is a change
  }
  counter.Report(state);
  benchmark::DoNotOptimize(listeners[7].total);
  eng::ProcessReset::Run();
}
BENCHMARK(BM_DataProvider_SetValue8);

}  // namespace

BENCHMARK_MAIN();
