// Scene objects: hierarchy, paths, components and the transform arithmetic.
#include "platform/engine/scene_object.h"

#include "platform/core/assert.h"
#include "platform/core/block_pool.h"
#include "platform/engine/scene.h"

namespace iron {

// Keeps a tree in which each object owns its children and components, while the link back to the
// parent is a plain pointer. Only local position, rotation and scale are set directly; world
// values come from combining them up the parent chain, and world position and rotation are cached
// only for objects with a parent and a scene. Changes to tags, switches, parents or components are
// passed on to the scene when there is one. A tree without a scene does the same work alone and
// runs no activation.
LifeToken makeLifeToken() {
    return std::allocate_shared<const int>(BlockAllocator<int>(), 0);
}

// A target already marked removed gives an empty reference, just like null.
ObjectRef::ObjectRef(SceneObject* target) {
    if (target && !target->removed_) {
        ptr_ = target;
        life_ = target->life_;
    }
}

ComponentHandle::ComponentHandle(Component* target) {
    if (target && !target->removed_) {
        ptr_ = target;
        life_ = target->life_;
    }
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)), life_(makeLifeToken()) {}

SceneObject::~SceneObject() {
    // Children first, then components, so a component outlives nothing it owns.
    children_.clear();
    components_.clear();
}

void SceneObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    if (scene_) scene_->tagChanged();
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (scene_ && !removed_) scene_->refreshActivation(*this);
}

SceneObject* SceneObject::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// Walks one name per level and takes the first match among siblings without turning back: with two
// children "a", "a/b" is looked for only under the first. Empty parts are skipped, so "/a//b"
// equals "a/b".
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (const auto& c : at->children_)
            if (!c->removed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
    }
    // An empty path, or one of slashes only, never leaves this object and counts as not found.
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

// Searches depth first: a child's whole subtree comes before its next sibling, and removed
// subtrees are skipped.
SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->removed_) continue;
        if (c->name_ == name) return c.get();
        if (auto* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

std::string SceneObject::path() const {
    std::string p = parent_ ? parent_->path() : std::string();
    return p + "/" + name_;
}

SceneObject& SceneObject::createChild(std::string name) {
    if (scene_) return scene_->createObject(std::move(name), this);
    auto c = std::make_unique<SceneObject>(std::move(name));
    c->parent_ = this;
    children_.push_back(std::move(c));
    return *children_.back();
}

// Cached world poses belong to the old parent chain, so they are dropped for the whole subtree.
void SceneObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    rotationStale_ = positionStale_ = true;  // worked out anew under its new parent
    cacheBelow_ = false;
    ++poseVersion_;
    if (poseWatch_) ++*poseWatch_;
    for (auto& c : children_) c->setSceneRecursive(scene);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    IRON_ASSERT(newParent != this && !(newParent && newParent->isDescendantOf(*this)),
                "an object cannot become its own descendant");
    IRON_ASSERT(!newParent || newParent->scene_ == scene_, "objects move only within their scene");
    // Read before the move, because afterwards the parent chain is a different one.
    Vec3 pos = position();
    Quat rot = rotation();
    std::unique_ptr<SceneObject> self;
    // The last fallback only gives the reference something to bind to; the search runs only with a
    // parent or a scene.
    auto& from = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    if (parent_ || scene_) {
        for (auto it = from.begin(); it != from.end(); ++it)
            if (it->get() == this) {
                // Ownership is taken out first, so erasing the slot destroys an empty pointer and
                // not this object.
                self = std::move(*it);
                from.erase(it);
                break;
            }
    }
    IRON_ASSERT(self != nullptr, "setParent on an object that nothing owns");
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else if (scene_)
        scene_->roots_.push_back(std::move(self));
    // The local pose is unchanged here, so under another parent the world pose differs.
    poseChanged();
    if (keepWorldPose) setPose(pos, rot);
    if (scene_) {
        scene_->markDirty();
        scene_->refreshActivation(*this);
    }
}

// Gives 0 for the first sibling and also for an object without parent or scene.
int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return 0;
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Component& SceneObject::attach(std::unique_ptr<Component> component, const ComponentType* type) {
    Component& c = *component;
    // Owner and type are filled in before the scene hears of the component.
    c.object_ = this;
    c.type_ = type;
    components_.push_back(std::move(component));
    if (scene_) scene_->componentAttached(c);
    return c;
}

Component* SceneObject::component(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->removed_ && c->type_ && c->type_->isA(typeName)) return c.get();
    return nullptr;
}

// Without a scene the component is destroyed at once, so the caller's reference dangles after the
// call.
void SceneObject::removeComponent(Component& component) {
    if (component.removed_ || component.object_ != this) return;
    if (scene_) {
        scene_->removeComponent(component);
        return;
    }
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == &component) {
            components_.erase(it);
            return;
        }
}

// Scales, rotates, then offsets, level by level up to the root. With no rotation, position x 1 and
// scale 2, a point at x 3 lands at 1 + 2 * 3 = 7.
Vec3 SceneObject::transformPoint(Vec3 p) const {
    Vec3 inParent = localPosition_ + localRotation_ * scale(localScale_, p);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

// Undoes transformPoint from the root down, in reverse order: x 7 becomes 7 - 1 = 6, then 6 / 2 =
// 3.
Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 d = localRotation_.inverse() * (inParent - localPosition_);
    // An axis scaled to nearly zero has no inverse; it yields 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return std::abs(b) < 1e-12f ? 0.0f : a / b; };
    return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    if (!scene_) return parent_->transformPoint(localPosition_);
    // A read refreshes the cache, even though the method is const.
    if (positionStale_) {
        worldPosition_ = parent_->transformPoint(localPosition_);
        positionStale_ = false;
        holdsCache();
    }
    return worldPosition_;
}

Quat SceneObject::rotation() const {
    if (!parent_) return localRotation_;
    if (!scene_) return (parent_->rotation() * localRotation_).normalized();
    if (rotationStale_) {
        worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        rotationStale_ = false;
        holdsCache();
    }
    return worldRotation_;
}

// Multiplies scales per axis and ignores rotation. Under a parent scaled (2, 1, 1), an unscaled
// child turned 90 degrees about z still reports (2, 1, 1), though the stretch runs along its own
// y.
Vec3 SceneObject::lossyScale() const {
    return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

void SceneObject::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    poseChanged();
}

void SceneObject::setRotation(Quat world) {
    localRotation_ =
        parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
    poseChanged();
}

// The two steps don't disturb each other: an object's own rotation does not move its origin.
void SceneObject::setPose(Vec3 worldPosition, Quat worldRotation) {
    setPosition(worldPosition);
    setRotation(worldRotation);
}

// A Self offset is turned by the world rotation but not scaled, so its length stays in world
// units.
void SceneObject::translate(Vec3 offset, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void SceneObject::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Quat::euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        localRotation_ = (localRotation_ * q).normalized();
        poseChanged();
    } else {
        setRotation(q * rotation());
    }
}

void SceneObject::lookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 d = worldPoint - position();
    // A point at the object's own position gives no direction, so the rotation is kept.
    if (d.isZero()) return;
    setRotation(Quat::lookRotation(d, up));
}

}  // namespace iron
