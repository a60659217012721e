#pragma once
// Shared pieces of the scrolling-list tests: row layouts of chosen sizes, a
// recorder of the numbered events a list fires, and a touch driver that runs
// one frame after every touch event.
#include <string>
#include <utility>
#include <vector>

#include "ListsTestSupport.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkScrollable.h"

namespace listtests {

// Records (event number, sender) for every event it is registered for.
class EventSink : public engine::Ref {
public:
    static EventSink* create() {
        auto* s = new EventSink();
        s->autorelease();
        return s;
    }
    template <int N>
    void on(engine::Ref* sender) {
        events.push_back({N, sender});
    }
    template <int N>
    void listen(QuorvelLib::EventCollection* source) {
        source->registerEvent(N, this, &EventSink::on<N>);
    }
    int count(int n) const {
        int c = 0;
        for (const auto& e : events)
            if (e.first == n) ++c;
        return c;
    }
    engine::Ref* lastSender(int n) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->first == n) return it->second;
        return nullptr;
    }
    std::vector<std::pair<int, engine::Ref*>> events;
};

// A row layout of the given size with a label "name".
inline std::string sizedLayout(float w, float h) {
    return R"({"root": {"class": "Node", "properties": [{"name": "contentSize", "type": "size", "value": [)" +
           std::to_string(w) + ", " + std::to_string(h) + R"(]}],
      "children": [{"class": "LabelTTF", "member": "name", "properties": [{"name": "string", "type": "text", "value": "-"}]}]}})";
}

class ScrollFixture : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        engine::Director::getInstance()->setDesignResolutionSize(480, 320);
        scene = runScene();
        sink = EventSink::create();
        sink->retain();
    }
    void TearDown() override {
        sink->release();
        ListFixture::TearDown();
    }

    // Writes a layout of that size under res/uis/ctrls/ and names it.
    std::string layout(const std::string& name, float w, float h) {
        const std::string path = "res/uis/ctrls/" + name + ".ccbi";
        resources.write(path, sizedLayout(w, h));
        return path;
    }

    // Rows with ids first .. first + count - 1 of one layout, new.
    static std::vector<QuorvelLib::ZelkItemDataPtr> rows(int count, const std::string& file = kRow,
                                                         int first = 1) {
        std::vector<QuorvelLib::ZelkItemDataPtr> out;
        for (int i = 0; i < count; ++i) {
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setGUID(first + i);
            row->setCCBFile(file);
            out.push_back(row);
        }
        return out;
    }

    // Places a list in the scene with its lower left corner at (x, y) and
    // makes its item container, as its layout loader would.
    template <class L>
    L* place(L* list, float x, float y, float w, float h) {
        list->setContentSize(engine::Size(w, h));
        list->setPosition(engine::Vec2(x, y));
        list->setShowRange(1000.f);
        scene->addChild(list);
        list->initAfterLoadingCCB();
        return list;
    }

    // View point of a point given in the drawing space of the window.
    static engine::Vec2 view(float glX, float glY) { return engine::Vec2(glX, 320.f - glY); }

    engine::Scene* scene = nullptr;
    EventSink* sink = nullptr;
    testsupport::TouchDriver steps{&frames};
};

}  // namespace listtests
