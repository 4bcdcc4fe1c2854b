/*
 * Recolours a row of images to show a count, skipping empty references.
 */
#include "hud/BulletDisplay.h"

#include <string>

#include "platform/runtime/Fields.h"
#include "platform/runtime/SceneObject.h"

namespace game {

void BulletDisplay::SetBulletsNum(int num) {
  for (size_t i = 0; i < BulletImgs.size(); ++i) {
    engine::Image* image = BulletImgs[i].Get();
    if (!image) continue;
    // With num 3, indices 0 to 2 are active; zero or less activates none.
    image->Color = static_cast<int>(i) < num ? ActiveColor : InactiveColor;
  }
}

void BulletDisplay::Fields(engine::FieldVisitor& v) { v.References("BulletImgs", BulletImgs, engine::kRequired); }

}  // namespace game
