// The height grid's vertices read straight from its heights, placed by Bullet's own arithmetic.
#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <typeinfo>

namespace iron::physics_detail {

/// The grid's size, heights and the way it cuts its cells are kept from outside use by Bullet;
/// a pointer to a member, taken in a class derived from the shape, reads them on any grid.
struct GridFields : btHeightfieldTerrainShape {
    static constexpr int btHeightfieldTerrainShape::*width = &GridFields::m_heightStickWidth;
    static constexpr int btHeightfieldTerrainShape::*length = &GridFields::m_heightStickLength;
    static constexpr btScalar btHeightfieldTerrainShape::*spanX = &GridFields::m_width;
    static constexpr btScalar btHeightfieldTerrainShape::*spanZ = &GridFields::m_length;
    static constexpr btVector3 btHeightfieldTerrainShape::*centre = &GridFields::m_localOrigin;
    static constexpr PHY_ScalarType btHeightfieldTerrainShape::*type =
        &GridFields::m_heightDataType;
    static constexpr const float* btHeightfieldTerrainShape::*floats =
        &GridFields::m_heightfieldDataFloat;
    static constexpr bool btHeightfieldTerrainShape::*flip = &GridFields::m_flipQuadEdges;
    static constexpr bool btHeightfieldTerrainShape::*diamond =
        &GridFields::m_useDiamondSubdivision;
    static constexpr bool btHeightfieldTerrainShape::*zigzag = &GridFields::m_useZigzagSubdivision;
};

/// A grid's vertices in the shape's own frame, to the bit where Bullet's `getVertex` puts
/// them: read straight from the heights when they are plain floats of a plain upright grid (no
/// virtual call per vertex), otherwise through Bullet.
struct GridHeights {
    const btHeightfieldTerrainShape* shape = nullptr;
    const float* heights = nullptr;  // null when read through Bullet
    int stride = 0;                  // heights per row
    btScalar left = 0, near = 0;     // vertex (0, 0) before scaling, along x and z
    btScalar lift = 0;               // taken off every height before scaling
    btVector3 scale{1, 1, 1};
    int lastX = 0, lastZ = 0;  // the highest vertex index along x and z

    GridHeights() = default;
    explicit GridHeights(const btHeightfieldTerrainShape& s)
        : shape(&s),
          stride(s.*GridFields::width),
          left(-(s.*GridFields::spanX) / btScalar(2.0)),
          near(-(s.*GridFields::spanZ) / btScalar(2.0)),
          lift((s.*GridFields::centre).y()),
          scale(s.getLocalScaling()),
          lastX(s.*GridFields::width - 1),
          lastZ(s.*GridFields::length - 1) {
        // A grid of another class may place its heights its own way.
        if (typeid(s) == typeid(btHeightfieldTerrainShape) && s.*GridFields::type == PHY_FLOAT &&
            s.getUpAxis() == 1)
            heights = s.*GridFields::floats;
    }

    btVector3 vertex(int i, int j) const {
        if (!heights) {
            btVector3 v;
            shape->getVertex(i, j, v);
            return v;
        }
        return btVector3(left + btScalar(i), heights[j * stride + i] - lift, near + btScalar(j)) *
               scale;
    }

    /// The height of vertex (i, j), the same as `vertex(i, j).y()`.
    btScalar height(int i, int j) const {
        if (!heights) return vertex(i, j).y();
        return (heights[j * stride + i] - lift) * scale.y();
    }
};

}  // namespace iron::physics_detail
