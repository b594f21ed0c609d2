// Value types that designer fields hold besides numbers and text: media, templates, poses,
// bindings.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "platform/core/math.h"
#include "platform/engine/handle.h"

namespace iron {

/// A file name that copies share: copying a field that names a file (every copy of a template
/// does) allocates nothing.
class SharedFileName {
  public:
    SharedFileName() = default;
    explicit SharedFileName(std::string name)
        : name_(name.empty() ? nullptr : std::make_shared<const std::string>(std::move(name))) {}
    const std::string& get() const;

  private:
    std::shared_ptr<const std::string> name_;
};

/// A media file (audio clip, material, picture) referenced by its path under assets/.
/// The loader fills `resource` through the media loader registered for the kind.
class MediaRef {
  public:
    MediaRef() = default;
    MediaRef(std::string file, std::shared_ptr<const void> resource)
        : file_(std::move(file)), resource_(std::move(resource)) {}
    /// Another resource under the same file name, which it shares.
    MediaRef(const MediaRef& sameFile, std::shared_ptr<const void> resource)
        : file_(sameFile.file_), resource_(std::move(resource)) {}
    const std::string& file() const { return file_.get(); }
    const void* resource() const { return resource_.get(); }
    std::shared_ptr<const void> shared() const { return resource_; }
    explicit operator bool() const { return resource_ != nullptr; }

  private:
    SharedFileName file_;
    std::shared_ptr<const void> resource_;
};

/// A typed media reference; T names its kind with `static constexpr const char* kMediaKind`.
template <class T>
class Media : public MediaRef {
  public:
    using Resource = T;
    Media() = default;
    Media(std::string file, std::shared_ptr<const T> resource)
        : MediaRef(std::move(file), std::move(resource)) {}
    explicit Media(std::shared_ptr<const T> resource)
        : MediaRef(std::string(), std::move(resource)) {}
    Media(const Media& sameFile, std::shared_ptr<const T> resource)
        : MediaRef(sameFile, std::move(resource)) {}
    const T* get() const { return static_cast<const T*>(resource()); }
    const T* operator->() const { return get(); }
    std::shared_ptr<const T> sharedTyped() const {
        return std::static_pointer_cast<const T>(shared());
    }
};

/// A template to copy: a tree kept in a template file, or an object of the scene itself.
class TemplateRef {
  public:
    TemplateRef() = default;
    TemplateRef(std::string file, std::shared_ptr<const SceneObject> root)
        : file_(std::move(file)), root_(std::move(root)) {}
    TemplateRef(SceneObject* sceneObject) : object_(sceneObject) {}

    /// The tree to copy, or null when neither is set (or the scene object was removed).
    const SceneObject* get() const { return root_ ? root_.get() : object_.get(); }
    explicit operator bool() const { return get() != nullptr; }
    const std::string& file() const { return file_.get(); }
    const ObjectRef& sceneObject() const { return object_; }
    ObjectRef& sceneObject() { return object_; }
    bool isUnset() const { return !root_ && object_.isUnset(); }

  private:
    SharedFileName file_;
    std::shared_ptr<const SceneObject> root_;
    ObjectRef object_;
};

/// A pose: a scene object whose world position and rotation give a place to put something.
class PoseRef : public ObjectRef {
  public:
    using ObjectRef::ObjectRef;
    PoseRef(const ObjectRef& r) : ObjectRef(r) {}
    Vec3 position() const;
    Quat rotation() const;
};

/// The argument of a bound method: none, a 32-bit integer, a float or a text.
using MethodArg = std::variant<std::monostate, int32_t, float, std::string>;

enum class ArgKind : uint8_t { None, Int, Float, String };
const char* argKindName(ArgKind kind);
ArgKind argKindOf(const MethodArg& arg);

/// What a button press, a toggle change or another event calls:
/// target object, component type, method and argument.
struct Binding {
    ObjectRef target;
    std::string component;
    std::string method;
    MethodArg arg;

    bool isSet() const { return !component.empty() || !method.empty(); }
    /// Calls the method on the target's component of that type. A toggle passes its value as
    /// `eventArg` when the binding has no argument of its own. Logs an error (never throws)
    /// when the target is gone or the method is unknown; returns whether it was called.
    bool invoke(const MethodArg& eventArg = {}) const;
    std::string describe() const;
};

}  // namespace iron
