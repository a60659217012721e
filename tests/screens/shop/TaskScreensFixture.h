// The month card, quest and show-girl screens against the game world: the
// shop fixture with the task services installed, their texts as "T<id>"
// (those taking values show them in brackets), and readers of list rows and
// red points.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkPanel.h"
#include "screens/shop/ShopFixture.h"
#include "tools/testserver/TaskServices.h"

namespace shoptest {

class TaskScreensFixture : public ShopFixture {
protected:
    TaskScreensFixture() : tasks(world) {}

    void SetUp() override {
        ShopFixture::SetUp();
        // Vertical lists bind the rows within a screen's height of their centre.
        savedHeight_ = QuorvelLib::ScreenMetrics::s_deviceHeight;
        QuorvelLib::ScreenMetrics::s_deviceHeight = 320.f;
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        const std::vector<std::pair<int, const char*>> formats = {
            {1417, "T1417(%d)"},    {1529, "T1529(%s)"},    {1110, "T1110(%d,%d)"},
            {1528, "T1528(%d)"},    {1426, "T1426(%s,%d)"}, {1427, "T1427(%s,%d,%d)"},
            {1428, "T1428(%s,%d)"},
        };
        for (const auto& format : formats)
            texts.m_id2String[format.first].m_langString = {format.second};
        data()->setMonthCardList({});
        data()->setTasks({});
    }
    void TearDown() override {
        ShopFixture::TearDown();
        data()->setMonthCardList({});
        data()->setTasks({});
        QuorvelLib::ScreenMetrics::s_deviceHeight = savedHeight_;
    }

    static std::vector<QuorvelLib::ZelkItemDataPtr> rowsIn(QuorvelLib::Scene* screen,
                                                           const std::string& list) {
        auto* panel = screen->getControlByName<QuorvelLib::ZelkPanel>(list);
        if (panel == nullptr || panel->getItemContainer() == nullptr) return {};
        return panel->getItemContainer()->getItemDatas();
    }
    static std::vector<std::string> columnIn(QuorvelLib::Scene* screen, const std::string& list,
                                             const char* key) {
        std::vector<std::string> out;
        for (const auto& row : rowsIn(screen, list)) {
            QuorvelLib::VariantPtr value = row->getValue(key);
            out.push_back(value != nullptr ? value->getStringValue() : "<none>");
        }
        return out;
    }
    // The number a red point shows; "" while it is hidden.
    static std::string redPoint(QuorvelLib::Scene* screen, const std::string& name) {
        engine::Node* point = screen->getControlByName(name);
        if (point == nullptr || !point->isVisible()) return "";
        auto* label =
            dynamic_cast<engine::LabelTTF*>(point->getChildren().front()->getChildren().front());
        return label != nullptr ? label->getString() : "<none>";
    }

    testserver::TaskServices tasks;

private:
    float savedHeight_ = 0.f;
};

}  // namespace shoptest
