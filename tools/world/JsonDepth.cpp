/*
 * Checks how deeply a JSON text nests, and names the first container that goes too deep. The
 * reader streams events to a handler that keeps one frame per open container, so the depth is the
 * number of frames and the path can be read off them.
 */
#include "tools/world/JsonDepth.h"

#include <utility>
#include <vector>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace world {

namespace {

// Follows the path of the value being read; refuses the first container
// that would go past the limit. The iterative reader keeps the check itself
// off the call stack.
class DepthHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthHandler> {
public:
    explicit DepthHandler(std::string root) : root_(std::move(root)) {}

    // The base handler sends every scalar here, strings included, so list elements that are not
    // containers are counted too.
    bool Default() {
        valueStarts();
        return true;
    }
    bool Key(const char* name, rapidjson::SizeType length, bool) {
        frames_.back().key.assign(name, length);
        return true;
    }
    bool StartObject() { return open(false); }
    bool StartArray() { return open(true); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    bool refused() const { return refused_; }
    std::string path() const {
        std::string out = root_;
        // The outermost frame is the world's own object.
        for (size_t i = 1; i < frames_.size(); ++i) out += step(frames_[i - 1]);
        return out;
    }

private:
    struct Frame {
        bool list = false;
        long index = -1;
        std::string key;
    };

    static std::string step(const Frame& frame) {
        return frame.list ? "[" + std::to_string(frame.index) + "]" : "." + frame.key;
    }

    void valueStarts() {
        // The index starts at -1, so the first element makes it 0.
        if (!frames_.empty() && frames_.back().list) ++frames_.back().index;
    }
    bool open(bool list) {
        // The parent's index moves before the new frame is pushed, or the new list would count
        // itself.
        valueStarts();
        Frame frame;
        frame.list = list;
        frames_.push_back(frame);
        // Exactly kMaxJsonDepth open containers still pass. Returning false stops the reader, and
        // the refused frame stays for path().
        if (static_cast<int>(frames_.size()) > kMaxJsonDepth) {
            refused_ = true;
            return false;
        }
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
    }

    std::string root_;
    std::vector<Frame> frames_;
    bool refused_ = false;
};

}  // namespace

bool withinJsonDepth(const std::string& text, const std::string& root, std::string& path) {
    DepthHandler handler(root);
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
    reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
    // Only depth is judged: text that fails to parse before the limit also gives true, and path is
    // then left untouched.
    if (!handler.refused()) return true;
    path = handler.path();
    return false;
}

}  // namespace world
