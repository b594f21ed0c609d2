// Cheap contacts between round or boxy shapes and the height-grid ground.
#pragma once

#include <LinearMath/btVector3.h>

class btCollisionDispatcher;
class btHeightfieldTerrainShape;

namespace iron::physics_detail {

/// Makes the dispatcher use the ground contact for spheres, capsules and boxes touching a
/// height grid, in either order. Other shapes keep Bullet's own triangle-by-triangle test.
void useGroundContact(btCollisionDispatcher& dispatcher);

/// The ground surface under a point given in the grid shape's own frame, on the same triangles
/// Bullet collides with. Outside the grid the answer is for the nearest point of its edge.
struct GroundPoint {
    btVector3 surface{0, 0, 0};  // the ground right under (or nearest to) the asked point
    btVector3 normal{0, 1, 0};   // of the triangle there, pointing up
    bool inside = false;
};
GroundPoint groundUnder(const btHeightfieldTerrainShape& grid, btScalar x, btScalar z);

/// Vertex (x, z) of an upright grid in its own frame, as the ground contact reads it: straight
/// from the grid's heights, and to the bit where Bullet's own `getVertex` puts it.
btVector3 gridVertex(const btHeightfieldTerrainShape& grid, int x, int z);

}  // namespace iron::physics_detail
