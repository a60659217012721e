// The script functions that act on screens and files rather than on a
// match: the running script tutorial's parameters and the controls of its
// scene, the home and nickname screens, the user's level, the result
// animation's particles, resource paths and deletions. Each takes its
// arguments from the Lua stack as ScriptArgs.h reads them.
#pragma once

#include <string>

struct lua_State;

namespace ferv {

int StartResultParticle(lua_State* L);
// The legacy card battle's tactics window is never opened by this client:
// without a window the three do nothing.
int CallFight0(lua_State* L);
int CallFight1(lua_State* L);
int CallFight2(lua_State* L);
int TTP(lua_State* L);
int RESET_TTP(lua_State* L);
int SETTID(lua_State* L);
int SET_CHECKD(lua_State* L);
int SCROLLTO(lua_State* L);
int SCROLL_TO_RIGHT(lua_State* L);
int LOCKSCROLL(lua_State* L);
int UNLOCKSCROLL(lua_State* L);
int UNLOCKSCROLL2(lua_State* L);
int TUTORAIL_SCROLLTO(lua_State* L);
int SET_DRAG_DRAGGABLE(lua_State* L);
int SET_DRAG_TAPPABLE(lua_State* L);
int POPTOMAINMENU(lua_State* L);
int UNFOLD_MANAGE_BTNS(lua_State* L);
int INPUT_NICK_NAME(lua_State* L);
int isUserLevelReachTo(lua_State* L);
int isCheckBoxChecked(lua_State* L);
int GetFilePath(lua_State* L);
int DeleteFile(lua_State* L);

// False, logged, for a name in the library's save folder or below it (the
// saved logins): no script file function reaches there.
bool isScriptOwnedName(const char* name);
// The full path of a resource name through the search paths; the text stays
// as it is until the next call. Empty for a name in the save folder.
const std::string& getScriptFilePath(const char* name);
// Deletes a file named relative to the library folder, or else to the cache
// folder, when it exists there. Scripts come from data, so a name that is
// absolute, climbs with "..", holds a backslash or a control character is
// refused and logged, and so is one in the save folder. True when a file was
// deleted.
bool deleteScriptFile(const char* name);

}  // namespace ferv
