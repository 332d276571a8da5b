// The frame-loop system that copies the live virtual camera into the main camera.
#pragma once

#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"

namespace eng {

class Camera;
class VirtualCamera;

// After every late-frame hook (follow cameras have moved their virtual cameras by then), the
// brain picks, among the enabled virtual cameras of the active scene that are not children
// of an enabled CameraMixer, the one of highest priority (the most recently enabled on a
// tie) and writes its state (a mixer's blend of its children included) into the main
// camera: world position and rotation, fieldOfView and orthographicSize. With no virtual
// camera or no main camera it does nothing.
//
// The brain is process-wide: the first virtual camera that is enabled adds it to the frame
// loop (Engine::AddSystem), so no set-up code is needed.
class CameraBrain : public EngineSystem {
 public:
  static CameraBrain& Instance();
  // Forgets every virtual camera and the main camera.
  static void ResetForTests();

  void Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);

  // The virtual camera that drove the main camera in the last late frame (null: none).
  VirtualCamera* ActiveCamera() const { return active_.Get(); }
  // Picks the live camera and writes the main camera now.
  void UpdateMainCamera();

  SystemOrder order() const override { return SystemOrder::Cameras; }
  void OnLateFrame() override { UpdateMainCamera(); }

 private:
  std::vector<Ref<VirtualCamera>> cameras_;  // enabled ones, in order of enabling
  Ref<VirtualCamera> active_;
  Ref<Camera> main_;
};

}  // namespace eng
