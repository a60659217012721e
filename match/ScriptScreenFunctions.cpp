/*
 * Lets a Lua chunk steer the screens around it. Most functions start from the running tutorial:
 * its holder scene is looked up anew on each call, a control is fetched from it by name and type,
 * and the setting is applied if that control turned up. A missing tutorial, scene or control makes
 * the call do nothing, or answer -1 or false where a result is pushed. The file functions at the
 * end check a name against the save folder before its path is handed out or its file deleted. The
 * int a Lua function returns is the number of results it left on the stack.
 */
#include "match/ScriptScreenFunctions.h"

#include <lua.hpp>

#include "core/base/ScreenHelpers.h"
#include "core/home/MenuChangeNickName.h"
#include "core/home/MenuMain.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LayoutDocument.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "match/ScnTacticsWindow.h"
#include "match/ScriptArgs.h"
#include "match/ScriptContext.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkDockable.h"
#include "quorvel/controls/ZelkDraggable.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkScrollable.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/FileManager.h"

namespace ferv {

namespace {

using QuorvelLib::TutorialRegistry;
using QuorvelLib::ZelkTutorial;

ZelkTutorial* tutorial() { return TutorialRegistry::s_crtScriptTutorial; }

QuorvelLib::Scene* tutorialScene() {
    ZelkTutorial* running = tutorial();
    return running != nullptr ? running->getHolderScene() : nullptr;
}

// The default scene is evaluated at each call, so a lookup follows the tutorial that runs at that
// moment. Without a scene the answer is null, and callers test for it.
template <class T>
T* tutorialControl(const char* name, QuorvelLib::Scene* scene = tutorialScene()) {
    return scene != nullptr ? scene->getControlByName<T>(name) : nullptr;
}

// The scene is a parameter because UNLOCKSCROLL2 searches a parent of the tutorial's scene; the
// other callers take the default.
void setLock(const char* name, bool locked, QuorvelLib::Scene* scene = tutorialScene()) {
    if (auto* list = tutorialControl<QuorvelLib::ZelkScrollable>(name, scene))
        list->setLockScroll(locked);
}

// The drag and tap flags sit on the card lying in a dock, not on the dock, so a script names the
// dock and this steps through to its child. Both callers test for null.
QuorvelLib::ZelkDraggable* dockedCard(const char* name) {
    auto* dock = tutorialControl<QuorvelLib::ZelkDockable>(name);
    return dock != nullptr ? dock->getDockChild() : nullptr;
}

}  // namespace

int StartResultParticle(lua_State* L) {
    QuorvelLib::NodeContainer* animation = getCurrentResultAnimation();
    if (animation == nullptr) return 0;
    if (auto* particles =
            animation->getControlByName<engine::ParticleSystem>(scriptargs::text(L, 1))) {
        particles->stopSystem();
        particles->resetSystem();
    }
    return 0;
}

// The duels of the card battle's tactics window; nothing without one.
static void callFight(int duel) {
    if (ScnTacticsWindow* window = ScnTacticsWindow::getCurrentTacticsWidow())
        window->callFight(duel);
}

int CallFight0(lua_State*) {
    callFight(0);
    return 0;
}

int CallFight1(lua_State*) {
    callFight(1);
    return 0;
}

int CallFight2(lua_State*) {
    callFight(2);
    return 0;
}

// Pushes -1 when no tutorial runs, so the script gets one integer either way.
int TTP(lua_State* L) {
    ZelkTutorial* running = tutorial();
    const int value = running != nullptr ? running->getTTParam(scriptargs::text(L, 1)) : -1;
    lua_pushinteger(L, value);
    return 1;
}

int RESET_TTP(lua_State* L) {
    if (ZelkTutorial* running = tutorial()) running->setTTParam(scriptargs::text(L, 1), 0);
    return 0;
}

// Ignores its arguments and pushes nothing, so a script that uses its value gets nil.
int SETTID(lua_State*) { return 0; }

int SET_CHECKD(lua_State* L) {
    if (auto* box = tutorialControl<QuorvelLib::ZelkCheckBox>(scriptargs::text(L, 1)))
        box->setChecked(scriptargs::boolean(L, 2));
    return 0;
}

int SCROLLTO(lua_State* L) {
    auto* list = tutorialControl<QuorvelLib::ZelkHList>(scriptargs::text(L, 1));
    if (list == nullptr) return 0;
    const QuorvelLib::ZelkItemContainer* items = list->getItemContainer();
    // The script gives only the horizontal target; the container's present height is passed back
    // so the list does not shift vertically. With the container at y 12 and an argument of -300
    // the target is (-300, 12).
    const float y = items != nullptr ? items->getPositionY() : 0.f;
    list->gotoPosition(engine::Point(scriptargs::number(L, 2), y));
    return 0;
}

int SCROLL_TO_RIGHT(lua_State* L) {
    if (auto* list = tutorialControl<QuorvelLib::ZelkHList>(scriptargs::text(L, 1)))
        list->goRight();
    return 0;
}

int LOCKSCROLL(lua_State* L) {
    setLock(scriptargs::text(L, 1), true);
    return 0;
}

int UNLOCKSCROLL(lua_State* L) {
    setLock(scriptargs::text(L, 1), false);
    return 0;
}

int UNLOCKSCROLL2(lua_State* L) {
    QuorvelLib::Scene* scene = tutorialScene();
    // The second argument counts the parents to climb: 2 reaches the grandparent, 0 or less stays
    // on the tutorial's own scene. Climbing past the topmost scene ends with null, and setLock
    // then does nothing.
    for (int up = scriptargs::integer(L, 2); scene != nullptr && up > 0; --up)
        scene = scene->getParentScene();
    setLock(scriptargs::text(L, 1), false, scene);
    return 0;
}

int TUTORAIL_SCROLLTO(lua_State* L) {
    // The item comes from the tutorial registry, not from the script, which names just the list; 0
    // or less means no target is set.
    const int target = TutorialRegistry::s_curScrollTargetGuid;
    if (target <= 0) return 0;
    if (auto* list = tutorialControl<QuorvelLib::ZelkScrollable>(scriptargs::text(L, 1)))
        list->gotoToItem(target);
    return 0;
}

int SET_DRAG_DRAGGABLE(lua_State* L) {
    if (QuorvelLib::ZelkDraggable* card = dockedCard(scriptargs::text(L, 1)))
        card->setIsDraggable(scriptargs::boolean(L, 2));
    return 0;
}

int SET_DRAG_TAPPABLE(lua_State* L) {
    if (QuorvelLib::ZelkDraggable* card = dockedCard(scriptargs::text(L, 1)))
        card->setIsTappable(scriptargs::boolean(L, 2));
    return 0;
}

int POPTOMAINMENU(lua_State*) {
    QuorvelLib::Director::popSceneToFirst<MenuMain>();
    return 0;
}

int UNFOLD_MANAGE_BTNS(lua_State*) {
    // The cast gives null both without a tutorial and when its scene is some other screen, so the
    // buttons unfold only on a tutorial held by the home screen.
    if (auto* home = dynamic_cast<MenuMain*>(tutorialScene())) home->unfoldManagBtns();
    return 0;
}

int INPUT_NICK_NAME(lua_State*) {
    ui::setTouch(false);
    if (MenuChangeNickName* screen = MenuChangeNickName::create())
        QuorvelLib::Director::pushScene(screen);
    return 0;
}

int isUserLevelReachTo(lua_State* L) {
    const int level = GlobalData::sharedGlobalData()->getUserbase().Level;
    // The bound is inclusive: a level 10 user reaches 10 but not 11.
    lua_pushboolean(L, level >= scriptargs::integer(L, 1));
    return 1;
}

int isCheckBoxChecked(lua_State* L) {
    auto* box = tutorialControl<QuorvelLib::ZelkCheckBox>(scriptargs::text(L, 1));
    // A box that can't be found reads as unchecked; the script can't tell the two apart.
    lua_pushboolean(L, box != nullptr && box->getChecked());
    return 1;
}

namespace {

// Holds no slashes, since one check compares it with a bare path component and the other tests for
// the separator itself.
constexpr const char* kSaveFolder = "save";

// Whether the name's first real component (past empty and "." parts) is the
// save folder.
bool startsInSaveFolder(const std::string& name) {
    // Walks the components until one counts. "./save/a" skips "." and matches "save"; "saves/a"
    // and "a/save" stop at their first part and don't match. An empty name runs out of parts and
    // gives false.
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (!part.empty() && part != ".") return part == kSaveFolder;
        start = end + 1;
    }
    return false;
}

// Whether the path lies in the library's save folder or is that folder.
bool insideSaveFolder(const std::string& path) {
    // The folder name is appended directly, so the library path has to end in a slash.
    const std::string folder = QuorvelLib::FileManager::getLibraryPath() + kSaveFolder;
    if (path.compare(0, folder.size(), folder) != 0) return false;
    // A matching prefix is not enough: a sibling such as "save2" shares it, so the path must end
    // there or go on with a slash.
    return path.size() == folder.size() || path[folder.size()] == '/';
}

}  // namespace

// The saved account list and settings belong to the client alone: a script,
// which may come with server data, is never handed their place.
bool isScriptOwnedName(const char* name) {
    // Null counts as the empty name. The name is tested as written and again as resolved, because
    // a search path may lead into the save folder though the name doesn't start with it.
    const std::string relative = name != nullptr ? name : "";
    if (startsInSaveFolder(relative) ||
        insideSaveFolder(QuorvelLib::FileManager::getFullPath(relative))) {
        engine::log("script: a file function was refused for a name in the save folder");
        return false;
    }
    return true;
}

// A null name passes the check as an empty one, so it has to be replaced again here before a
// string is built from it.
const std::string& getScriptFilePath(const char* name) {
    static std::string lastPath;
    lastPath = isScriptOwnedName(name)
                   ? QuorvelLib::FileManager::getFullPath(name != nullptr ? name : "")
                   : std::string();
    return lastPath;
}

int GetFilePath(lua_State* L) {
    // The text lives in the function's own store, so nothing of ours needs
    // freeing should Lua fail to copy it.
    const char* path = getScriptFilePath(scriptargs::text(L, 1)).c_str();
    // Lua makes its own copy, so a later call that overwrites the store leaves the script's string
    // unchanged. A refused name gives the script an empty string.
    lua_pushstring(L, path);
    return 1;
}

// The shape of the name is checked first, so an unsafe one is turned away before any path is built
// from it.
bool deleteScriptFile(const char* name) {
    const std::string relative = name != nullptr ? name : "";
    if (!engine::LayoutParser::isSafeRelativeName(relative)) {
        engine::log("script: DeleteFile refused for a name outside the library and cache folders");
        return false;
    }
    if (!isScriptOwnedName(name)) return false;
    for (const std::string& folder :
         {QuorvelLib::FileManager::getLibraryPath(), QuorvelLib::FileManager::getCachePath()}) {
        const std::string path = folder + relative;
        // The first folder that has the file decides the result, even if the deletion fails. With
        // copies in both folders, one call removes the library's and leaves the cache's.
        if (QuorvelLib::FileManager::isFileExist(path))
            return QuorvelLib::FileManager::deleteFile(path);
    }
    return false;
}

// Drops the outcome: the script isn't told whether a file was deleted.
int DeleteFile(lua_State* L) {
    deleteScriptFile(scriptargs::text(L, 1));
    return 0;
}

}  // namespace ferv
