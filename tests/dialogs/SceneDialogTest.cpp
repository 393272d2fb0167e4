// The shared dialog base as a new dialog uses it: members (one of a custom class of its own), a
// button selector, a timeline callback and its end, an observer that goes with the dialog, and a
// file whose root is another class.
#include "DialogFixture.h"

#include <string>
#include <vector>

#include "Classes/GameDialog/SceneDialog.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"

using namespace dialogs_test;

namespace {

// The member, selector and callback strings here have to equal the ones ProbeDialog binds in its
// constructor, since the text is all that joins the two. The root's class line is the part the
// second test swaps out. The timeline runs 0.5 s with its callback at 0.25 s, which is what the
// 0.6 s wait in the first test is sized for.
const char* kProbeScene = R"(format = 1
Layer {
    class = ProbeDialog
    Sprite dialogBase {
        member = dialogBase
        texture = "ccbResources/Dialog/dialog_back_img.png"
        position = 50%, 50%
        Label title {
            member = title
            font = "fonts/orvaneFont.fnt"
            text = "Probe"
            position = 280, 300
        }
        Node part {
            class = ProbePart
            member = part
        }
        ControlButton ok {
            member = ok
            background = "ccbResources/Dialog/choicebutton.png"
            selector = onOk
            position = 280, 80
        }
    }
}
timeline beat {
    duration = 0.5
    callbacks {
        0.25 = onBeat
    }
}
)";

// A custom class inside the dialog's file, registered by the creator.
class ProbePart : public engine::Node {
public:
    // The new part is left to the autorelease pool, so whoever wants to keep it has to take a
    // reference, as the dialog's RefPtr slot does.
    static ProbePart* create() {
        auto* p = new ProbePart();
        p->autorelease();
        return p;
    }
};

class ProbeDialog : public SceneDialog {
public:
    // Binding in the constructor puts each name in place before a reader can hand the finished
    // object any node, selector or callback.
    ProbeDialog() {
        bindMember("title", title);
        bindMember("part", part);
        bindMember("ok", ok);
        bindSelector("onOk", &ProbeDialog::onOk);
        bindCallback("onBeat", &ProbeDialog::onBeat);
    }
    // Listening starts on entering, after the base has done its own part, so a dialog that was
    // read but never opened does not answer the ping.
    void onEnter() override {
        SceneDialog::onEnter();
        observe("probe_ping", &ProbeDialog::onPing);
    }
    void onTimelineCompleted(engine::AnimationManager*, const std::string& name) override {
        events->push_back("end " + name);
    }
    // The event is written before hide(), while the dialog is certainly still alive and open.
    void onOk(engine::Ref*) {
        events->push_back("ok");
        hide();
    }
    // Comparing the argument with this proves that the callback is given the dialog itself, the
    // root of the file, and not some inner node.
    void onBeat(engine::Node* root) { events->push_back(root == this ? "beat from the root" : "beat from elsewhere"); }
    void onPing(engine::Ref*) { events->push_back("ping"); }

    engine::RefPtr<engine::Label> title;
    engine::RefPtr<engine::ControlButton> ok;
    engine::RefPtr<ProbePart> part;
    // The handlers write through this without a null check, so a test sets it before opening the
    // dialog, and the vector has to outlive the dialog.
    std::vector<std::string>* events = nullptr;
};

using SceneDialogTest = DialogTest;

TEST_F(SceneDialogTest, ANewDialogIsItsDeclarationsAndItsBehaviour) {
    writeOverride("ccbItems/ProbeDialog.ccbi", kProbeScene);
    std::vector<std::string> events;
    ProbeDialog* d = engine::SceneFile::readAs<ProbeDialog>(  // not held: it goes when closed
        "ccbItems/ProbeDialog.ccbi", {}, [](engine::LoaderLibrary& lib) { lib.registerClass<ProbePart>("ProbePart"); });
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->part, nullptr) << "the creator's extra class was made";
    d->events = &events;
    ASSERT_NE(d->title, nullptr);
    ASSERT_NE(d->ok, nullptr);
    EXPECT_EQ(d->getSceneFile(), "ccbItems/ProbeDialog.ccbi");
    ASSERT_NE(d->getAnimationManager(), nullptr);
    EXPECT_EQ(d->getAnimationManager()->getDelegate(), d);

    // From here the modal layer keeps the dialog. After the tap on ok the pointer d is not used
    // again, and the last checks read only events and the container.
    ASSERT_TRUE(ModalLayer::open(d));
    frames(1);
    EXPECT_TRUE(d->runTimeline("beat"));
    EXPECT_FALSE(d->runTimeline("no such timeline"));
    // 0.6 s passes both the callback at 0.25 s and the end at 0.5 s, so both events are recorded
    // ahead of the ping.
    seconds(0.6);
    engine::NotificationCenter::getInstance().postNotification("probe_ping");
    tap(d->ok.get());
    frames(2);
    // Gone and no longer observing: a later post reaches nothing.
    engine::NotificationCenter::getInstance().postNotification("probe_ping");
    // Two pings were posted but one is listed, which shows the observer ended with the dialog.
    EXPECT_EQ(events, (std::vector<std::string>{"beat from the root", "end beat", "ping", "ok"}));
    EXPECT_EQ(container->getChildrenCount(), 0u);
}

TEST_F(SceneDialogTest, AFileWhoseRootIsAnotherClassGivesNoDialog) {
    std::string text = kProbeScene;
    // 19 is the length of "class = ProbeDialog", 8 characters for "class = " and 11 for the name,
    // so exactly that text is exchanged and the rest of the scene stays valid.
    text.replace(text.find("class = ProbeDialog"), 19, "class = SomeOtherDialog");
    writeOverride("ccbItems/ProbeDialog.ccbi", text);
    // The capture has to exist before the read, because the message is logged during it.
    engine::LogCapture log;
    EXPECT_EQ(engine::SceneFile::readAs<ProbeDialog>("ccbItems/ProbeDialog.ccbi"), nullptr);
    EXPECT_TRUE(
        log.contains("ccbItems/ProbeDialog.ccbi: the root is not a ProbeDialog (is it \"class = ProbeDialog\"?)"));
}

}  // namespace
