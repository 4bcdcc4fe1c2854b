#pragma once
// A row of images showing a count: the first `num` in ActiveColor, the rest in InactiveColor.
#include <vector>

#include "platform/math/Color.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Image.h"

namespace game {

class BulletDisplay : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Image>> BulletImgs;
  engine::Color ActiveColor = engine::Color::White;
  engine::Color InactiveColor = engine::Color::Clear;

  void SetBulletsNum(int num);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
