/*
 * Turns a layout file into the content of a screen, using one table that pairs layout class names
 * with functions supplying node loaders. registerExtraNodeLoaders copies the table into the shared
 * node-loader library, and loadCCB hands that same library to its reader, so registration has to
 * run before the first layout that names one of these classes. loadCCB readies the screen's
 * handlers and timeline player, reads the node graph, then attaches, sizes and scales it. Failures
 * are reported through a single string shared by all screens.
 */
#include "quorvel/scene/LayoutLoader.h"

#include "engine/LayoutReader.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/TimelineManager.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/AutoAnchorPoint.h"
#include "quorvel/controls/LayoutMarkers.h"
#include "quorvel/controls/RotateNode.h"
#include "quorvel/controls/ZelkAutoSizer.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/controls/ZelkButton.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkCircleSprite.h"
#include "quorvel/controls/ZelkDockable.h"
#include "quorvel/controls/ZelkDraggable.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkMap.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/controls/ZelkPreloadImage.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/controls/ZelkScript.h"
#include "quorvel/controls/ZelkScriptTrigger.h"
#include "quorvel/controls/ZelkScrollView.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "quorvel/controls/ZelkSpriteClipper.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/controls/ZelkTranspartButton.h"
#include "quorvel/controls/ZelkTutorialDialog.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkGroupList.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkLantern.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/lists/ZelkScrollPicker.h"
#include "quorvel/scene/Scene.h"

namespace QuorvelLib {

namespace {

std::string& lastError() {
    static std::string error;
    return error;
}

// Gives every loader class the same plain function type, which lets the table store an address
// instead of a loader. L::loader() runs when a row's function is called, not when the table is
// built.
template <class L>
engine::NodeLoader* make() {
    return L::loader();
}

}  // namespace

// The names are those used in layouts and need not match the C++ types: RotatingNode goes with
// RotateNodeLoader and AutoSizer with ZelkAutoSizerLoader. Changing a string to fit its type would
// break layouts that carry the present name.
const std::vector<LayoutLoader::Registration>& LayoutLoader::registrations() {
    // The library's node types in the order of the layout class table; each
    // later type is added at its place in this list.
    static const std::vector<Registration> rows = {
        {"ZelkLabel", &make<ZelkLabelLoader>},                      // 1
        {"ZelkMemo", &make<ZelkMemoLoader>},                        // 2
        {"ZelkTextEditBox", &make<ZelkTextEditBoxLoader>},          // 3
        {"AnimActParam", &make<AnimActParamLoader>},                // 4
        {"ZelkMap", &make<ZelkMapLoader>},                          // 5
        {"Actor", &make<ActorLoader>},                              // 6
        {"ZelkScriptTrigger", &make<ZelkScriptTriggerLoader>},      // 7
        {"CollisionBox", &make<CollisionBoxLoader>},                // 8
        {"AttackBox", &make<AttackBoxLoader>},                      // 9
        {"VirtualPoint", &make<VirtualPointLoader>},                // 10
        {"VirtualActor", &make<VirtualActorLoader>},                // 11
        {"PartHolder", &make<PartHolderLoader>},                    // 12
        {"AutoAnchorPoint", &make<AutoAnchorPointLoader>},          // 13
        {"ZelkList", &make<ZelkListLoader>},                        // 14
        {"ZelkButton", &make<ZelkButtonLoader>},                    // 15
        {"ZelkHList", &make<ZelkHListLoader>},                      // 16
        {"ZelkGrid", &make<ZelkGridLoader>},                        // 17
        {"ZelkGroupList", &make<ZelkGroupListLoader>},              // 18
        {"ZelkCheckBox", &make<ZelkCheckBoxLoader>},                // 19
        {"ZelkWebImage", &make<ZelkWebImageLoader>},                // 20
        {"ZelkTranspartButton", &make<ZelkTranspartButtonLoader>},  // 21
        {"ZelkDockable", &make<ZelkDockableLoader>},                // 22
        {"ZelkDraggable", &make<ZelkDraggableLoader>},              // 23
        {"ZelkProgressBar", &make<ZelkProgressBarLoader>},          // 24
        {"ZelkSimpleButton", &make<ZelkSimpleButtonLoader>},        // 25
        {"RotatingNode", &make<RotateNodeLoader>},                  // 26
        {"ZelkSpriteClipper", &make<ZelkSpriteClipperLoader>},      // 27
        {"ZelkScrollPicker", &make<ZelkScrollPickerLoader>},        // 28
        {"ZelkScript", &make<ZelkScriptLoader>},                    // 29
        {"ZelkScrollView", &make<ZelkScrollViewLoader>},            // 30
        {"ZelkTutorial", &make<ZelkTutorialLoader>},                // 31
        {"ZelkTutorialDialog", &make<ZelkTutorialDialogLoader>},    // 32
        {"ZelkCircleSprite", &make<ZelkCircleSpriteLoader>},        // 33
        {"AutoSizer", &make<ZelkAutoSizerLoader>},                  // 34
        {"ZelkLantern", &make<ZelkLanternLoader>},                  // 35
        {"ZelkBMLabel", &make<ZelkBMLabelLoader>},                  // 36
        {"ZelkStringLantern", &make<ZelkStringLanternLoader>},      // 37
        {"ZelkPreloadImage", &make<ZelkPreloadImageLoader>},        // 38
    };
    return rows;
}

void LayoutLoader::registerExtraNodeLoaders() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    for (const Registration& row : registrations())
        library->registerNodeLoader(row.className, row.loader());
}

// Empty after a successful load; after a failed one it holds the reader's text until the next load
// clears it. The result refers to the shared string, so copy it to keep it.
const std::string& LayoutLoader::getLastError() { return lastError(); }

void LayoutLoader::loadCCB(Scene* screen, const std::string& path) {
    if (!screen) return;
    lastError().clear();
    // The name tables must be filled before the file is read, because Scene's resolve methods look
    // a handler name up once, when asked, and a name registered later would already have yielded
    // an empty handler.
    screen->setSelectorHander(screen);
    screen->registerCommonCallBackFuncs();
    screen->registerCallBackFuncs();

    engine::LayoutReader* reader = engine::LayoutReader::create(
        engine::NodeLoaderLibrary::getInstance(), screen, screen, nullptr);
    reader->retain();
    // Set before the read, so that the timelines in the file end up in the player the screen
    // already holds.
    screen->setAnimationManager(reader->getTimelineManager());
    reader->setRootPath(kRootPath);
    engine::Node* root = reader->readNodeGraphFromFile(path, screen);
    // Copied now because the reader is let go below.
    if (!root) lastError() = reader->getLastError();
    // The root outlives the reader: the screen takes it before the reader goes.
    if (root) {
        screen->addChild(root);
        // Taken before the scale is applied: a 640 by 960 root with s_initScale at 0.5 still gives
        // the screen a size of 640 by 960.
        screen->setContentSize(root->getContentSize());
    }
    reader->release();
    // The sizer runs while the root still has the scale it was loaded with; it also runs when
    // nothing was read.
    ZelkAutoSizer::dosizer(screen);
    if (root) root->setScale(Scene::s_initScale);
}

}  // namespace QuorvelLib
