// Menu items: a node that runs one callback when activated while enabled,
// and the item that shows a normal, a selected and a disabled image.
#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {

// A menu item was activated; the argument is the sender.
using MenuAction = void (Ref::*)(Ref* sender);

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    bool init() override;

    // A bound target is not retained.
    void setTarget(Ref* target, MenuAction handler);
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    Ref* getTarget() const { return target_; }
    MenuAction getHandler() const { return handler_; }

    // Runs the callback with this item as sender; nothing when disabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item's rectangle in its parent's space.
    Rect rect() const;

protected:
    MenuItem() = default;

private:
    Ref* target_ = nullptr;
    MenuAction handler_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled);

    // Each image becomes a child; the item takes the normal image's size.
    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    MenuItemSprite() = default;
    void updateImagesVisibility();

private:
    void replace(Node*& slot, Node* image, int tag);

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    // Null when the normal picture cannot be read; empty names are skipped.
    static MenuItemImage* create(const std::string& normalFile,
                                 const std::string& selectedFile = "",
                                 const std::string& disabledFile = "");
    bool init() override;

protected:
    MenuItemImage() = default;
};

}  // namespace engine
