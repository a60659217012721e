// The shop of bundles paid with betting money, shared by the betting hub's
// shop tab and the betting-money shop screen: the rows of player packs and
// goods, their two sides, the confirmation and purchase of a bundle and the
// replies of both calls. The screen owns it and forwards its callbacks.
#pragma once

#include <functional>
#include <string>

#include "core/base/MessageBox.h"
#include "quorvel/net/HttpResponce.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

namespace QuorvelLib {
class ZelkHList;
class ZelkItem;
}  // namespace QuorvelLib

namespace ferv {

class MenuCommon;

class GamblingShop {
public:
    static constexpr int kGetBundles = 8005;
    static constexpr int kTransaction = 8006;
    static constexpr int kListDataBindEvent = 10242;
    static constexpr int kPlayerPack = 1;
    static constexpr int kGoods = 2;
    // The row category: the side shown.
    static constexpr int kFace = 0;
    static constexpr int kBack = 1;
    static constexpr int kNoBundle = -1;
    static constexpr const char* kPlayerRowFile = "res/uis/ctrls/CtrlPlayerPack.ccbi";
    static constexpr const char* kGoodsRowFile = "res/uis/ctrls/CtrlGoodsPack.ccbi";
    static constexpr const char* kMoneyIcon = "res/images/resui/icon/30089.png";
    static constexpr const char* kGoodsBackground = "res/images/ui/shop/shop_ui_03.png";

    // What a reply was.
    enum class Reply { NotOurs, Bundles, Transaction, Refused };

    explicit GamblingShop(MenuCommon* screen) : screen_(screen) {}

    // The bundle list, without the loading hint.
    void requestBundles();
    // The rows of the stored bundle list into the list (already bound to its
    // data event by the screen).
    void fill(QuorvelLib::ZelkHList* list);

    // Row sides.
    static void showSide(engine::Ref* boundCell);
    // Turns the row holding the sender: a quarter turn by deltaZ degrees
    // (90 to the back, -90 to the face), middle, the quarter turn that
    // brings it flat again, end.
    static void turn(engine::Ref* sender, const std::function<void(engine::Node*)>& middle,
                     const std::function<void(engine::Node*)>& end, float deltaZ = 90.f);
    static void toBack(engine::Node* cell);
    static void toBackEnd(engine::Node* cell);
    static void toFace(engine::Node* cell);
    static void toFaceEnd(engine::Node* cell);

    // Checks the bundle of the sender's buy button and asks the user; the
    // box's confirm button calls onBuy on the screen.
    template <class T>
    void confirm(engine::Ref* sender, T* screen, void (T::*onBuy)(engine::Ref*)) {
        std::string title, message;
        if (!prepare(sender, title, message)) return;
        MessageBox::showYesNo(title.c_str(), message.c_str(), screen, onBuy, nullptr);
    }
    // Sends the purchase of the bundle confirmed last.
    void buy();
    // Applies a reply of 8005 or 8006 and says which it was.
    Reply handle(HttpResponce* record);

    int getBuyingIndex() const { return buying_; }

private:
    bool prepare(engine::Ref* sender, std::string& title, std::string& message);
    Reply onBundles(HttpResponce* record);
    Reply onTransaction(HttpResponce* record);

    MenuCommon* screen_;
    // The position in the bundle list of the bundle being bought.
    int buying_ = kNoBundle;
};

}  // namespace ferv
