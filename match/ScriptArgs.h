// Reading the arguments of a script function without raising a Lua error:
// an error would unwind through the client's own frames. An argument of the
// wrong type, or a missing one, counts as the default. None of these
// allocates inside Lua.
#pragma once

#include <cfloat>
#include <climits>

#include <lua.hpp>

namespace ferv {
namespace scriptargs {

// Only real text; a number is not turned into text in place.
inline const char* text(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : "";
}

inline int integer(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) return 0;
    const lua_Number n = lua_tonumber(L, index);
    if (n != n) return 0;
    if (n >= static_cast<lua_Number>(INT_MAX)) return INT_MAX;
    if (n <= static_cast<lua_Number>(INT_MIN)) return INT_MIN;
    return static_cast<int>(n);
}

inline float number(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) return 0.f;
    const lua_Number n = lua_tonumber(L, index);
    if (n != n) return 0.f;
    if (n >= static_cast<lua_Number>(FLT_MAX)) return FLT_MAX;
    if (n <= static_cast<lua_Number>(-FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(n);
}

inline bool boolean(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TBOOLEAN && lua_toboolean(L, index) != 0;
}

}  // namespace scriptargs
}  // namespace ferv
