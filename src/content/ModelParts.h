/*
 * Gives an object a mesh and a material: AddModel does so for an object that exists, and AddPart
 * first creates a child, places it relative to its parent and then calls AddModel. Parts given the
 * same material pointer share that material, so a change to it shows on each of them.
 */
#pragma once
// Small helpers for building low-poly models from shared meshes and materials.
#include <memory>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"

namespace content {

inline engine::MeshRenderer& AddModel(engine::SceneObject& object, std::shared_ptr<const engine::Mesh> mesh,
                                      std::shared_ptr<engine::Material> material) {
  return object.AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
    // The pointers are taken by value and moved on into the renderer. A caller that wants to reuse
    // a mesh or material passes a copy and keeps its own.
    r.Mesh = std::move(mesh);
    r.Material = std::move(material);
  });
}

// A child object showing `mesh` at a local placement.
inline engine::SceneObject& AddPart(engine::SceneObject& parent, const std::string& name,
                                    std::shared_ptr<const engine::Mesh> mesh,
                                    std::shared_ptr<engine::Material> material, engine::Vector3 position,
                                    engine::Vector3 scale,
                                    engine::Quaternion rotation = engine::Quaternion::Identity()) {
  engine::SceneObject& part = parent.scene().CreateObject(name, &parent.transform());
  // The placement is local, so the part follows its parent when that moves or turns, and the
  // parent's scale multiplies the part's.
  part.transform().SetLocalPosition(position);
  part.transform().SetLocalRotation(rotation);
  part.transform().SetLocalScale(scale);
  AddModel(part, std::move(mesh), std::move(material));
  return part;
}

}  // namespace content
