// Scenes by name: where they come from, loading now or in the background with held-back activation.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/scene.h"

namespace iron {

/// Fills a new scene (code-built scenes: tests, tools). May run on the loader's worker thread,
/// so it must only build objects, never touch the running scene.
using SceneBuilder = std::function<void(Scene&)>;
/// Reads a scene by name from its file; returns null and sets `error` when it cannot.
/// Runs on the worker thread for background loads.
using SceneReader = std::function<std::unique_ptr<Scene>(const std::string& name, std::string& error)>;

/// A scene being built on the worker thread. Progress runs from 0 to 0.9 while it builds and
/// stays at 0.9 while activation is held back; it is 1 once the scene has taken over.
class SceneLoad {
public:
    explicit SceneLoad(std::string name) : name_(std::move(name)) {}
    ~SceneLoad();
    const std::string& sceneName() const { return name_; }
    float progress() const { return progress_.load(); }
    /// The new scene has replaced the old one.
    bool isDone() const { return done_.load(); }
    bool failed() const { return failed_.load(); }
    /// When false (the default is true) the built scene waits at 0.9 until allowed.
    void setAllowActivation(bool allow) { allow_.store(allow); }
    bool activationAllowed() const { return allow_.load(); }
    /// Without worker threads the build waits for the frame loop; this builds it now, on the
    /// calling (main) thread, when it has not been built yet. With a worker it does nothing.
    void buildNowIfWaiting();

  private:
    friend class SceneManager;
    using Build = std::function<std::unique_ptr<Scene>(std::string& error)>;
    /// Builds the scene and publishes it (the worker's work, or the main loop's slice).
    void runBuild(const Build& build);
    std::string name_;
    std::atomic<float> progress_{0};
    std::atomic<bool> built_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> allow_{true};
    std::mutex mutex_;
    std::unique_ptr<Scene> scene_;
    std::string error_;
    std::thread worker_;
    /// Set while a build waits for the main loop (no worker threads); main thread only.
    Build waitingBuild_;
};

class SceneManager {
public:
    ~SceneManager();
    void registerBuilder(const std::string& name, SceneBuilder builder);
    void setReader(SceneReader reader) { reader_ = std::move(reader); }
    bool hasBuilder(const std::string& name) const { return builders_.count(name) > 0; }

    /// Builds a scene now (not live). Registered builders win over the reader.
    std::unique_ptr<Scene> build(const std::string& name, std::string& error) const;

    /// Asks for `name`; the old scene is replaced at the start of the next frame.
    void load(const std::string& name) { pendingName_ = name; }
    /// Starts building `name` on a worker thread; the old scene stays live meanwhile. Without
    /// worker threads (the browser build) it is built at the start of the next frame, after the
    /// scenes ready then have been taken, so it takes over one frame later at the earliest.
    std::shared_ptr<SceneLoad> loadInBackground(const std::string& name);

    /// The engine: the scene that should take over at the start of this frame, if any.
    std::unique_ptr<Scene> takeNextScene(std::string& error, std::string& name);
    /// Waits for every worker (engine shutdown, tests).
    void joinAll();

private:
    std::map<std::string, SceneBuilder> builders_;
    SceneReader reader_;
    std::string pendingName_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
};

/// Lets a builder or reader running on the worker tell how far it is (0 to 1).
void reportLoadProgress(float fraction);

}  // namespace iron
