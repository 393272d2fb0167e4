// Scene-file reader: no input may crash it. Whatever the parser accepts must write out and read
// back to the same tree; whatever the reader builds must survive running each of its timelines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/SceneParser.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/SceneWriter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    engine::Clock::getInstance().useVirtualTime(1700000000.0);
    // Includes, sheets and pictures resolve nowhere: the reader's own paths are what is tested.
    engine::FileUtils::getInstance().setSearchPaths({"/nonexistent-orvane-fuzz-root"});
    engine::AnimationManager::setSoundPlayer([](const std::string&, float, float, float) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::SceneParser::parse(text);
    if (parsed.ok) {
        std::string written = engine::SceneWriter::write(parsed.root);
        auto again = engine::SceneParser::parse(written);
        if (!again.ok || !(again.root == parsed.root)) std::abort();
    }
    {
        engine::SceneReader reader;
        reader.setStandIn(true);
        engine::RefPtr<engine::Node> root(reader.readString(text, "fuzz.ccbi"));
        if (root) {
            engine::AnimationManager* m = reader.getAnimationManager();
            if (!m) std::abort();
            for (const auto& name : m->getTimelineNames()) {
                m->runTimeline(name);
                for (int i = 0; i < 4; ++i) m->update(0.3f);
            }
        }
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
