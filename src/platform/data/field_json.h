// Field values as JSON, the way files write them: used to write trees back and to compare them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/registry.h"

namespace iron::data {

using OrderedJson = nlohmann::ordered_json;

/// Names reference targets by their paths. Targets outside the tree being written cannot be
/// named: they come out as null with a note, or (for comparisons) as "outside:<path>".
class RefNamer {
public:
    RefNamer(const Scene* scene, const SceneObject* root, bool markOutside)
        : scene_(scene), root_(root), markOutside_(markOutside) {}
    /// The path, or null; `notes` gets why when a target cannot be named exactly.
    OrderedJson pathOf(const SceneObject* target, std::vector<std::string>& notes) const;

private:
    bool inside(const SceneObject& o) const;
    const Scene* scene_;
    const SceneObject* root_;
    bool markOutside_;
};

/// A float as the shortest decimal that reads back as the same float ("0.1", not 0.10000000149).
double shortestFloat(float value);

/// The value of field `f` of `c` as a file writes it.
OrderedJson fieldToJson(const Component& c, const FieldInfo& f, const RefNamer& refs,
                        std::vector<std::string>& notes);

}  // namespace iron::data
