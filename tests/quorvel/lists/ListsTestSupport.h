#pragma once
// A small row layout on disk and the loaders it needs, shared by the list
// tests.
#include <string>

#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/LayoutLoader.h"
#include "support/EngineFixture.h"

namespace listtests {

// 100 x 40 points, two timelines ("intro", "idle"), a label "name", a
// sprite "icon" and a progress bar "bar".
inline const char* rowLayoutText() {
    return R"({
    "sequences": [{"id": 0, "name": "intro", "duration": 1}, {"id": 1, "name": "idle", "duration": 1}],
    "root": {"class": "Node", "properties": [{"name": "contentSize", "type": "size", "value": [100, 40]}],
      "children": [
        {"class": "LabelTTF", "member": "name", "properties": [{"name": "string", "type": "text", "value": "-"}]},
        {"class": "Sprite", "member": "icon"},
        {"class": "ZelkProgressBar", "member": "bar"}]}})";
}

// Another layout of a different size, for pool-key tests.
inline const char* wideLayoutText() {
    return R"({"root": {"class": "Node", "properties": [{"name": "contentSize", "type": "size", "value": [200, 60]}]}})";
}

class ListFixture : public testsupport::EngineFixture {
protected:
    static constexpr const char* kRow = "res/uis/ctrls/row.ccbi";
    static constexpr const char* kWide = "res/uis/ctrls/wide.ccbi";

    void SetUp() override {
        EngineFixture::SetUp();
        // The library's own table, so that the shared registration order stays
        // the table's whatever test runs first.
        QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
        resources.write(kRow, rowLayoutText());
        resources.write(kWide, wideLayoutText());
    }

    // A row of the given id, layout and rectangle.
    static QuorvelLib::ZelkItemDataPtr makeRow(int id, float y = 0.f, float height = 40.f,
                                               const char* file = kRow) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setGUID(id);
        row->setCCBFile(file);
        row->setLBPos(engine::Point(0.f, y));
        row->setSize(engine::Size(100.f, height));
        return row;
    }
};

}  // namespace listtests
