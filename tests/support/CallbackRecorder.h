// The one recorder of callbacks, hooks and events for every test.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace testsupport {

// Records named calls with their arguments as text, so tests can ask how
// often and in which order callbacks ran instead of restating the code.
class CallbackRecorder {
public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
    };

    void record(const std::string& name, std::vector<std::string> args = {}) {
        calls_.push_back({name, std::move(args)});
    }
    template <class... A>
    void operator()(const std::string& name, const A&... args) {
        record(name, {toText(args)...});
    }
    // A callable that records `name` with whatever it is called with.
    template <class... A>
    std::function<void(A...)> callback(const std::string& name) {
        return [this, name](A... args) { record(name, {toText(args)...}); };
    }

    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (const Call& c : calls_)
            if (c.name == name) ++n;
        return n;
    }
    std::size_t total() const { return calls_.size(); }
    bool empty() const { return calls_.empty(); }
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call& c : calls_) out.push_back(c.name);
        return out;
    }
    // The names in order, one blank between them: "A.exit B.enter".
    std::string joined() const {
        std::string out;
        for (const Call& c : calls_) out += (out.empty() ? "" : " ") + c.name;
        return out;
    }
    // The arguments of the last call of that name; empty when never called.
    std::vector<std::string> lastArgs(const std::string& name) const {
        for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
            if (it->name == name) return it->args;
        return {};
    }
    // True when the names occur in this order (other calls may come between).
    bool calledInOrder(const std::vector<std::string>& expected) const {
        std::size_t i = 0;
        for (const Call& c : calls_)
            if (i < expected.size() && c.name == expected[i]) ++i;
        return i == expected.size();
    }
    void clear() { calls_.clear(); }

    template <class T>
    static std::string toText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_convertible_v<const T&, std::string>) {
            return std::string(value);
        } else if constexpr (IsStreamable<T>::value) {
            std::ostringstream out;
            out << value;
            return out.str();
        } else {
            return "?";
        }
    }

private:
    template <class T, class = void>
    struct IsStreamable : std::false_type {};
    template <class T>
    struct IsStreamable<
        T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
        : std::true_type {};

    std::vector<Call> calls_;
};

}  // namespace testsupport
