// Errors the engine raises for bad designer data; the frame loop logs them and goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace iron {

class Component;

/// Thrown when a reference the designer had to set is empty. The message names the
/// component type, the field and the object's path.
class MissingReference : public std::runtime_error {
public:
    MissingReference(const Component& owner, const std::string& field);
    MissingReference(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace iron
