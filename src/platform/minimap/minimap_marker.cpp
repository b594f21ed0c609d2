// MinimapMarker: joining and leaving the minimap with its object.
#include "platform/minimap/minimap_marker.h"

#include "platform/minimap/minimap.h"

namespace iron {

void MinimapMarker::onActivate() {
    minimap().addMarker(*this);
}
void MinimapMarker::onDeactivate() {
    minimap().removeMarker(*this);
}

}  // namespace iron
