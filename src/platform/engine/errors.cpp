// Messages of the errors raised for bad designer data.
#include "platform/engine/errors.h"

#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"

namespace iron {

MissingReference::MissingReference(const Component& owner, const std::string& field)
    : std::runtime_error(owner.typeName() + "." + field + " is not set (on " + owner.object().path() +
                         ")") {}

}  // namespace iron
