#pragma once
// Layers by name. A layer is 0..31; a layer mask is a bit set of layers. The built-in names match
// the scene contract: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5,
// "Enemy" 8.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Enemy = 8;
  static constexpr uint32_t Everything = 0xFFFFFFFFu;
  // Every layer but "Ignore Raycast": what ray casts look at unless told otherwise.
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycast);

  static int NameToLayer(std::string_view name);   // -1 when no layer has that name
  static std::string_view LayerToName(int layer);  // empty for an unnamed layer
  // The mask of the named layers; unknown names are skipped.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
  static void Define(int layer, std::string name);
};

}  // namespace engine
