#pragma once
// A list cell: a control that loads one row layout file and shows the content
// of whichever row it is linked to. Pooled cells belong to an item container;
// cells are also used alone, and the binder nests them into part holders.
#include <string>

#include "engine/LayoutInterfaces.h"
#include "quorvel/base/AnimationPlayer.h"
#include "quorvel/controls/ZelkControl.h"

namespace engine {
class Sprite;
}

namespace QuorvelLib {

class ZelkItemData;
class ZelkPanel;

class ZelkItem : public ZelkControl, public AnimationPlayer {
public:
    static ZelkItem* create();
    ~ZelkItem() override;

    virtual ZelkItemData* getLinkItemData() const { return LinkItemData; }
    virtual void setLinkItemData(ZelkItemData* row) { LinkItemData = row; }
    virtual bool getManualControl() const { return ManualControl; }
    virtual void setManualControl(bool v) { ManualControl = v; }
    virtual const std::string& getCCBFile() const { return ccbFile; }
    virtual void setCCBFile(const std::string& file) { ccbFile = file; }
    // Only the sprites among the named controls take it; the cell keeps its own.
    void setOpacity(uint8_t opacity) override;

    // Builds the cell from a layout file; callbacks of its controls go to
    // resolver. A file that cannot be read leaves the cell empty.
    void loadCCB(const char* file, engine::LayoutSelectorResolver* resolver);
    // Plays the linked row's timelines and binds its key-values onto the cell.
    void bindItemContents(bool editMode);
    // An edit-mode hook; the plain cell changes nothing.
    virtual void showEffect(bool editMode);
    // The parent of the cell's parent when that is a panel.
    ZelkPanel* getPanel() const;

    // The nearest ancestor cell of node (not node itself); null when none.
    static ZelkItem* findParentZelkItem(engine::Node* node);
    // That cell's row; null outside any cell.
    static ZelkItemData* findParentZelkItemData(engine::Node* node);

    // The named control when it is itself a control container, given a copy
    // of this cell's names first so that they resolve inside it.
    NodeContainer* getNodeContainerControl(const char* controlName);

    // Loads "path[:width:height]" into sprite, keeping its anchor point; with
    // a width and height the sprite is scaled to that size.
    static void onLoadImage(engine::Sprite* sprite, const std::string& spec);

    // Names row layouts may give their check boxes; they do nothing.
    void onCheckBoxHide(engine::Ref* sender);
    void onCheckBoxChange(engine::Ref* sender);

    void cleanup() override;
    // A cell of a clipping panel that lies wholly outside the panel is skipped.
    void visit(engine::Recorder& recorder, const engine::AffineTransform& parentToWorld) override;

protected:
    ZelkItem() = default;

    ZelkItemData* LinkItemData = nullptr;
    bool ManualControl = false;
    std::string ccbFile;
};

}  // namespace QuorvelLib
