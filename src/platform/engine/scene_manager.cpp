// Building scenes by name, now or on a worker thread, and handing them to the frame loop.
#include "platform/engine/scene_manager.h"

#include "platform/core/log.h"
#include "platform/core/threads.h"

namespace iron {

namespace {
thread_local SceneLoad* tCurrentLoad = nullptr;
thread_local std::atomic<float>* tProgress = nullptr;
}  // namespace

void reportLoadProgress(float fraction) {
    if (!tProgress) return;
    fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    tProgress->store(0.9f * fraction);
}

SceneLoad::~SceneLoad() {
    if (worker_.joinable()) worker_.join();
}

SceneManager::~SceneManager() { joinAll(); }

void SceneManager::registerBuilder(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

std::unique_ptr<Scene> SceneManager::build(const std::string& name, std::string& error) const {
    try {
        if (auto it = builders_.find(name); it != builders_.end()) {
            auto scene = std::make_unique<Scene>(name);
            it->second(*scene);
            return scene;
        }
        if (reader_) {
            auto scene = reader_(name, error);
            if (!scene && error.empty()) error = "scene \"" + name + "\" could not be read";
            return scene;
        }
        error = "there is no scene called \"" + name + "\"";
    } catch (const std::exception& e) {
        error = "building scene \"" + name + "\" failed: " + e.what();
    }
    return nullptr;
}

void SceneLoad::runBuild(const Build& build) {
    tCurrentLoad = this;
    tProgress = &progress_;
    std::string error;
    auto scene = build(error);
    {
        std::lock_guard lock(mutex_);
        scene_ = std::move(scene);
        error_ = error;
    }
    if (!scene_) failed_.store(true);
    progress_.store(0.9f);
    built_.store(true);
    tProgress = nullptr;
    tCurrentLoad = nullptr;
}

void SceneLoad::buildNowIfWaiting() {
    if (!waitingBuild_) return;
    Build build = std::move(waitingBuild_);
    waitingBuild_ = nullptr;
    runBuild(build);
}

std::shared_ptr<SceneLoad> SceneManager::loadInBackground(const std::string& name) {
    auto load = std::make_shared<SceneLoad>(name);
    SceneLoad* raw = load.get();
    SceneLoad::Build work = [this, name](std::string& error) { return build(name, error); };
    // The worker only builds; the scene becomes live on the main thread, at a frame start.
    if (backgroundThreads())
        raw->worker_ = std::thread([raw, work = std::move(work)] { raw->runBuild(work); });
    else
        raw->waitingBuild_ = std::move(work);
    loads_.push_back(load);
    return load;
}

std::unique_ptr<Scene> SceneManager::takeNextScene(std::string& error, std::string& name) {
    // A background load that is built and allowed wins; then a plain load by name.
    for (auto it = loads_.begin(); it != loads_.end(); ++it) {
        SceneLoad& l = **it;
        if (!l.built_.load()) continue;
        if (l.failed_.load()) {
            if (l.worker_.joinable()) l.worker_.join();
            error = l.error_;
            name = l.name_;
            loads_.erase(it);
            return nullptr;
        }
        if (!l.allow_.load()) continue;
        if (l.worker_.joinable()) l.worker_.join();
        std::unique_ptr<Scene> scene;
        {
            std::lock_guard lock(l.mutex_);
            scene = std::move(l.scene_);
        }
        l.progress_.store(1.0f);
        l.done_.store(true);
        name = l.name_;
        loads_.erase(it);
        pendingName_.clear();
        return scene;
    }
    // Without worker threads, the loads asked for last frame are built now, in one slice.
    for (auto& l : loads_) l->buildNowIfWaiting();
    if (!pendingName_.empty()) {
        name = pendingName_;
        pendingName_.clear();
        return build(name, error);
    }
    return nullptr;
}

void SceneManager::joinAll() {
    for (auto& l : loads_) {
        if (l->worker_.joinable()) l->worker_.join();
        l->waitingBuild_ = nullptr;  // it would build with this manager, which is going
    }
    loads_.clear();
}

}  // namespace iron
