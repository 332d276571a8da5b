// The base of the named event assets that scene actions can raise.
#pragma once

#include <string>

#include "platform/DataAsset.h"

class BaseEvent : public eng::DataAsset {
 public:
  // An authoring note; nothing reads it in play.
  std::string Description;

  virtual void Invoke() = 0;
};
