// Observable values: data assets whose current value lives in the value store under the
// asset's name, with a change event "On" + name + "Change".
#pragma once

#include <sstream>
#include <string>

#include "core/DataProvider.h"
#include "core/EventHandler.h"
#include "platform/DataAsset.h"

// Base of every observable value. Both fields are authoring options without effect in play.
class DataBank : public eng::DataAsset {
 public:
  bool SaveRuntimeEditorChanges = false;
  bool AllowChangesInDrawer = false;
};

template <class T>
class DataBankTyped : public DataBank {
 public:
  // The authored initial value, written into the store when the asset is enabled.
  T m_editorValue{};

  // The stored value; throws std::out_of_range when the name was never written.
  const T& Value() const { return DataProvider<T>::GetValue(GetName()); }
  // Stores and notifies unless the stored value already equals v.
  void SetValue(const T& v) { DataProvider<T>::SetValue(GetName(), v); }
  void AddOnValueChange(const TypedHandler<T>& listener) { DataProvider<T>::RegisterOnValueChange(GetName(), listener); }
  void RemoveOnValueChange(const TypedHandler<T>& listener) {
    DataProvider<T>::UnregisterOnValueChange(GetName(), listener);
  }
  void OnEnable() override { SetValue(m_editorValue); }

  // The text of the current value.
  std::string ToString() const {
    if constexpr (std::is_same_v<T, std::string>) {
      return Value();
    } else {
      std::ostringstream ss;
      ss.imbue(std::locale::classic());
      ss << Value();
      return ss.str();
    }
  }
};

class IntData : public DataBankTyped<int> {};
class FloatData : public DataBankTyped<float> {};
class StringData : public DataBankTyped<std::string> {};
// The money balance.
class MoneyData : public DataBankTyped<float> {};
