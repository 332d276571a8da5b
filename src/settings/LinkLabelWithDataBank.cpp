// A text label bound to observable values.
#include "settings/LinkLabelWithDataBank.h"

#include "core/FloatText.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace eng {
// Pushes changes of up to three observable values into the text label on the same object. OnCreate
// finds the label and subscribes one handler per bound asset; from then on each change calls the
// SetText overload of its type. The bound assets share one label, so the latest change wins
// whichever value it came from. OnDestroy undoes the subscriptions by the names that OnCreate
// noted.
template <>
const std::vector<std::pair<std::string, LinkLabelWithDataBank::Type>>& EnumInfo<LinkLabelWithDataBank::Type>::Values() {
  static const std::vector<std::pair<std::string, LinkLabelWithDataBank::Type>> v{
      {"Float", LinkLabelWithDataBank::Type::Float},
      {"Int", LinkLabelWithDataBank::Type::Int},
      {"String", LinkLabelWithDataBank::Type::String}};
  return v;
}
}  // namespace eng

void LinkLabelWithDataBank::Describe(eng::TypeBuilder<LinkLabelWithDataBank>& t) {
  t.Field("type", &LinkLabelWithDataBank::type)
      .Field("before", &LinkLabelWithDataBank::before)
      .Field("floatData", &LinkLabelWithDataBank::floatData)
      .Field("intData", &LinkLabelWithDataBank::intData)
      .Field("stringData", &LinkLabelWithDataBank::stringData)
      .Field("after", &LinkLabelWithDataBank::after);
}

TypedHandler<int> LinkLabelWithDataBank::IntHandler() {
  // The cast picks one of the three SetText overloads. OnCreate and OnDestroy each build a fresh
  // handler here, so it must bind the same object and method both times for the removal to match.
  return TypedHandler<int>::Bind(this, static_cast<void (LinkLabelWithDataBank::*)(int)>(&LinkLabelWithDataBank::SetText));
}
TypedHandler<float> LinkLabelWithDataBank::FloatHandler() {
  return TypedHandler<float>::Bind(this,
                                   static_cast<void (LinkLabelWithDataBank::*)(float)>(&LinkLabelWithDataBank::SetText));
}
TypedHandler<std::string> LinkLabelWithDataBank::StringHandler() {
  return TypedHandler<std::string>::Bind(
      this, static_cast<void (LinkLabelWithDataBank::*)(const std::string&)>(&LinkLabelWithDataBank::SetText));
}

void LinkLabelWithDataBank::OnCreate() {
  // Found before the first subscription, so a change that arrives from then on has a label to
  // write to.
  textMesh = gameObject().GetComponent<eng::TextLabel>();
  if (IntData* d = intData.Get()) {
    intName_ = d->GetName();
    d->AddOnValueChange(IntHandler());
  }
  if (FloatData* d = floatData.Get()) {
    floatName_ = d->GetName();
    d->AddOnValueChange(FloatHandler());
  }
  if (StringData* d = stringData.Get()) {
    stringName_ = d->GetName();
    d->AddOnValueChange(StringHandler());
  }
}

void LinkLabelWithDataBank::OnDestroy() {
  // The value store outlives the scene: a handler left behind would call a freed component.
  if (!intName_.empty()) DataProvider<int>::UnregisterOnValueChange(intName_, IntHandler());
  if (!floatName_.empty()) DataProvider<float>::UnregisterOnValueChange(floatName_, FloatHandler());
  if (!stringName_.empty()) DataProvider<std::string>::UnregisterOnValueChange(stringName_, StringHandler());
  // Empty names make a second call skip every removal.
  intName_.clear();
  floatName_.clear();
  stringName_.clear();
}

void LinkLabelWithDataBank::SetText(int value) {
  // An object without a text label simply drops the change.
  if (eng::TextLabel* label = textMesh.Get()) label->SetText(std::to_string(value));
}

void LinkLabelWithDataBank::SetText(float value) {
  if (eng::TextLabel* label = textMesh.Get()) label->SetText(FloatToText(value));
}

void LinkLabelWithDataBank::SetText(const std::string& value) {
  if (eng::TextLabel* label = textMesh.Get()) label->SetText(value);
}
