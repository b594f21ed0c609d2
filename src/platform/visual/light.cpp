// Light: the colour it actually casts.
#include "platform/visual/light.h"

namespace iron {

Color Light::litColor() const {
    float k = intensity < 0 ? 0 : intensity;
    return {color.r * k, color.g * k, color.b * k, color.a};
}

}  // namespace iron
