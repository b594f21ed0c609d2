// Building scenes by name, now or on a worker thread, and handing them to the frame loop.
#include "platform/engine/scene_manager.h"

#include "platform/core/log.h"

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

std::shared_ptr<SceneLoad> SceneManager::loadInBackground(const std::string& name) {
    auto load = std::make_shared<SceneLoad>(name);
    SceneLoad* raw = load.get();
    // The worker only builds; the scene becomes live on the main thread, at a frame start.
    raw->worker_ = std::thread([this, raw] {
        tCurrentLoad = raw;
        tProgress = &raw->progress_;
        std::string error;
        auto scene = build(raw->name_, error);
        {
            std::lock_guard lock(raw->mutex_);
            raw->scene_ = std::move(scene);
            raw->error_ = error;
        }
        if (!raw->scene_) raw->failed_.store(true);
        raw->progress_.store(0.9f);
        raw->built_.store(true);
        tProgress = nullptr;
        tCurrentLoad = nullptr;
    });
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
    if (!pendingName_.empty()) {
        name = pendingName_;
        pendingName_.clear();
        return build(name, error);
    }
    return nullptr;
}

void SceneManager::joinAll() {
    for (auto& l : loads_)
        if (l->worker_.joinable()) l->worker_.join();
    loads_.clear();
}

}  // namespace iron
