// Shoot: a component with no data and no behaviour, kept because scenes still name it.
#pragma once

#include "platform/engine/component.h"

namespace iron {

class Shoot : public Component {};

}  // namespace iron
