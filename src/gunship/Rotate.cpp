#include "gunship/Rotate.h"

namespace game {

void Rotate::Tick() { transform().Rotate(_rotateVector); }

}  // namespace game
