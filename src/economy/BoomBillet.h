// A table's bank-note burst: scatters its notes around it, each carrying an equal share.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"

// The notes are this object's direct children (each with a Billet), gathered and stored on
// creation and re-used by every burst; none is created or destroyed at run time.
class BoomBillet : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<BoomBillet>& t);

  std::vector<eng::Ref<eng::GameObject>> billetChild;  // the notes, in hierarchy order
  float valuePerUnit = 0.f;                            // each note's share of the latest burst

  // Bursts every note out of this object, the payout `value` split equally over them. Each
  // note is armed when its 0.1 s scale-in completes, with the share of that moment. With no
  // notes nothing is shown or paid.
  void Toggle(float value);

  void OnCreate() override;
};
