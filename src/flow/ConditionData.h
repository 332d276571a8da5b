// A transition condition that compares an observable value with a constant or another value.
#pragma once

#include <string>
#include <type_traits>

#include "core/DataProvider.h"
#include "flow/IStateMachineTransitionCompare.h"
#include "platform/Object.h"

// How the tested value must relate to the compared one.
enum class Comparison { Greater = 0, Less = 1, Equals = 2, NotEqual = 3 };

// TD is an observable value asset (a DataBankTyped<T>) holding a T.
template <class TD, class T>
class ConditionData : public IStateMachineTransitionCompare {
 public:
  // The observable value that is tested.
  eng::Ref<TD> m_Data;
  // Compare with m_ComparedLocal instead of m_ComparedData.
  bool m_compareLocal = false;
  T m_ComparedLocal{};
  eng::Ref<TD> m_ComparedData;
  Comparison m_comparison = Comparison::Greater;

  // Three-way comparison of m_Data's current value with the compared value: negative, zero
  // or positive. -1 when m_Data is unset or was never written, and when there is nothing to
  // compare with (no m_ComparedData, or one never written, while m_compareLocal is false).
  // Numbers compare by value (a NaN compares as equal), false comes before true, and texts
  // compare byte by byte (std::string::compare, unsigned bytes).
  int Compare() const {
    const TD* data = m_Data.Get();
    if (!data || !DataProvider<T>::HasValue(data->GetName())) return -1;
    const T* compared = &m_ComparedLocal;
    if (!m_compareLocal) {
      const TD* other = m_ComparedData.Get();
      if (!other || !DataProvider<T>::HasValue(other->GetName())) return -1;
      compared = &other->Value();
    }
    return ThreeWay(data->Value(), *compared);
  }

  // Compare read through m_comparison; an unknown comparison value never holds.
  bool Value() const override {
    switch (m_comparison) {
      case Comparison::Greater: return Compare() > 0;
      case Comparison::Less: return Compare() < 0;
      case Comparison::Equals: return Compare() == 0;
      case Comparison::NotEqual: return Compare() != 0;
    }
    return false;
  }

  // Nothing to prepare.
  void Initialize() override {}

 private:
  static int ThreeWay(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, std::string>) {
      const int c = a.compare(b);
      return (c > 0) - (c < 0);
    } else {
      return (a > b) - (a < b);
    }
  }
};
