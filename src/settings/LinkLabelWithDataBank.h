// A text label kept in step with observable values.
#pragma once

#include <string>

#include "core/DataBank.h"
#include "platform/RegistryFwd.h"
#include "platform/TextLabel.h"

// Subscribes on creation to each bound value's change event; each change writes the bare
// value into the label (type, before and after are carried but not applied). Until a value
// changes the label keeps its authored text.
class LinkLabelWithDataBank : public eng::Component {
 public:
  enum class Type { Float = 0, Int = 1, String = 2 };

  static void Describe(eng::TypeBuilder<LinkLabelWithDataBank>& t);

  Type type = Type::Float;
  std::string before;
  eng::Ref<FloatData> floatData;
  eng::Ref<IntData> intData;
  eng::Ref<StringData> stringData;
  std::string after;
  eng::Ref<eng::TextLabel> textMesh;  // the label on this object, found on creation

  // label <- value in plain decimal.
  void SetText(int value);
  // label <- value in the default float text.
  void SetText(float value);
  // label <- value.
  void SetText(const std::string& value);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  TypedHandler<int> IntHandler();
  TypedHandler<float> FloatHandler();
  TypedHandler<std::string> StringHandler();

  // Names of the values subscribed to, so the handlers leave the process-wide store even when
  // the assets are gone; empty when not subscribed.
  std::string intName_;
  std::string floatName_;
  std::string stringName_;
};
