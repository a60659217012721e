/*
 * Implements menu entries that run a handler when activated and show one of up to three images for
 * their state. The base item keeps the enabled flag and the handlers; the sprite item adds image
 * slots, which are filled through replace and shown or hidden by updateImagesVisibility and the
 * selection calls. The image item only builds sprites from file names and hands them to the sprite
 * item. The slots are plain pointers, and an image stays alive through the node it is a child of.
 */
#include "engine/MenuItem.h"

#include "engine/Sprite.h"

namespace engine {

MenuItem* MenuItem::create() {
    MenuItem* m = new MenuItem();
    if (m->init()) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool MenuItem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// The target is stored without taking a reference, so it must outlive the item or be cleared
// before it goes.
void MenuItem::setTarget(Ref* target, MenuAction handler) {
    target_ = target;
    handler_ = handler;
}

// Does nothing while the item is disabled. If both a callback and a target are set, both run, the
// callback first.
void MenuItem::activate() {
    if (!enabled_) return;
    // The callback may drop the last reference of this item.
    retain();
    if (callback_) callback_(this);
    if (target_ && handler_) (target_->*handler_)(this);
    release();
}

Rect MenuItem::rect() const { return getBoundingBox(); }

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    MenuItemSprite* m = new MenuItemSprite();
    if (m->initWithNormalSprite(normal, selected, disabled)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled) {
    if (!MenuItem::init()) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// Puts image into the slot and removes the old one. The slot is a reference to one of the three
// members, so it is overwritten before the comparison below; the old node is then removed only if
// no other slot still uses it. A null image just empties the slot. An image that already has a
// parent stays there and does not get the tag.
void MenuItemSprite::replace(Node*& slot, Node* image, int tag) {
    if (image == slot) return;
    // One node may serve as two images; it joins the item once.
    if (image && !image->getParent()) {
        image->setAnchorPoint(Vec2(0, 0));
        addChild(image, 0, tag);
    }
    // An image may have been moved under another node of the item since.
    Node* old = slot;
    slot = image;
    if (old && old != normal_ && old != selectedImage_ && old != disabled_)
        old->removeFromParentAndCleanup(true);
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(normal_, image, 1);
    // The item takes its size from the normal image. Setting null keeps the last size.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replace(selectedImage_, image, 2);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replace(disabled_, image, 3);
    updateImagesVisibility();
}

// Without a selected image the normal one stays visible, so the item never goes blank when
// pressed.
void MenuItemSprite::selected() {
    MenuItem::selected();
    if (!normal_) return;
    if (disabled_) disabled_->setVisible(false);
    if (selectedImage_) {
        normal_->setVisible(false);
        selectedImage_->setVisible(true);
    } else {
        normal_->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (!normal_) return;
    normal_->setVisible(true);
    if (selectedImage_) selectedImage_->setVisible(false);
    if (disabled_) disabled_->setVisible(false);
}

void MenuItemSprite::setEnabled(bool enabled) {
    // Returning early keeps a repeated call from resetting the images of an item that is selected
    // at the moment.
    if (isEnabled() == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Shows the resting state, not the selected one. A disabled item without a disabled image falls
// back to the normal image.
void MenuItemSprite::updateImagesVisibility() {
    if (isEnabled()) {
        if (normal_) normal_->setVisible(true);
        if (selectedImage_) selectedImage_->setVisible(false);
        if (disabled_) disabled_->setVisible(false);
    } else if (disabled_) {
        if (normal_) normal_->setVisible(false);
        if (selectedImage_) selectedImage_->setVisible(false);
        disabled_->setVisible(true);
    } else {
        if (normal_) normal_->setVisible(true);
        if (selectedImage_) selectedImage_->setVisible(false);
    }
}

// Passed to the images directly, which also reaches an image sitting under another node.
void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setOpacity(opacity);
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setColor(color);
}

MenuItemImage* MenuItemImage::create() {
    MenuItemImage* m = new MenuItemImage();
    if (m->init()) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

// Only the normal picture is required. A selected or disabled file that is left empty or gives no
// sprite leaves its slot null, and the item falls back to the normal image.
MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile) {
    Sprite* normal = Sprite::create(normalFile);
    if (!normal) return nullptr;
    Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    MenuItemImage* m = new MenuItemImage();
    if (m->initWithNormalSprite(normal, selected, disabled)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

// Goes through the same setup with empty slots, so images can be set later. The base calls
// MenuItem::init() by its qualified name, so this override is not entered again.
bool MenuItemImage::init() { return initWithNormalSprite(nullptr, nullptr, nullptr); }

}  // namespace engine
