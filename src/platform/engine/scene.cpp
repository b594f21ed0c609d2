// Scenes: activation and its callbacks, scene order, copies with remapped references, removal.
#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace iron {

Scene::Scene(std::string name) : name_(std::move(name)) {
    // Room for a battle's worth of pending removals (shells, effects, wrecks), so that the
    // lists do not grow during play.
    endOfFrameRemovals_.reserve(kRemovalRoom);
    removingNow_.reserve(kRemovalRoom);
    timedRemovals_.reserve(kRemovalRoom);
    appendedRoots_.reserve(kRemovalRoom);
    graveyard_.reserve(kRemovalRoom);
    componentGraveyard_.reserve(kRemovalRoom);
    // Services and tag lists first asked for in the middle of a battle find room too.
    services_.reserve(kServiceRoom);
    madeServices_.reserve(kServiceRoom);
    tagLists_.reserve(kTagRoom);
}

// Clearing `live_` first means `collectSubtree` works out every object as inactive and
// `componentAttached` runs no callbacks while the scene comes apart.
Scene::~Scene() {
    live_ = false;
    // Objects go before the services (a body leaves the physics world in its destructor).
    roots_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    // `madeServices_` holds slots in the order the services were made. Going backwards, a service
    // made on top of an earlier one goes before it.
    for (auto slot = madeServices_.rbegin(); slot != madeServices_.rend(); ++slot)
        services_[*slot].reset();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    return adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

// Takes ownership of a finished tree. Only a root added to a live scene can go at the end of the
// component lists; a child lands in the middle of scene order, which needs a full walk. Before
// `goLive` nothing is activated here.
SceneObject& Scene::adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
    SceneObject& root = *tree;
    root.parent_ = parent;
    root.setSceneRecursive(this);
    const bool appended = live_ && !parent;
    if (parent)
        parent->children_.push_back(std::move(tree));
    else
        roots_.push_back(std::move(tree));
    if (appended)
        markAppended(root);  // a copy at the root, a shell or an effect: the common case
    else
        markDirty();
    if (live_) refreshActivation(root, appended);
    return root;
}

namespace {

// Depth first, each object before its children, and the first match wins. An inactive object hides
// its whole subtree from the search.
bool findIn(const ObjectList& list, std::string_view name, SceneObject*& out) {
    for (const auto& o : list) {
        if (!o->isActive()) continue;
        if (o->name() == name) {
            out = o.get();
            return true;
        }
        if (findIn(o->children(), name, out)) return true;
    }
    return false;
}

// Passes inactive objects too, and skips only removed ones with their subtrees. The loops run over
// the scene's own lists, so `fn` must not add or remove objects in them.
void visit(const ObjectList& list, const std::function<void(SceneObject&)>& fn) {
    for (const auto& o : list) {
        if (o->isRemoved()) continue;
        fn(*o);
        visit(o->children(), fn);
    }
}

}  // namespace

SceneObject* Scene::find(std::string_view name) const {
    SceneObject* out = nullptr;
    findIn(roots_, name, out);
    return out;
}

// For "/Tank/Turret/Gun" the leading slash goes, `first` is "Tank" and `findChild` gets
// "Turret/Gun". The first root with that name decides: if its child is not found, a later root of
// the same name is not tried. Unlike `find`, this accepts an inactive root.
SceneObject* Scene::findPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->isRemoved() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        return r->findChild(path.substr(slash + 1));
    }
    return nullptr;
}

// Returns the cached list itself, not a copy, so a later call can refill what the caller holds.
// Objects come in scene order, active ones only.
const std::vector<SceneObject*>& Scene::findAllWithTag(std::string_view tag) const {
    auto list = std::find_if(tagLists_.begin(), tagLists_.end(),
                             [&](const TagList& l) { return l.tag == tag; });
    if (list == tagLists_.end()) {
        // A tag asked for the first time gets its own list from now on.
        tagLists_.push_back({std::string(tag), {}});
        // `push_back` may have moved the lists, so the iterator is taken afresh.
        list = tagLists_.end() - 1;
        list->objects.reserve(kTaggedRoom);
        // The new list is empty, and the only way to fill it is the walk below, which refills the
        // lists of all tags.
        tagsDirty_ = true;
    }
    if (tagsDirty_) {
        for (TagList& l : tagLists_) l.objects.clear();
        for (const auto& r : roots_) collectTagged(*r);
        tagsDirty_ = false;
    }
    return list->objects;
}

void Scene::collectTagged(const SceneObject& o) const {
    if (!o.activeInScene_) return;  // nor are its children
    for (TagList& l : tagLists_)
        if (o.tag_ == l.tag) l.objects.push_back(const_cast<SceneObject*>(&o));
    for (const auto& c : o.children_) collectTagged(*c);
}

void Scene::forEachObject(const std::function<void(SceneObject&)>& fn) const {
    visit(roots_, fn);
}

// ---- activation

void Scene::goLive() {
    if (live_) return;
    // Has to come before the walk: `collectSubtree` counts no object as active while `live_` is
    // false.
    live_ = true;
    std::vector<SceneObject*> on, off;
    for (auto& r : roots_) collectSubtree(*r, true, on, off);
    markDirty();
    activateObjects(on);
}

// Updates `activeInScene_` through the whole subtree and notes just the objects whose state
// changed, parents before children. No callback runs here, so callbacks started afterwards see
// flags that already agree with each other.
void Scene::collectSubtree(SceneObject& node, bool parentActive, std::vector<SceneObject*>& on,
                           std::vector<SceneObject*>& off) {
    // A child switched on under a switched-off parent gets false here, because `now` is handed
    // down as its `parentActive`.
    bool now = live_ && parentActive && node.activeSelf_ && !node.removed_;
    if (now != node.activeInScene_) {
        node.activeInScene_ = now;
        (now ? on : off).push_back(&node);
    }
    for (auto& c : node.children_) collectSubtree(*c, now, on, off);
}

void Scene::refreshActivation(SceneObject& object, bool appendedRoot) {
    bool parentActive = object.parent_ ? object.parent_->activeInScene_ : true;
    // The callbacks below can switch other objects and come back here, so each call takes lists of
    // its own.
    auto on = switchLists_.take();
    auto off = switchLists_.take();
    collectSubtree(object, parentActive, *on, *off);
    // Switching an object under an inactive parent changes `activeSelf_` alone, so there is
    // nothing to call and the component lists stay valid.
    if (on.empty() && off.empty()) return;
    if (!on.empty() && !appendedRoot)
        markDirty();
    else if (!off.empty())
        markShrunk();
    else
        structureChanged();  // the new root's part in the lists is already noted
    deactivateObjects(*off);
    activateObjects(*on);
}

// Callbacks may attach or remove components, so the loop goes by index and reads the size again
// each time. `c` outlives its own removal, since `removeComponent` only moves it to the graveyard.
void Scene::deactivateObjects(const std::vector<SceneObject*>& objects) {
    Engine* e = Engine::currentOrNull();
    for (SceneObject* o : objects) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->activeState_) {
                // Cleared before the callback, so that switching the object or component again
                // from inside it does not call `onDeactivate` twice.
                c->activeState_ = false;
                runGuarded(*c, "onDeactivate", [c] { c->onDeactivate(); });
            }
            // Routines end with their object, even those of a switched-off component.
            if (c->routineCount_ > 0 && e) e->routines().stopAll(*c);
        }
    }
}

void Scene::activateObjects(const std::vector<SceneObject*>& objects) {
    // Every component of the newly active objects is created before any is activated, so a
    // manager that sets its instance in onCreate is there for the others' onActivate.
    for (SceneObject* o : objects) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // An earlier callback may have switched this object off or removed it; the rest of its
            // components are then left alone.
            if (!o->activeInScene_) break;
            if (!c->created_ && !c->removed_) {
                c->created_ = true;
                runGuarded(*c, "onCreate", [c] { c->onCreate(); });
            }
        }
    }
    for (SceneObject* o : objects) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!o->activeInScene_) break;
            if (c->enabled_ && !c->activeState_ && !c->removed_) {
                // Catches a component the first pass did not reach, so `onCreate` still comes
                // before `onActivate`.
                if (!c->created_) {
                    c->created_ = true;
                    runGuarded(*c, "onCreate", [c] { c->onCreate(); });
                }
                c->activeState_ = true;
                // A component switched off and on again after its first frame does not ask for
                // another one.
                if (!c->hadFirstFrame_) firstFramesWaiting_ = true;
                runGuarded(*c, "onActivate", [c] { c->onActivate(); });
            }
        }
    }
}

void Scene::componentEnabledChanged(Component& c) {
    // Before the scene is live the changed `enabled_` is enough: `activateObjects` reads it when
    // `goLive` runs.
    if (!live_ || c.removed_) return;
    // A component switched on must go in at its place in scene order, which takes a rebuild; one
    // switched off can simply be dropped from the lists.
    if (c.enabled_)
        markDirty();
    else
        markShrunk();
    SceneObject& o = *c.object_;
    if (c.enabled_ && o.activeInScene_ && !c.activeState_) {
        if (!c.created_) {
            c.created_ = true;
            runGuarded(c, "onCreate", [&c] { c.onCreate(); });
        }
        c.activeState_ = true;
        if (!c.hadFirstFrame_) firstFramesWaiting_ = true;
        runGuarded(c, "onActivate", [&c] { c.onActivate(); });
    } else if (!c.enabled_ && c.activeState_) {
        c.activeState_ = false;
        runGuarded(c, "onDeactivate", [&c] { c.onDeactivate(); });
    }
}

void Scene::componentAttached(Component& c) {
    markDirty();
    if (!live_ || !c.object_->activeInScene_) return;
    // `onCreate` runs even for a disabled component; only `onActivate` waits until it is enabled.
    c.created_ = true;
    runGuarded(c, "onCreate", [&c] { c.onCreate(); });
    // Everything is tested again because `onCreate` may have disabled or removed the component,
    // switched its object off, or already activated it.
    if (c.enabled_ && c.object_->activeInScene_ && !c.activeState_ && !c.removed_) {
        c.activeState_ = true;
        firstFramesWaiting_ = true;
        runGuarded(c, "onActivate", [&c] { c.onActivate(); });
    }
}

// ---- scene order

const std::vector<Component*>& Scene::activeComponents() {
    // Changes to the scene only leave marks; the lists catch up when they are next asked for, so
    // several changes in a row cost one refresh.
    if (listsStale()) refreshLists();
    return active_;
}

const std::vector<Component*>& Scene::tickList(TickBits bit) {
    if (listsStale()) refreshLists();
    return bit == kPhysicsTickBit ? physicsTicks_ : bit == kFrameTickBit ? frameTicks_ : lateTicks_;
}

void Scene::markAppended(SceneObject& root) {
    structureChanged();
    if (appendedRoots_.size() == appendedRoots_.capacity())
        listDirty_ = true;  // more than a frame's worth: walk everything rather than grow
    else
        appendedRoots_.emplace_back(&root);
}

void Scene::refreshLists() {
    // A rebuild walks all roots, so it also covers what was dropped or appended and the cheaper
    // steps can be skipped.
    if (listDirty_) {
        rebuildActiveList();
        return;
    }
    if (listsShrank_) dropInactive();
    // The new roots come after every older one, in the order they were added.
    for (const ObjectRef& r : appendedRoots_)
        if (SceneObject* o = r.get()) collectActive(*o);
    // Left in place, these roots would have their components added a second time by the next
    // refresh.
    appendedRoots_.clear();
}

void Scene::rebuildActiveList() {
    active_.clear();
    physicsTicks_.clear();
    frameTicks_.clear();
    lateTicks_.clear();
    for (auto& r : roots_) collectActive(*r);
    listDirty_ = listsShrank_ = false;
    appendedRoots_.clear();
}

// Drops entries without walking the tree. `erase_if` keeps the order of the rest, so the lists
// stay in scene order.
void Scene::dropInactive() {
    auto gone = [](const Component* c) { return !c->activeState_ || c->removed_; };
    // A component that stopped one kind of tick leaves that list but stays in `active_` and in its
    // other tick lists.
    auto goneFrom = [&gone](uint8_t bit) {
        return [&gone, bit](const Component* c) { return gone(c) || (c->ticksStopped_ & bit); };
    };
    std::erase_if(active_, gone);
    std::erase_if(physicsTicks_, goneFrom(kPhysicsTickBit));
    std::erase_if(frameTicks_, goneFrom(kFrameTickBit));
    std::erase_if(lateTicks_, goneFrom(kLateFrameTickBit));
    listsShrank_ = false;
}

void Scene::collectActive(SceneObject& o) {
    if (!o.activeInScene_) return;
    for (auto& c : o.components_) {
        if (!c->activeState_ || c->removed_) continue;
        Component* raw = c.get();
        active_.push_back(raw);
        // A component without a type gets all ticks. One whose type has physics and frame ticks,
        // with the frame tick stopped, enters `active_` and `physicsTicks_` only.
        const uint8_t ticks =
            (raw->type_ ? raw->type_->ticks() : uint8_t(kAllTickBits)) & ~raw->ticksStopped_;
        if (ticks & kPhysicsTickBit) physicsTicks_.push_back(raw);
        if (ticks & kFrameTickBit) frameTicks_.push_back(raw);
        if (ticks & kLateFrameTickBit) lateTicks_.push_back(raw);
    }
    for (auto& ch : o.children_) collectActive(*ch);
}

// ---- copies

std::unique_ptr<SceneObject> Scene::cloneTree(const SceneObject& src, RemapTable& table,
                                              std::vector<Component*>& made) {
    // Copies the tree and records what each original became. References still point at the
    // originals afterwards; `copyTree` remaps them once the table is complete, since a field may
    // refer to an object copied later.
    auto dst = std::make_unique<SceneObject>(src.name_);
    table.objects[&src] = dst.get();
    dst->tag_ = src.tag_;
    dst->activeSelf_ = src.activeSelf_;
    dst->localPosition_ = src.localPosition_;
    dst->localRotation_ = src.localRotation_;
    dst->localScale_ = src.localScale_;
    dst->components_.reserve(src.components_.size());
    dst->children_.reserve(src.children_.size());
    for (const auto& c : src.components_) {
        if (c->removed_) continue;
        const ComponentType& type = c->type();
        std::unique_ptr<Component> copy = type.clone(*c);
        // A component that cannot be cloned is left out and the copy goes on. It gets no entry in
        // the table.
        if (!copy) {
            log::error("cannot copy a " + type.name() + " on " + src.path() +
                       ": the type cannot be made from data");
            continue;
        }
        Component* raw = copy.get();
        raw->object_ = dst.get();
        raw->type_ = &type;
        dst->components_.push_back(std::move(copy));
        table.components[c.get()] = raw;
        made.push_back(raw);
    }
    for (const auto& ch : src.children_) {
        if (ch->removed_) continue;
        auto childCopy = cloneTree(*ch, table, made);
        childCopy->parent_ = dst.get();
        dst->children_.push_back(std::move(childCopy));
    }
    return dst;
}

// Without a pose the copy keeps the original's local position and rotation, now relative to
// `parent`.
SceneObject& Scene::copy(const SceneObject& original, SceneObject* parent) {
    return copyTree(original, parent, nullptr, nullptr);
}

SceneObject& Scene::copy(const SceneObject& original, Vec3 position, Quat rotation,
                         SceneObject* parent) {
    return copyTree(original, parent, &position, &rotation);
}

namespace {
// What a copy's originals became, and the components it made, kept from copy to copy (per
// thread: a scene being loaded in the background copies too).
thread_local RemapTable copyTable_;
thread_local std::vector<Component*> copyMade_;
// True while a copy on this thread is using the shared table and list.
thread_local bool copying_ = false;
}  // namespace

SceneObject& Scene::copyTree(const SceneObject& original, SceneObject* parent, const Vec3* position,
                             const Quat* rotation) {
    // The table and the list are kept from copy to copy; nothing copies in between, but a
    // copy made while they are in use gets its own.
    RemapTable ownTable;
    std::vector<Component*> ownMade;
    const bool reuse = !copying_;
    RemapTable& table = reuse ? copyTable_ : ownTable;
    std::vector<Component*>& made = reuse ? copyMade_ : ownMade;
    copying_ = true;
    table.clear();
    made.clear();
    auto tree = cloneTree(original, table, made);
    // Runs only after the whole tree is cloned, so that references forward and backward in it both
    // find their entry. Fields without a `remap` are skipped.
    for (Component* c : made)
        for (const auto& f : c->type().fields())
            if (f.remap) f.remap(*c, table);
    table.clear();
    made.clear();
    // Only the copy that took the shared table gives it back; a nested one must leave the flag set
    // for the outer copy.
    if (reuse) copying_ = false;
    SceneObject& root = *tree;
    // Place it before it joins the scene, so its onCreate already sees the final pose.
    root.parent_ = parent;
    // `parent_` is set for the moment so that these calls work with the parent the copy will have;
    // `adopt` then sets it for good.
    if (position) root.setPosition(*position);
    if (rotation) root.setRotation(*rotation);
    root.parent_ = nullptr;
    return adopt(std::move(tree), parent);
}

// ---- removal

void Scene::markRemoved(SceneObject& object) {
    object.removed_ = true;
    object.life_.reset();
    for (auto& c : object.components_) {
        c->removed_ = true;
        c->life_.reset();
    }
    for (auto& ch : object.children_) markRemoved(*ch);
}

// Moves the object out before erasing its slot, so it survives with its subtree and the caller
// decides when it dies. Null if it is not in its list.
std::unique_ptr<SceneObject> Scene::detach(SceneObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &object) {
            std::unique_ptr<SceneObject> out = std::move(*it);
            list.erase(it);
            return out;
        }
    return nullptr;
}

void Scene::remove(SceneObject& object) {
    // A second removal, or an object of another scene, does nothing.
    if (object.removed_ || object.scene_ != this) return;
    // Marked before any callback runs, so that nothing in the subtree can be activated again from
    // `onDeactivate`.
    markRemoved(object);
    auto on = switchLists_.take();
    auto off = switchLists_.take();
    // With `parentActive` false no object can turn on, so `on` stays empty.
    collectSubtree(object, false, *on, *off);
    deactivateObjects(*off);
    // `deactivateObjects` saw only objects that were active until now; this also ends routines on
    // the inactive ones.
    if (Engine* e = Engine::currentOrNull()) {
        forEachComponent(object, [e](Component& c) {
            if (c.routineCount_ > 0) e->routines().stopAll(c);
        });
    }
    markShrunk();
    // The memory stays until `processRemovals`, so an object can remove itself from its own
    // callback and the lists may still point at its components.
    if (auto owned = detach(object)) graveyard_.push_back(std::move(owned));
}

void Scene::removeComponent(Component& c) {
    if (c.removed_) return;
    c.removed_ = true;
    c.life_.reset();
    if (c.activeState_) {
        c.activeState_ = false;
        runGuarded(c, "onDeactivate", [&c] { c.onDeactivate(); });
    }
    if (Engine* e = Engine::currentOrNull(); e && c.routineCount_ > 0) e->routines().stopAll(c);
    markShrunk();
    auto& list = c.object_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            // Kept alive rather than destroyed, as the call may come from one of the component's
            // own methods.
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            return;
        }
}

void Scene::forEachComponent(SceneObject& object, const std::function<void(Component&)>& fn) {
    for (auto& c : object.components_) fn(*c);
    for (auto& ch : object.children_) forEachComponent(*ch, fn);
}

void Scene::removeAtEndOfFrame(SceneObject& object) {
    endOfFrameRemovals_.emplace_back(&object);
}

void Scene::removeAfter(SceneObject& object, float seconds) {
    Engine* e = Engine::currentOrNull();
    double now = e ? e->time().gameClock() : 0.0;
    // Due on the game clock: asked at 12.0 with 2.5 seconds, the object is due at 14.5. Without an
    // engine the clock counts as 0.
    timedRemovals_.push_back({ObjectRef(&object), now + seconds});
}

void Scene::dueRemovals(double scaledClock) {
    if (timedRemovals_.empty()) return;
    // Compacted in place: the list keeps its storage from frame to frame.
    size_t kept = 0;
    for (size_t i = 0; i < timedRemovals_.size(); ++i) {
        TimedRemoval& r = timedRemovals_[i];
        // The object is already gone, so its entry is dropped.
        if (!r.object) continue;
        // The slack lets a clock that falls short of `due` by a rounding error still count. Due
        // objects are only queued here; `processRemovals` removes them.
        if (scaledClock + FrameTime::kSlack >= r.due)
            endOfFrameRemovals_.push_back(r.object);
        else if (kept != i)
            timedRemovals_[kept++] = std::move(r);
        else
            ++kept;
    }
    // With three entries of which only the first is due, the other two move to slots 0 and 1,
    // `kept` ends at 2 and the last slot is cut off.
    timedRemovals_.erase(timedRemovals_.begin() + std::ptrdiff_t(kept), timedRemovals_.end());
}

void Scene::processRemovals() {
    // Removing can ask for more removals (a component removing a neighbour on deactivation).
    for (size_t guard = 0; !endOfFrameRemovals_.empty() && guard < 16; ++guard) {
        std::vector<ObjectRef>& batch = removingNow_;  // both lists keep their storage
        // After the swap new requests go to the other, empty list, so the batch does not change
        // while it is walked. They are taken in the next round, up to 16 rounds; what is left then
        // waits for the next call.
        batch.swap(endOfFrameRemovals_);
        for (auto& r : batch)
            if (SceneObject* o = r.get()) remove(*o);
        batch.clear();
    }
    // The lists drop what was removed before its memory goes.
    if (listsShrank_ && !listDirty_) dropInactive();
    // Destructors run here, after the callbacks. If `listDirty_` was set, the lists may still hold
    // old pointers, but the next request rebuilds them from the roots without following those.
    graveyard_.clear();
    componentGraveyard_.clear();
}

}  // namespace iron
