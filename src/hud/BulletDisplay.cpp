#include "hud/BulletDisplay.h"

#include <string>

#include "platform/runtime/SceneObject.h"
#include "platform/services/Log.h"

namespace game {

void BulletDisplay::SetBulletsNum(int num) {
  for (size_t i = 0; i < BulletImgs.size(); ++i) {
    engine::Image* image = BulletImgs[i].Get();
    if (!image) {
      if (!_reportedMissing) {
        _reportedMissing = true;
        engine::Log::Error("BulletDisplay on '" + sceneObject().Name + "': bullet image " + std::to_string(i) +
                           " is missing; colouring the others");
      }
      continue;
    }
    image->Color = static_cast<int>(i) < num ? ActiveColor : InactiveColor;
  }
}

}  // namespace game
