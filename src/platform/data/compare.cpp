// Comparing two trees: objects, switches, transforms, components and field values, references by
// path.
#include <sstream>

#include "platform/data/data.h"
#include "platform/data/field_json.h"

namespace iron {

namespace {

// For messages only: a stream prints six significant digits by default, so two values that differ
// slightly can look alike in the text. The comparison itself uses the values.
std::string show(Vec3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

// The entries not marked removed, in their order. Comparing these lists instead of the raw ones
// means a removed entry still waiting in one tree does not count as a difference.
template <class List>
auto live(const List& list) {
    std::vector<const typename List::value_type::element_type*> out;
    for (const auto& x : list)
        if (!x->isRemoved()) out.push_back(x.get());
    return out;
}

// Walks two trees side by side. It keeps references to the two RefNamers, which must outlive it;
// both sameTree functions hold them as locals next to it.
class Comparer {
  public:
    Comparer(const data::RefNamer& a, const data::RefNamer& b) : a_(a), b_(b) {}

    // Compares the object itself, then its components, then its children recursively, and stops at
    // the first difference. `diff` is written only then, labelled with the path in tree `a`.
    bool objects(const SceneObject& a, const SceneObject& b, std::string& diff) {
        std::string at = a.path();
        auto differ = [&](const std::string& what) {
            diff = at + ": " + what;
            return false;
        };
        if (a.name() != b.name())
            return differ("named \"" + a.name() + "\" and \"" + b.name() + "\"");
        if (a.tag() != b.tag()) return differ("tags \"" + a.tag() + "\" and \"" + b.tag() + "\"");
        if (a.activeSelf() != b.activeSelf()) return differ("switched on in one, off in the other");
        if (!(a.localPosition() == b.localPosition()))
            return differ("positions " + show(a.localPosition()) + " and " +
                          show(b.localPosition()));
        // Rotations are compared as stored; the Euler angles serve only to make the message
        // readable.
        if (!(a.localRotation() == b.localRotation()))
            return differ("rotations " + show(a.localEulerAngles()) + " and " +
                          show(b.localEulerAngles()));
        if (!(a.localScale() == b.localScale()))
            return differ("scales " + show(a.localScale()) + " and " + show(b.localScale()));
        auto ca = live(a.components()), cb = live(b.components());
        if (ca.size() != cb.size())
            return differ(std::to_string(ca.size()) + " and " + std::to_string(cb.size()) +
                          " components");
        // Components are paired by position, so the same components in another order count as a
        // difference.
        for (size_t i = 0; i < ca.size(); ++i) {
            const ComponentType& type = ca[i]->type();
            // Compares the identity of the type descriptions, so a derived type does not match its
            // base. Past this point both sides have the same fields, and one field list serves for
            // both.
            if (&type != &cb[i]->type())
                return differ("component " + std::to_string(i) + " is a " + type.name() +
                              " and a " + cb[i]->typeName());
            if (ca[i]->enabled() != cb[i]->enabled())
                return differ(type.name() + " enabled in one only");
            for (const auto& f : type.fields()) {
                std::vector<std::string> notes;
                // Each side is written with the namer of its own tree. References into two
                // separate trees have different addresses, but come out equal when they name the
                // same place. The notes are not used here.
                data::OrderedJson va = data::fieldToJson(*ca[i], f, a_, notes);
                data::OrderedJson vb = data::fieldToJson(*cb[i], f, b_, notes);
                if (va != vb)
                    return differ(type.name() + "." + f.name + " is " + va.dump() + " and " +
                                  vb.dump());
            }
        }
        auto ka = live(a.children()), kb = live(b.children());
        if (ka.size() != kb.size())
            return differ(std::to_string(ka.size()) + " and " + std::to_string(kb.size()) +
                          " children");
        for (size_t i = 0; i < ka.size(); ++i)
            if (!objects(*ka[i], *kb[i], diff)) return false;
        return true;
    }

  private:
    const data::RefNamer& a_;
    const data::RefNamer& b_;
};

}  // namespace

bool sameTree(const Scene& a, const Scene& b, std::string* difference) {
    data::RefNamer na(&a, nullptr, true), nb(&b, nullptr, true);
    Comparer compare(na, nb);
    std::string diff;
    auto ra = live(a.roots()), rb = live(b.roots());
    // The sizes must match before the loop starts, because it indexes both lists by the length of
    // the first.
    bool same = ra.size() == rb.size();
    if (!same)
        diff = std::to_string(ra.size()) + " and " + std::to_string(rb.size()) + " root objects";
    for (size_t i = 0; same && i < ra.size(); ++i) same = compare.objects(*ra[i], *rb[i], diff);
    // Cleared on success, so a caller reusing the string does not see an earlier difference.
    if (difference) *difference = same ? std::string() : diff;
    return same;
}

bool sameTree(const SceneObject& a, const SceneObject& b, std::string* difference) {
    // Here references are named from the given root, as there is no scene to search.
    data::RefNamer na(nullptr, &a, true), nb(nullptr, &b, true);
    Comparer compare(na, nb);
    std::string diff;
    bool same = compare.objects(a, b, diff);
    if (difference) *difference = same ? std::string() : diff;
    return same;
}

}  // namespace iron
