// The built-in player's hand: nothing moves towards a new target before the profile's reaction
// time, the first sweep runs past the target and the hand then settles on it.
#include "app/AimHand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using app::AimHand;
using app::PlayerProfile;
using engine::Vector2;

constexpr float kFrame = 1.0f / 60.0f;

// The crosshair follows the finger one to one, as the gun's drag does.
struct Hand {
  AimHand hand;
  Vector2 crosshair{100.0f, 100.0f};
  // Frames until the first move towards the target, at most `limit`.
  int FramesToFirstMove(uint64_t target, Vector2 at, int limit = 120) {
    for (int frame = 0; frame < limit; ++frame) {
      const Vector2 move = hand.Move(kFrame, target, at, crosshair);
      crosshair += move;
      if (move.x != 0.0f || move.y != 0.0f) return frame;
    }
    return limit;
  }
};

TEST(AimHandTest, EachProfileWaitsItsReactionTimeBeforeMovingOnANewTarget) {
  for (const PlayerProfile& profile : PlayerProfile::All()) {
    Hand h{AimHand(profile, 7)};
    const int frames = h.FramesToFirstMove(1, {400.0f, 300.0f});
    // The first move comes in the frame whose time reaches the reaction time.
    EXPECT_NEAR(static_cast<float>(frames + 1) * kFrame, profile.ReactionTime, kFrame) << profile.Name;
    // Switching to another target starts the wait anew, however long the hand was on the first.
    const int again = h.FramesToFirstMove(2, {150.0f, 500.0f});
    EXPECT_NEAR(static_cast<float>(again + 1) * kFrame, profile.ReactionTime, kFrame) << profile.Name;
  }
  EXPECT_LT(PlayerProfile::Find("expert")->ReactionTime, PlayerProfile::Find("competent")->ReactionTime);
  EXPECT_LT(PlayerProfile::Find("competent")->ReactionTime, PlayerProfile::Find("novice")->ReactionTime);
  EXPECT_EQ(PlayerProfile::Find("pro"), nullptr);
}

TEST(AimHandTest, TheFirstSweepOvershootsAndThenSettlesOnTheTarget) {
  PlayerProfile profile = PlayerProfile::Competent();
  profile.Spread = 0.0f;  // the overshoot alone
  Hand h{AimHand(profile, 1)};
  const Vector2 target{400.0f, 100.0f};
  float farthest = 0.0f;
  for (int frame = 0; frame < 120; ++frame) {
    h.crosshair += h.hand.Move(kFrame, 1, target, h.crosshair);
    farthest = std::fmax(farthest, h.crosshair.x);
  }
  EXPECT_GT(farthest, target.x + 10.0f) << "ran past the target";
  EXPECT_NEAR(h.crosshair.x, target.x, 2.0f) << "and came back to it";
  EXPECT_NEAR(h.crosshair.y, target.y, 2.0f);
  // Nothing to aim at: the hand stays still.
  const Vector2 still = h.hand.Move(kFrame, 0, {0.0f, 0.0f}, h.crosshair);
  EXPECT_EQ(still.x, 0.0f);
  EXPECT_EQ(still.y, 0.0f);
}

}  // namespace
