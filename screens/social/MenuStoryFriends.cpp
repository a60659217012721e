/*
 * Shows the friends attached to a spot on another screen and lets the user open them.
 * showFriendNodes dresses the floating avatar there, and openFriends decides what a press leads
 * to: the profile for one friend, a grid of all for several. The grid is an instance of this class
 * that gets its own list before initialisation, sizes itself to it and opens the profile of the
 * friend selected. The chosen friend reaches the profile screen through the current brief in
 * GlobalData.
 */
#include "screens/social/MenuStoryFriends.h"

#include <algorithm>
#include <memory>

#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scale9Sprite.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "screens/social/MenuUserDetail.h"

namespace ferv {

namespace {

constexpr int kFriendsText = 95;

}  // namespace

// Updates the friend controls of a holder and can be called again on the same one: each call sets
// the visibility anew and restarts the floating. One friend shows avatar and name; several show
// the first one's avatar and the number of friends.
void MenuStoryFriends::showFriendNodes(
    QuorvelLib::NodeContainer* holder,
    const std::vector<kickvale::structs::structUserBriefBase>& friends, int tag) {
    engine::Node* parent = holder->getControlByName("favatarsnodeparent");
    if (parent == nullptr) return;
    // The tag carries the number of friends and is written before the empty case returns, so a
    // hidden parent reads 0.
    parent->setTag(static_cast<int>(friends.size()));
    engine::Node* select = holder->getControlByName("btnSelectFriends");
    if (friends.empty()) {
        parent->setVisible(false);
        if (select != nullptr) select->setVisible(false);
        return;
    }
    if (select != nullptr) {
        select->setVisible(true);
        // The caller's tag goes onto the button, so a press handler can tell which spot it belongs
        // to.
        select->setTag(tag);
    }
    parent->setVisible(true);
    if (engine::Node* anchor = holder->getControlByName("nodeBtn"))
        parent->setPositionY(-anchor->getPositionY());
    if (engine::Node* floating = holder->getControlByName("favatarsnode")) {
        // Position and actions are reset before the floating starts again; otherwise a repeated
        // call would add a second movement and start from wherever the first had brought the node.
        floating->setPosition(engine::Vec2(0.f, 0.f));
        floating->stopAllActions();
        QuorvelLib::flowNode(floating, 4.f, 1.f);
    }
    const bool several = friends.size() > 1;
    ui::showControl(holder, "nodeMulti", several);
    ui::showControl(holder, "favatar", !several);
    GlobalData* data = GlobalData::sharedGlobalData();
    if (several) {
        data->setAvatar(friends.front().Profile.c_str(), holder, "favatarm");
        const std::string format = ui::textOf(kFriendsText);
        ui::setLabel(holder, "fname",
                     QuorvelLib::safe_format(format, {static_cast<int>(friends.size())}));
    } else {
        data->setAvatar(friends.front().Profile.c_str(), holder, "favatar");
        ui::setLabel(holder, "fname", friends.front().Name);
    }
}

void MenuStoryFriends::openFriends(
    const std::vector<kickvale::structs::structUserBriefBase>& friends) {
    if (friends.empty()) return;
    if (friends.size() == 1) {
        GlobalData::sharedGlobalData()->setCurUserBrief(friends.front());
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(MenuUserDetail::create());
        return;
    }
    MenuStoryFriends* grid = create_noinit();
    // onInit reads friends_, so the list has to be set between create_noinit and doinit.
    grid->setFriends(friends);
    if (!grid->doinit()) return;
    grid->checkOrientation();
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(grid);
}

bool MenuStoryFriends::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "friends grid")) return false;
    setShouldRenderParent(true);
    engine::Node* sizeNode = getControlByName("nodeSize");
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grdFriends");
    // A layout without these controls still opens, only without cells, and the user can go back.
    if (sizeNode == nullptr || grid == nullptr || grid->getItemContainer() == nullptr) return true;
    const int n = static_cast<int>(friends_.size());
    const float w = sizeNode->getContentSize().width;
    const float h = sizeNode->getContentSize().height;
    // Rounds up: kColumns friends fill one row, and one more makes two.
    const int rows = (n + kColumns - 1) / kColumns;
    // A single row is only as wide as its friends, so two friends give a grid two cells wide with
    // no gap at the side.
    const int columns = rows > 1 ? kColumns : n;
    const float width = static_cast<float>(columns) * w;
    // At most three rows show; the rest scroll.
    const float height = static_cast<float>(std::min(rows, kVisibleRows)) * h;
    grid->setContentSize(engine::Size(width, height));
    // The background is larger than the grid by a twentieth of a cell in each direction.
    if (auto* bg = getControlByName<engine::Scale9Sprite>("bg"))
        bg->setPreferredSize(engine::Size(width + w / 20.f, height + h / 20.f));
    // Moves the holder left by half the width and up by half the height, which keeps the grid
    // centred when it grows from its top left corner.
    if (engine::Node* holder = getControlByName("friend"))
        holder->setPosition(engine::Vec2(-width / 2.f, height / 2.f));
    grid->setColsCount(columns);
    std::vector<QuorvelLib::ZelkItemDataPtr> cells;
    GlobalData* data = GlobalData::sharedGlobalData();
    for (int i = 0; i < n; ++i) {
        auto cell = std::make_shared<QuorvelLib::ZelkItemData>();
        cell->setCCBFile(kCellFile);
        // The GUID is the index into friends_, not a user id; onSelect uses it to find the friend,
        // so friends_ must keep its order while the grid is open.
        cell->setGUID(i);
        data->setAvatarData(friends_[static_cast<size_t>(i)].Profile.c_str(), cell.get(), "");
        cell->append("name.String", friends_[static_cast<size_t>(i)].Name.c_str());
        cells.push_back(cell);
    }
    ui::fillList(grid, this, cells, ui::ListSetup().clear().withClip(true).animation(-1));
    return true;
}

void MenuStoryFriends::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuStoryFriends::onBack);
    registerControlEventHandle("onSelect", &MenuStoryFriends::onSelect);
}

void MenuStoryFriends::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuStoryFriends::onSelect(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* cell =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    // Refuses a missing cell and an index outside the list: with 5 friends the GUIDs 0 to 4 pass.
    // The sign is tested first, as a negative value would turn into a huge one in the cast.
    if (cell == nullptr || cell->getGUID() < 0 ||
        static_cast<size_t>(cell->getGUID()) >= friends_.size())
        return;
    GlobalData::sharedGlobalData()->setCurUserBrief(friends_[static_cast<size_t>(cell->getGUID())]);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuUserDetail::create());
}

}  // namespace ferv
