// JSON pointers of problems, and messages kept printable.
#include "platform/data/problems.h"

#include <vector>

#include "platform/engine/scene_object.h"

namespace iron::data {

// Turns places in a JSON document into pointer text and makes messages printable. A Where chain is
// walked only when render is called, and keys are escaped on the way. SourceMap looks up pointers
// stored by object address and answers "/" for an address it does not hold.
std::string escapePointerToken(std::string_view token) {
    std::string out;
    out.reserve(token.size());
    for (char c : token) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string Where::render() const {
    std::vector<const Where*> chain;
    // The walk runs from the innermost level up to the root, so the steps are read back in reverse
    // below.
    for (const Where* w = this; w && !w->isRoot; w = w->parent) chain.push_back(w);
    if (chain.empty()) return "/";
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out += '/';
        out += (*it)->isIndex ? std::to_string((*it)->index) : escapePointerToken((*it)->key);
    }
    return out;
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Without the cast, bytes of UTF-8 text could be negative where char is signed, and would turn
    // into '?'.
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

}  // namespace iron::data

namespace iron {

std::string DataProblem::text() const { return file + ": " + pointer + ": " + message; }

std::string SourceMap::find(const void* what) const {
    auto it = pointers_.find(what);
    return it == pointers_.end() ? std::string("/") : it->second;
}

std::string SourceMap::pointerOf(const Component& component) const {
    auto it = pointers_.find(&component);
    // A component without an entry of its own gets the pointer of its object.
    return it == pointers_.end() ? find(&component.object()) : it->second;
}

}  // namespace iron
