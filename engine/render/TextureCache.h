// The process-wide cache of pictures, keyed by the resolved path of the file (or the key given
// for pictures from memory).
//
// Loads:
// - addImage(name) decodes at once on the calling (main) thread; a picture already cached, or
//   being decoded for an asynchronous request, is not decoded again.
// - addImageAsync(name, cb) decodes on the cache's worker thread; the texture is made on the main
//   thread, and cb runs there (through MainThreadQueue, so at the start of a later frame) with the
//   texture, or with null after a failed load. It always calls back that way, also for a picture
//   already cached. Several requests for the same file share one decode; each gets its callback.
//   The callback is not cancelled: whoever passes one keeps what it captures alive, or checks it.
// A missing file, a refused name or bytes that do not decode give null and a log line naming the
// file. A picture that does not decode is remembered (FileUtils' failure memory): later loads give
// null at once without decoding or logging again.
//
// Dropping: removeUnusedTextures() drops the pictures nothing but the cache holds; a removed
// picture stays valid for every sprite that still shows it.
//
// Main thread only, except that the worker runs inside.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

struct SDL_Surface;

namespace engine {

class TextureCache {
public:
    using Callback = std::function<void(Texture2D*)>;

    static TextureCache& getInstance();

    Texture2D* addImage(const std::string& name);
    void addImageAsync(const std::string& name, Callback callback);
    // A picture from bytes in memory (a ZIP member), cached under key.
    Texture2D* addImage(const std::vector<std::uint8_t>& data, const std::string& key);

    // The cached picture for a name (resolved as addImage does) or a key, or null; never loads.
    Texture2D* getTextureForKey(const std::string& nameOrKey) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& nameOrKey);
    void removeUnusedTextures();
    void removeAllTextures();

    std::size_t size() const { return _textures.size(); }
    // How many pictures were decoded from files since start (tests check that one file is decoded once).
    std::uint64_t decodeCount() const { return _decodes.load(); }
    // Blocks until the worker has decoded every queued request (their callbacks still wait for the
    // main-thread queue). For tests and shutdown.
    void waitForWorker();

    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    struct Job {
        std::string key;
        std::vector<Callback> callbacks;
        SDL_Surface* result = nullptr;
        bool done = false;
        bool taken = false;         // a synchronous load took the result first
        RefPtr<Texture2D> texture;  // what that synchronous load made
    };

    TextureCache();
    std::string keyFor(const std::string& name, bool logMissing) const;
    Texture2D* insert(const std::string& key, SDL_Surface* surface);
    void finishJob(const std::shared_ptr<Job>& job);
    void workerLoop();

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::unordered_map<std::string, std::shared_ptr<Job>> _pending;  // main thread only
    std::atomic<std::uint64_t> _decodes{0};

    std::mutex _mutex;  // guards _queue, _stop, _busy and the done / result fields of jobs
    std::condition_variable _wake, _jobDone;
    std::deque<std::shared_ptr<Job>> _queue;
    bool _stop = false;
    bool _busy = false;
    std::thread _worker;
};

}  // namespace engine
