// Whether a component's work on its object serves nothing but the picture.
#pragma once

namespace iron {

class Component;

/// True when nothing draws (a headless run) and what `mover` turns or moves, its object and
/// everything below it (switched on or not), carries nothing but mesh and particle renderers
/// besides `mover` itself: no collider a ray or a body could meet, no object without a
/// renderer that code might read a position from (a muzzle point). Such a mover may stop its
/// frame ticks: nothing in play would see the difference. Worked out by walking the tree, so
/// ask once (on the first frame), not every frame.
bool onlyMovesThePicture(const Component& mover);

}  // namespace iron
