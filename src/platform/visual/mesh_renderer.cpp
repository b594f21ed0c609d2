// MeshRenderer: which colour it shows, and materials of its own.
#include "platform/visual/mesh_renderer.h"

#include <memory>

namespace iron {

Color MeshRenderer::surfaceColor() const {
    return material ? material->color : color;
}

void MeshRenderer::setMaterialCopy(const Media<Material>& shared) {
    if (!shared) {
        material = Media<Material>();
        return;
    }
    material = Media<Material>(shared.file(), std::make_shared<const Material>(*shared.get()));
}

}  // namespace iron
