// MeshRenderer: which colour it shows, and materials of its own.
#include "platform/visual/mesh_renderer.h"

#include <memory>

#include "platform/core/block_pool.h"

namespace iron {

Color MeshRenderer::surfaceColor() const {
    return material ? material->color : color;
}

void MeshRenderer::setMaterialCopy(const Media<Material>& shared) {
    if (!shared) {
        material = Media<Material>();
        return;
    }
    // The copy and its count live in the block pool and the file name is shared, so a
    // renderer first shown mid-battle (the cut-scene robot's) takes nothing from the heap.
    material = Media<Material>(
        shared, std::allocate_shared<Material>(BlockAllocator<Material>(), *shared.get()));
}

}  // namespace iron
