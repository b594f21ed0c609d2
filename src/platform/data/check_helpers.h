// Small helpers the game modules' checks of designer data share: counted words, what an object
// carries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"

namespace iron::check_helpers {

inline std::string str(size_t n) {
    return std::to_string(n);
}

/// "1 entry", "2 entries".
inline std::string count(size_t n, const char* one, const char* many) {
    return str(n) + " " + (n == 1 ? one : many);
}

/// How many components of `type` (or of a type that inherits from it) the object carries.
inline size_t countOn(const SceneObject& o, std::string_view type) {
    size_t n = 0;
    for (const auto& c : o.components())
        if (c->type().isA(type)) ++n;
    return n;
}

inline bool carries(const SceneObject& o, std::string_view type) {
    return countOn(o, type) > 0;
}

}  // namespace iron::check_helpers
