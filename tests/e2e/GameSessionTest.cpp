// The default restaurant loads in-process and plays.
#include "GameSession.h"

#include "restaurant/RestaurantManager.h"

TEST_F(GameSession, TheDefaultRestaurantLoadsAndRuns) {
  StartProcess();
  EXPECT_NE(scene().FindObjectOfType<RestaurantManager>(), nullptr);
  Step(600);
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
}
