/*
 * Holds one shared table of 32 names indexed by layer number, which lookups read and Define
 * overwrites.
 */
#include "platform/physics/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, 32>& names() {
  static std::array<std::string, 32> table = [] {
    std::array<std::string, 32> t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    t[8] = "Enemy";
    return t;
  }();
  return table;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  const auto& t = names();
  for (int i = 0; i < 32; ++i) {
    // Skipping unnamed slots keeps an empty name from matching one; of duplicates, the lowest
    // layer wins.
    if (!t[static_cast<size_t>(i)].empty() && t[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  // The view points into the table, so redefining this layer invalidates it.
  return names()[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> layerNames) {
  uint32_t mask = 0;
  // An unknown name's -1 becomes 0 in Bit; "Default" and "Enemy" give 1 | 256 = 257.
  for (std::string_view n : layerNames) mask |= Bit(NameToLayer(n));
  return mask;
}

void Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return;
  names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
