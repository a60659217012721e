// Opens the screens of the layers above the screen base by name: the screen
// base, the dialogs and the overlay must open the shop, the login flow or the
// storage without depending on those screens. The screens' target registers
// each screen's creation under its class name at start-up; a creation that
// needs arguments (the setters a call site calls before the screen's init)
// is registered with their types, and a name may be registered once for
// each list of argument types.
//
// An unknown name is logged and opens nothing. The tables are built on
// first use, so registrations may run in any order at start-up.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace QuorvelLib {
class Scene;
}  // namespace QuorvelLib

namespace ferv {

namespace opener_detail {
// Keeps a parameter's type from being deduced.
template <class T>
struct Given {
    using type = T;
};
}  // namespace opener_detail

class ScreenOpener {
public:
    template <class... Args>
    using Factory = std::function<QuorvelLib::Scene*(Args...)>;
    using Kind = std::function<bool(const QuorvelLib::Scene*)>;

    // Registers (or replaces) how the named screen is made from Args.
    template <class... Args>
    static void add(const std::string& name,
                    typename opener_detail::Given<Factory<Args...>>::type create) {
        factories<Args...>()[name] = std::move(create);
    }

    // The named screen made from args, ready to be shown; null when its
    // creation fails or nothing of that name and argument types is
    // registered. The argument types are given, never deduced, so that a call
    // finds the registration made with the same types.
    template <class... Args>
    static QuorvelLib::Scene* create(const std::string& name,
                                     typename opener_detail::Given<Args>::type... args) {
        auto& table = factories<Args...>();
        auto found = table.find(name);
        if (found == table.end() || !found->second) {
            unknown(name);
            return nullptr;
        }
        return found->second(args...);
    }

    // The named screen, made without arguments, pushed onto the stack or put
    // in place of its top; false when nothing was made.
    static bool push(const std::string& name);
    static bool replace(const std::string& name);

    // Registers the test whether a scene is of the named screen class.
    static void addKind(const std::string& name, Kind test);
    // Whether scene is of the named screen class; false for an unknown name.
    static bool isA(const std::string& name, const QuorvelLib::Scene* scene);

private:
    template <class... Args>
    static std::map<std::string, Factory<Args...>>& factories() {
        static std::map<std::string, Factory<Args...>> table;
        return table;
    }
    static void unknown(const std::string& name);
};

}  // namespace ferv
