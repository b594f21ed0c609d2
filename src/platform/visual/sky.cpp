// Sky: the scene's gradient and the component that sets it.
#include "platform/visual/sky.h"

namespace iron {

Color Sky::topColor() const {
    return material_ ? material_->skyTop : kDefaultTop;
}
Color Sky::bottomColor() const {
    return material_ ? material_->skyBottom : kDefaultBottom;
}

void SkySettings::onActivate() {
    if (Scene* s = scene()) s->service<Sky>().setMaterial(material);
}

}  // namespace iron
