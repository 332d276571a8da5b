// Tests of the physics components as scene files name them: fields, enumerations, operations.
#include "platform/physics/PhysicsTypes.h"

#include "PhysicsSceneFixture.h"
#include "platform/Registry.h"
#include "platform/SceneLoader.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PlaneCollider.h"

namespace eng::phystest {
namespace {

// Loads a scene from JSON text and checks that the authored values arrive in the components and
// take effect in the physics world. SetUp registers the engine and physics types after the base
// set-up, so the text can name them. The test reads fields back, casts rays at the loaded
// colliders without running a step, and finally calls an operation by name through the type
// registry.
class PhysicsTypesTest : public PhysicsSceneTest {
 protected:
  void SetUp() override {
    PhysicsSceneTest::SetUp();
    RegisterEngineTypes(Registry::Get());
    RegisterPhysicsTypes(Registry::Get());
  }
};

TEST_F(PhysicsTypesTest, SceneFileAuthorsBodiesAndColliders) {
  SceneLoader::LoadText(R"({ "name": "physics", "objects": [
      { "name": "Ground", "layer": 8, "components": [ { "type": "PlaneCollider", "center": [0, 0, 0] } ] },
      { "name": "Avatar", "tag": "Player", "position": [0, 0, 0],
        "components": [ { "type": "Rigidbody", "bodyType": "Dynamic", "mass": 2, "drag": 4, "angularDrag": 1,
                          "freezeRotation": true, "isKinematic": false },
                        { "type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0],
                          "direction": "Y" } ] },
      { "name": "Pad", "position": [3, 0, 0],
        "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 0.2, 2], "center": [0, 0.1, 0] } ] },
      { "name": "Bench", "position": [0, 0, 4],
        "components": [ { "type": "CapsuleCollider", "direction": "Z", "radius": 0.3, "height": 3, "enabled": false } ] },
      { "name": "Lamp", "position": [0, 0, -4], "components": [ { "type": "SphereCollider", "radius": 0.25 } ] }
  ] })",
                        "physics.json", scene);
  auto* rb = scene.Find("Avatar")->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass, 2.0f);
  EXPECT_FLOAT_EQ(rb->drag, 4.0f);
  EXPECT_TRUE(rb->freezeRotation);
  auto* pad = scene.Find("Pad")->GetComponent<BoxCollider>();
  EXPECT_TRUE(pad->isTrigger);
  EXPECT_EQ(pad->size, glm::vec3(2.0f, 0.2f, 2.0f));
  auto* bench = scene.Find("Bench")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(bench->direction, CapsuleDirection::Z);
  EXPECT_FALSE(bench->enabled());

  PhysicsHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, -2}, {0, -1, 0}, hit, 10.0f, Physics::LayerBit(8)));
  EXPECT_EQ(hit.transform, &scene.Find("Ground")->transform());
  // At height 1 the ray meets the straight part of the avatar's capsule, which is 1.8 high with
  // radius 0.4, so it travels from x = -3 to -0.4. The pad lies farther along and is 0.2 high,
  // below the ray.
  ASSERT_TRUE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.distance, 3.0f - 0.4f, 1e-4);

  // The operation authored events call to switch any collider.
  const TypeInfo* type = Registry::Get().Of(*pad);
  const TypeInfo* owner = nullptr;
  // The operation may be declared by a base type, which FindOp returns in owner; the pad's pointer
  // is therefore upcast to that type before invoke receives it.
  const OpInfo* op = type->FindOp("SetEnabled", &owner);
  ASSERT_NE(op, nullptr);
  ArgValue off;
  off.kind = ArgValue::Kind::Bool;
  off.b = false;
  op->invoke(type->Upcast(pad, *owner), off, nullptr, typeid(void));
  EXPECT_FALSE(pad->enabled());
}

}  // namespace
}  // namespace eng::phystest
