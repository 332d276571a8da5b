// Registers the development and sample components.
#include "dev/DevTypes.h"

#include "dev/AutoPlayer.h"
#include "dev/FixedFollowCamera.h"
#include "dev/FlowDemo.h"
#include "dev/MoneyGainNotifier.h"
#include "dev/SampleButton.h"
#include "dev/SampleMarker.h"
#include "dev/SampleMove.h"
#include "dev/SampleMover.h"
#include "dev/SampleNavWalker.h"
#include "dev/SampleSitter.h"
#include "dev/SampleStats.h"
#include "dev/SampleTriggerPad.h"
#include "platform/Registry.h"

// Makes the development and sample types known to the registry, each under a string equal to its
// class name. Components go in through Component, while SampleMove, a plain struct that
// SampleMover holds in its script list, goes in as a Record. The stats call at the end takes no
// registry.
void RegisterDevTypes(eng::Registry& r) {
  r.Component<FlowDemo>("FlowDemo");
  r.Component<SampleButton>("SampleButton");
  r.Component<SampleMarker>("SampleMarker");
  r.Record<SampleMove>("SampleMove");
  r.Component<SampleMover>("SampleMover");
  r.Component<SampleTriggerPad>("SampleTriggerPad");
  r.Component<SampleNavWalker>("SampleNavWalker");
  r.Component<SampleSitter>("SampleSitter");
  r.Component<FixedFollowCamera>("FixedFollowCamera");
  r.Component<AutoPlayer>("AutoPlayer");
  r.Component<MoneyGainNotifier>("MoneyGainNotifier");
  AddSampleStats();
}
