// The shared base of the dialogs made from scene files: what every such dialog does the same way,
// so that a dialog class is mostly its own behaviour.
//
// - Making: createFromFile<D>("GeneralDialog") reads "ccbItems/GeneralDialog.ccbi" with a reader
//   whose loader library maps that class name to D (constructed, init run), takes the file's
//   animation manager (retained; the dialog becomes its delegate) and returns the dialog,
//   autoreleased. A file that cannot be read, or whose root is not a D, gives null and a log line
//   naming the file; open it with ModalLayer::open(), which logs null and does nothing.
// - Binding: a dialog declares its members (name and kind), selectors and timeline callbacks in
//   its constructor (bindMember, bindSelector, bindCallback); "dialogBase" (a Sprite) is declared
//   here. A member the file lacks or gives with the wrong kind is logged and stays null; the steps
//   that use it test it and are skipped.
// - Opening: cascadeDialogBase() when entered, runOpening() when the entry transition has
//   finished ("dialogBase" from scale 0.9 and opacity 0 to 1 and 255 in 0.2 s, then ready).
// - Notifications: observe() registers the dialog; every observer of the dialog is removed when it
//   is exited (and when it is destroyed), so a closed dialog is never called by a later post.
// - Releasing: members and the animation manager are released when the dialog is destroyed, and
//   the sheets and pictures it named with releaseSpriteSheetOnDestroy / releaseTextureOnDestroy
//   are dropped from the engine's caches (sprites still showing them keep drawing).
//
// Handlers bound here capture the dialog: they live in its buttons and timelines, which the dialog
// owns. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "Classes/GameDialog/ModalLayer.h"
#include "Classes/GameDialog/SceneBindings.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/AnimationManagerDelegate.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoadedListener.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/SelectorResolver.h"

class SceneDialog : public ModalLayer,
                    public engine::SelectorResolver,
                    public engine::MemberAssigner,
                    public engine::NodeLoadedListener,
                    public engine::AnimationManagerDelegate {
public:
    // "ccbItems/<className>.ccbi".
    static std::string sceneFileFor(const std::string& className);

    // Adds the other custom classes a dialog's file (or a file it includes) names.
    using ClassRegistrar = std::function<void(engine::LoaderLibrary&)>;

    // See above. D needs a default constructor that SceneDialog may call (declare
    // `friend class SceneDialog;` when it is protected).
    template <class D>
    static D* createFromFile(const std::string& className, const ClassRegistrar& moreClasses = {}) {
        static_assert(std::is_base_of_v<SceneDialog, D>, "dialogs made from scene files derive from SceneDialog");
        engine::SceneReader reader;
        if (moreClasses) moreClasses(reader.getLoaderLibrary());
        reader.getLoaderLibrary().registerClass(className, [] { return static_cast<engine::Node*>(construct<D>()); });
        const std::string file = sceneFileFor(className);
        engine::Node* root = reader.readFile(file);
        return static_cast<D*>(adopt(root, dynamic_cast<D*>(root), reader.getAnimationManager(), className, file));
    }

    const std::string& getSceneFile() const { return _sceneFile; }
    engine::Sprite* getDialogBase() const { return _dialogBase.get(); }
    bool isReady() const { return _ready; }

    // Retains manager and becomes its delegate (the previous one is let go).
    void setAnimationManager(engine::AnimationManager* manager);
    engine::AnimationManager* getAnimationManager() const { return _animationManager.get(); }
    // Runs a timeline of the dialog's scene; false (logged by the manager, or here when there is
    // no manager) when it cannot.
    bool runTimeline(const std::string& name);

    // ---- the reader's interfaces, answered from the declarations ----
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::SelectorHandler resolveMenuSelector(engine::Ref* target, const std::string& name) override;
    engine::SelectorHandler resolveControlSelector(engine::Ref* target, const std::string& name) override;
    engine::CallbackHandler resolveCallback(engine::Ref* target, const std::string& name) override;
    // Stops observing every notification, then ModalLayer's exit.
    void onExit() override;

    // Logs the declared members the file never offered.
    void onNodeLoaded(engine::Node* node, engine::AnimationManager* manager) override;
    // Does nothing; dialogs that react to a timeline's end override it.
    void onTimelineCompleted(engine::AnimationManager* manager, const std::string& name) override;

protected:
    SceneDialog();
    ~SceneDialog() override;

    template <class T>
    void bindMember(const std::string& name, engine::RefPtr<T>& slot) {
        _bindings.member(name, slot);
    }
    // fn is a member of the dialog class D ("onClose" and the like), called with the sender.
    template <class D>
    void bindSelector(const std::string& name, void (D::*fn)(engine::Ref*)) {
        D* self = static_cast<D*>(this);
        _bindings.selector(name, [self, fn](engine::Ref* sender) { (self->*fn)(sender); });
    }
    // A timeline callback ("playMovie"), called with the root of the file.
    template <class D>
    void bindCallback(const std::string& name, void (D::*fn)(engine::Node*)) {
        D* self = static_cast<D*>(this);
        _bindings.callback(name, [self, fn](engine::Node* sender) { (self->*fn)(sender); });
    }
    SceneBindings& bindings() { return _bindings; }
    // Observes a notification until the dialog is exited; fn gets the payload.
    template <class D>
    void observe(const std::string& name, void (D::*fn)(engine::Ref*)) {
        D* self = static_cast<D*>(this);
        engine::NotificationCenter::getInstance().addObserver(observerKey(), name, nullptr,
                                                              [self, fn](engine::Ref* payload) { (self->*fn)(payload); });
    }
    // The key the dialog's observers are registered under (removeAllObservers takes it).
    const void* observerKey() const { return static_cast<const void*>(this); }

    void releaseSpriteSheetOnDestroy(const std::string& plist);
    void releaseTextureOnDestroy(const std::string& file);

    // Cascading opacity for "dialogBase" and every node below it (skipped without it).
    void cascadeDialogBase();
    // "dialogBase" to scale 0.9 and opacity 0, then opening (createFadeInAction() when null) and a
    // call that marks the dialog ready. Without "dialogBase" there is nothing to animate and the
    // dialog is ready at once, so it can still be closed.
    void runOpening(engine::FiniteTimeAction* opening = nullptr);
    void setReady(bool ready) { _ready = ready; }

    // The class name for log lines ("GeneralDialog").
    std::string dialogName() const;

private:
    template <class D>
    static D* construct() {
        D* d = new D();
        if (!d->init()) {
            delete d;
            return nullptr;
        }
        d->autorelease();
        return d;
    }
    static SceneDialog* adopt(engine::Node* root, SceneDialog* dialog, engine::AnimationManager* manager,
                              const std::string& className, const std::string& file);

    SceneBindings _bindings;
    engine::RefPtr<engine::Sprite> _dialogBase;
    engine::RefPtr<engine::AnimationManager> _animationManager;
    std::vector<std::string> _sheetsToRelease;
    std::vector<std::string> _texturesToRelease;
    std::string _sceneFile;
    bool _ready = false;
};
