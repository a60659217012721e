#pragma once
// The base of every list control: it owns the item container that carries the
// cells, looks rows up by id, switches edit mode, jumps to either end and
// manages an optional navigator thumb.
#include <memory>
#include <string>
#include <vector>

#include "quorvel/controls/ZelkControl.h"
#include "quorvel/lists/ZelkItemData.h"

namespace engine {
class Sprite;
}

namespace QuorvelLib {

class ZelkItem;
class ZelkItemContainer;

class ZelkPanel : public ZelkControl {
public:
    static ZelkPanel* create();

    virtual ZelkItemContainer* getItemContainer() const { return ItemContainer; }
    virtual void setItemContainer(ZelkItemContainer* c) { ItemContainer = c; }
    virtual float getExtraHeight() const { return ExtraHeight; }
    virtual void setExtraHeight(float v) { ExtraHeight = v; }
    virtual float getMoveDeltaXForAction() const { return MoveDeltaXForAction; }
    virtual void setMoveDeltaXForAction(float v) { MoveDeltaXForAction = v; }
    virtual const std::string& getNavigator() const { return Navigator; }
    virtual void setNavigator(const std::string& v) { Navigator = v; }
    virtual const std::string& getNavigatorBar() const { return NavigatorBar; }
    virtual void setNavigatorBar(const std::string& v) { NavigatorBar = v; }
    virtual bool getInNavigating() const { return InNavigating; }
    virtual void setInNavigating(bool v) { InNavigating = v; }
    virtual bool getInShowingNavigator() const { return InShowingNavigator; }
    virtual void setInShowingNavigator(bool v) { InShowingNavigator = v; }
    virtual engine::Sprite* getNavigatorSprite() const { return NavigatorSprite; }
    virtual void setNavigatorSprite(engine::Sprite* s) { NavigatorSprite = s; }
    // Makes the item container once the panel's node is read.
    virtual void initAfterLoadingCCB();
    // The vertical list places the navigator; the panel has nothing to place.
    virtual void setNavigatorPosition() {}
    // Whether a touch at a view point starts dragging the navigator.
    virtual bool checkNavigatorMode(const engine::Vec2& viewPoint);

    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void showNavigator();
    void hideNavigator();
    bool getIsEditMode() const;
    void setIsEditMode(bool editMode);
    // Null when the id is not in the id map.
    ZelkItemData* getItemDataByGuid(int id) const;
    ZelkItem* getItemByGuid(int id) const;
    // Jumps without animation; scrolls and bounces on the container stop.
    void goTop();
    void goBottom();
    void goLeft();
    void goRight();
    // Ticked rows in list order, leaving out those already deleted.
    std::shared_ptr<std::vector<ZelkItemDataPtr>> getAllDeleteCheckedItemDatas() const;

protected:
    ZelkPanel() = default;
    // Sorts the rows when asked and hands them to the container marked as being
    // added; the caller then lays them out its own way. Nothing without a container.
    void addRowsAsAdding(std::vector<ZelkItemDataPtr>& rows, bool sort, bool ascending);

    ZelkItemContainer* ItemContainer = nullptr;
    float ExtraHeight = 0.f;
    float MoveDeltaXForAction = 0.f;
    std::string Navigator;
    std::string NavigatorBar;
    bool InNavigating = false;
    bool InShowingNavigator = false;
    engine::Sprite* NavigatorSprite = nullptr;
};

}  // namespace QuorvelLib
