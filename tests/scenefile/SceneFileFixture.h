// Shared set-up for the scene-file suites: the render fixture's temporary resource folder with
// a picture, two sheets, a font and a sound; a recording audio engine; a class that binds
// members, resolves selectors and hears timelines, writing every call into one journal.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoadedListener.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "render/RenderFixture.h"

namespace testing_scenefile {

// Every interface call of the test classes, in order ("member box", "loaded root", ...).
inline std::vector<std::string>& journal() {
    // Being static inside an inline function, this is one vector for all the test sources that
    // include the header. Entries stay until someone clears it, which SetUp does before each test.
    static std::vector<std::string> j;
    return j;
}

// A parameterised case's name for googletest ("missing value" -> "missing_value").
inline std::string caseName(std::string n) {
    // Only spaces change, so the rest of a case name must already be letters, digits or
    // underscores, the characters googletest accepts in a parameterised test name.
    for (char& c : n)
        if (c == ' ') c = '_';
    return n;
}

// Entries written during the same frame get the same suffix, as in "cueHalf@12" and "completed
// intro@12", so a test can compare when two things happened.
inline std::string frameTag() { return "@" + std::to_string(engine::Director::getInstance().getTotalFrames()); }

// A layer that is everything a game class can be for its scene file.
class Owner : public engine::Layer,
              public engine::SelectorResolver,
              public engine::MemberAssigner,
              public engine::NodeLoadedListener,
              public engine::AnimationManagerDelegate {
public:
    // The constructor is private, so objects come from here, initialised and already handed to
    // autorelease. A caller that needs one for longer has to hold its own reference.
    static Owner* create() {
        auto* o = new Owner();
        o->init();
        o->autorelease();
        return o;
    }

    // The name is journalled before it is judged, so refused members show up too. The false at the
    // end is what the reader reports as a member "not taken".
    bool assignMember(engine::Ref*, const std::string& name, engine::Node* node) override {
        journal().push_back("member " + name);
        if (name == "title") return engine::bindMember(title, node, name);
        if (name == "icon") return engine::bindMember(icon, node, name);
        // Indexing the map creates an empty slot on first use, which bindMember then fills. The
        // slots are plain Node references, so these three names suit a node of any kind.
        if (name == "box" || name == "item" || name == "part") return engine::bindMember(nodes[name], node, name);
        return false;
    }
    // Accepts the name "mAnim" and nothing else. Until a file with managerMember = mAnim has been
    // read, the manager slot stays null.
    bool assignAnimationManager(engine::Ref*, const std::string& name, engine::AnimationManager* m) override {
        journal().push_back("manager " + name);
        if (name != "mAnim") return false;
        manager = m;
        return true;
    }
    // An empty handler means the name is refused. An accepted one leaves two traces: "control
    // onTap" while the file is read and "onTap 3" when a sender with tag 3 fires it.
    engine::SelectorHandler resolveControlSelector(engine::Ref*, const std::string& name) override {
        journal().push_back("control " + name);
        if (name != "onTap") return {};
        return [this](engine::Ref* sender) { journal().push_back("onTap " + tagOf(sender)); };
    }
    engine::SelectorHandler resolveMenuSelector(engine::Ref*, const std::string& name) override {
        journal().push_back("menu " + name);
        if (name != "onItem") return {};
        return [](engine::Ref* sender) { journal().push_back("onItem " + tagOf(sender)); };
    }
    engine::CallbackHandler resolveCallback(engine::Ref*, const std::string& name) override {
        journal().push_back("callback " + name);
        // The rfind call with position 0 is a prefix test: "cueHalf" gives 0 and passes, "recue"
        // gives npos and fails. Tests can therefore invent any name starting with "cue".
        if (name.rfind("cue", 0) != 0 && name != "runOther" && name != "closeMe") return {};
        // The name is captured by copy because the handler runs long after the reference parameter
        // is gone.
        return [this, name](engine::Node* sender) {
            journal().push_back(name + (sender == this ? "" : " (not the root)") + frameTag());
            if (name == "runOther" && manager) manager->runTimeline("other");
            // Stays the last statement, since leaving the parent may drop the reference that keeps
            // this object alive.
            if (name == "closeMe") removeFromParent();
        };
    }
    void onNodeLoaded(engine::Node* node, engine::AnimationManager* m) override {
        journal().push_back("loaded " + node->getName() + (m ? "" : " without manager"));
    }
    void onTimelineCompleted(engine::AnimationManager*, const std::string& name) override {
        journal().push_back("completed " + name + frameTag());
        if (!runOnCompletion.empty()) {
            // The name is copied and the field cleared before the timeline starts, so one request
            // starts one timeline, even when that timeline completes in turn. A test that sets the
            // field needs a bound manager, which is used here without a null check.
            std::string next = runOnCompletion;
            runOnCompletion.clear();
            manager->runTimeline(next);
        }
    }

    static std::string tagOf(engine::Ref* r) {
        // A null sender and one that is not a Node both end up as "?", because the cast gives null
        // for either.
        auto* n = dynamic_cast<engine::Node*>(r);
        return n ? std::to_string(n->getTag()) : "?";
    }

    engine::RefPtr<engine::Label> title;
    engine::RefPtr<engine::Sprite> icon;
    std::map<std::string, engine::RefPtr<engine::Node>> nodes;
    engine::RefPtr<engine::AnimationManager> manager;
    std::string runOnCompletion;

private:
    Owner() = default;
};

// A sprite that hears its own loading (to see the children-first order).
class LoudSprite : public engine::Sprite, public engine::NodeLoadedListener {
public:
    static LoudSprite* create() {
        auto* s = new LoudSprite();
        s->init();
        s->autorelease();
        return s;
    }
    void onNodeLoaded(engine::Node* node, engine::AnimationManager*) override {
        journal().push_back("loaded " + node->getName());
    }

private:
    LoudSprite() = default;
};

class SceneFileTest : public testing_render::RenderTest {
protected:
    void SetUp() override {
        // The base set-up goes first because the files written below go into the folder it
        // prepares.
        RenderTest::SetUp();
        journal().clear();
        auto rec = std::make_unique<engine::RecordingAudioEngine>();
        // The raw pointer is taken before the move, which empties rec. Audio owns the engine from
        // then on, so the pointer is good until TearDown replaces it.
        audio = rec.get();
        engine::Audio::set(std::move(rec));
        engine::AnimationManager::setSoundPlayer(nullptr);
        writePNG("pics/a.png", 16, 8, [](int, int) { return testing_render::rgb(200, 0, 0); });
        // Green grows by 4 per column, from 0 to 252 across the 64 columns, so a drawn pixel tells
        // which part of the sheet it came from.
        writePNG("sheets/ui.png", 64, 64, [](int x, int) { return testing_render::rgb(0, x * 4, 0); });
        writeText("sheets/ui.plist", sheet("ui.png", {{"btn.png", "{{0,0},{20,10}}"},
                                                      {"btn_on.png", "{{20,0},{20,10}}"},
                                                      {"icon.png", "{{0,10},{12,12}}"}}));
        writePNG("sheets/other.png", 32, 32, [](int, int) { return testing_render::rgb(0, 0, 200); });
        // With an empty texture name the sheet does not say which picture it cuts, so a scene file
        // has to name one with the texture option.
        writeText("sheets/more.plist", sheet("", {{"more1.png", "{{0,0},{8,8}}"}, {"more2.png", "{{8,0},{8,8}}"}}));
        writePNG("fonts/t.png", 64, 64, [](int, int) { return testing_render::rgb(255, 255, 255); });
        // The font has glyphs for A, B, G and o, each advancing 10, so "AB" advances 20 at the
        // font's own size and "Go" can be drawn as well.
        writeText(
            "fonts/t.fnt",
            "info face=\"T\" size=20\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
            "page id=0 file=\"t.png\"\nchar id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0\n"
            "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0\n"
            "char id=71 x=16 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0\n"
            "char id=111 x=24 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0\n");
        writeText("Sounds/tap.mp3", "not really a sound");
    }
    void TearDown() override {
        // Both settings are static and would carry over into the next test, so they are reset
        // before the base fixture is torn down.
        engine::AnimationManager::setSoundPlayer(nullptr);
        engine::Audio::set(nullptr);
        RenderTest::TearDown();
    }

    // Rects are written as "{{x,y},{width,height}}". Names and rects go into the XML unescaped, so
    // they must not contain characters such as & or <.
    static std::string sheet(const std::string& texture,
                             const std::vector<std::pair<std::string, std::string>>& frames) {
        std::string body;
        for (auto& [name, rect] : frames)
            body += "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
                    "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/></dict>";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + body +
               "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>" +
               (texture.empty() ? "" : "<key>textureFileName</key><string>" + texture + "</string>") +
               "</dict></dict></plist>";
    }

    // A reader that knows the test classes.
    void registerTestClasses(engine::SceneReader& r) {
        // The string is what a file writes after "class =". The entry belongs to this reader, so a
        // test with several readers registers the classes with each.
        r.getLoaderLibrary().registerClass<Owner>("TestOwner");
        r.getLoaderLibrary().registerClass<LoudSprite>("LoudSprite");
    }

    engine::RecordingAudioEngine* audio = nullptr;
};

}  // namespace testing_scenefile
