/*
 * Looks pictures up by normalised path and decodes those not held, either on the calling thread or
 * on one worker. An asynchronous request becomes a Job that stays in _pending until finishJob and
 * in _queue until the worker takes it. The worker leaves the decoded surface in the Job and posts
 * finishJob to the main thread, where the texture is made and the callbacks run. A synchronous
 * load of a pending picture waits on _jobDone and takes the surface out of the Job itself. The two
 * maps are used without a lock on the main thread; _mutex covers what both threads share.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() {
    // The queue the worker posts to must outlive this cache (statics die in reverse order).
    MainThreadQueue::getInstance();
    // The worker reads files through FileUtils until it is joined, so the same order is needed
    // here.
    FileUtils::getInstance();
}

// Joins the worker before looking at the jobs, so their results can then be read without the lock.
// Requests still queued are dropped undecoded.
TextureCache::~TextureCache() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        _stop = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
    for (auto& job : _queue)
        if (job->result) SDL_FreeSurface(job->result);
    // A result left here was decoded but not yet collected by finishJob, so the Job is its last
    // owner.
    for (auto& [key, job] : _pending)
        if (job->result && !job->taken) SDL_FreeSurface(job->result);
}

// Returns an empty key for an empty or unresolved name. With logMissing false the existence test
// comes first, so a plain lookup of a missing file never reaches the path resolution.
std::string TextureCache::keyFor(const std::string& name, bool logMissing) const {
    if (name.empty()) return {};
    auto& fu = FileUtils::getInstance();
    if (!logMissing && !fu.isFileExist(name)) return {};
    std::string full = fu.fullPathForFilename(name);
    // "a.png" and "./a.png" are one picture.
    return full.empty() ? full : std::filesystem::path(full).lexically_normal().string();
}

Texture2D* TextureCache::insert(const std::string& key, SDL_Surface* surface) {
    Texture2D* t = Texture2D::createWithSurface(surface, key);
    if (t) _textures[key] = t;
    return t;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    // The raw name is tried before resolving it: this is cheap, and it also finds pictures stored
    // under a caller's own key.
    if (auto it = _textures.find(name); it != _textures.end()) return it->second.get();
    std::string key = keyFor(name, true);
    if (key.empty()) {
        log("TextureCache: no picture \"%s\"", name.c_str());
        return nullptr;
    }
    if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();

    if (auto it = _pending.find(key); it != _pending.end()) {
        // Being decoded for an asynchronous request: wait for that decode instead of doing it twice.
        std::shared_ptr<Job> job = it->second;
        SDL_Surface* surface = nullptr;
        {
            std::unique_lock lock(_mutex);
            _jobDone.wait(lock, [&] { return job->done; });
            surface = job->result;
            job->result = nullptr;
            // The _pending entry stays until finishJob runs; the empty result and job->texture
            // tell it that the surface has a new owner.
            job->taken = true;
        }
        if (!surface) return nullptr;  // the decode failed and was logged
        job->texture = insert(key, surface);
        return job->texture.get();
    }

    auto& fu = FileUtils::getInstance();
    if (fu.hasFailed(key)) return nullptr;  // logged when it first failed
    std::vector<std::uint8_t> data = fu.getDataFromFile(key);
    // Counted before decoding, so failed decodes are included.
    ++_decodes;
    SDL_Surface* surface = Image::decode(data, key);
    if (!surface) {
        fu.rememberFailure(key);
        return nullptr;
    }
    return insert(key, surface);
}

Texture2D* TextureCache::addImage(const std::vector<std::uint8_t>& data, const std::string& key) {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
    SDL_Surface* surface = Image::decode(data, key);
    if (!surface) return nullptr;
    return insert(key, surface);
}

void TextureCache::addImageAsync(const std::string& name, Callback callback) {
    // The posted closure holds a RefPtr, so the picture survives until the callback runs even if
    // it leaves the cache meanwhile. The closure has its own copy of callback, which is why the
    // moves further down do not disturb it.
    auto post = [callback](RefPtr<Texture2D> t) {
        MainThreadQueue::getInstance().post([callback, t] {
            if (callback) callback(t.get());
        });
    };
    if (auto it = _textures.find(name); it != _textures.end()) {
        post(it->second);
        return;
    }
    std::string key = keyFor(name, true);
    if (key.empty()) {
        log("TextureCache: no picture \"%s\"", name.c_str());
        post(nullptr);
        return;
    }
    if (auto it = _textures.find(key); it != _textures.end()) {
        post(it->second);
        return;
    }
    if (auto it = _pending.find(key); it != _pending.end()) {
        it->second->callbacks.push_back(std::move(callback));
        return;
    }
    if (FileUtils::getInstance().hasFailed(key)) {
        post(nullptr);
        return;
    }
    auto job = std::make_shared<Job>();
    job->key = key;
    job->callbacks.push_back(std::move(callback));
    _pending[key] = job;
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(job);
        // The thread starts with the first request that needs a decode. It blocks on _mutex until
        // this scope ends, then finds the queue filled.
        if (!_worker.joinable()) _worker = std::thread([this] { workerLoop(); });
    }
    _wake.notify_one();
}

void TextureCache::workerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
            // Stopping takes precedence over jobs that are still queued.
            if (_stop) {
                // SDL keeps per-thread state (its error text) for threads it did not start.
                SDL_TLSCleanup();
                return;
            }
            job = _queue.front();
            _queue.pop_front();
            // Set under the same lock as the pop; otherwise waitForWorker could see an empty queue
            // and an idle worker while this job is still being decoded.
            _busy = true;
        }
        // Reading and decoding run without the lock, so the main thread can go on queueing
        // requests.
        std::vector<std::uint8_t> data = FileUtils::getInstance().getDataFromFile(job->key);
        ++_decodes;
        SDL_Surface* surface = Image::decode(data, job->key);
        // Remembered before finishJob can erase the pending entry, so a later request meets either
        // the pending job or the stored failure.
        if (!surface) FileUtils::getInstance().rememberFailure(job->key);
        {
            std::lock_guard lock(_mutex);
            job->result = surface;
            job->done = true;
        }
        // Wakes an addImage waiting for this job; the second notification below serves
        // waitForWorker, which also needs _busy to be false.
        _jobDone.notify_all();
        MainThreadQueue::getInstance().post([this, job] { finishJob(job); });
        {
            // Only now idle: waitForWorker() promises the completion is already posted.
            std::lock_guard lock(_mutex);
            _busy = false;
        }
        _jobDone.notify_all();
    }
}

void TextureCache::finishJob(const std::shared_ptr<Job>& job) {
    // Erased before the callbacks run, so one that asks for the same picture again is not appended
    // to a job that has already ended.
    _pending.erase(job->key);
    SDL_Surface* surface = nullptr;
    {
        std::lock_guard lock(_mutex);
        surface = job->result;
        job->result = nullptr;
    }
    RefPtr<Texture2D> texture = job->texture;
    if (texture) {
        if (surface) SDL_FreeSurface(surface);
    } else if (auto it = _textures.find(job->key); it != _textures.end()) {
        texture = it->second;  // a synchronous load got there first
        if (surface) SDL_FreeSurface(surface);
    } else if (surface) {
        texture = insert(job->key, surface);
    }
    if (!texture) log("TextureCache: asynchronous load of \"%s\" failed", job->key.c_str());
    // Callbacks may ask for more pictures, or drop this one from the cache: run them from a copy.
    std::vector<Callback> callbacks = std::move(job->callbacks);
    // The local RefPtr keeps the picture valid for the remaining callbacks even if an earlier one
    // removes it from the cache.
    for (auto& cb : callbacks)
        if (cb) cb(texture.get());
}

void TextureCache::waitForWorker() {
    std::unique_lock lock(_mutex);
    _jobDone.wait(lock, [&] { return _queue.empty() && !_busy; });
}

Texture2D* TextureCache::getTextureForKey(const std::string& nameOrKey) const {
    if (auto it = _textures.find(nameOrKey); it != _textures.end()) return it->second.get();
    std::string key = keyFor(nameOrKey, false);
    if (key.empty()) return nullptr;
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.get();
}

// Compares addresses without dereferencing texture, so null or a picture that is not cached
// removes nothing.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second.get() == texture) {
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& nameOrKey) {
    if (_textures.erase(nameOrKey)) return;
    std::string key = keyFor(nameOrKey, false);
    if (!key.empty()) _textures.erase(key);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference. A pending job or a posted callback that holds
        // the picture raises the count and so keeps it cached.
        if (it->second->getReferenceCount() == 1) it = _textures.erase(it);
        else ++it;
    }
}

void TextureCache::removeAllTextures() { _textures.clear(); }

}  // namespace engine
