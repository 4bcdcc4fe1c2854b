/*
 * Fills a material from its arguments, moving the texture pointer and name in.
 */
#include "platform/render/Material.h"

namespace engine {

Material::Material(engine::Color color, std::shared_ptr<const Texture> mainTexture, std::string name)
    : Name(std::move(name)), Color(color), MainTexture(std::move(mainTexture)) {}

}  // namespace engine
