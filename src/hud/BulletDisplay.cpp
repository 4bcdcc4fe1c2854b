#include "hud/BulletDisplay.h"

#include <string>

#include "platform/runtime/SceneCheck.h"
#include "platform/runtime/SceneObject.h"

namespace game {

void BulletDisplay::SetBulletsNum(int num) {
  for (size_t i = 0; i < BulletImgs.size(); ++i) {
    engine::Image* image = BulletImgs[i].Get();
    if (!image) continue;
    image->Color = static_cast<int>(i) < num ? ActiveColor : InactiveColor;
  }
}

void BulletDisplay::CheckReferences(engine::SceneCheck& check) const { check.RequireEach(BulletImgs, "BulletImgs"); }

}  // namespace game
