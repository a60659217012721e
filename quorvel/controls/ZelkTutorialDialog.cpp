/*
 * Fills a tutorial step's actor with a speaker name, a message and an avatar, and fades in a dark
 * layer behind it. The base step drives opening and closing; loadTutorialEx is the point where it
 * lets this class fill the actor before the step is shown. Text comes either straight from the
 * layout or by id from the text table, and the delegate may reformat the message and adjust the
 * actor. One dimming layer is shared by the dialogs and moves to whichever opened last.
 */
#include "quorvel/controls/ZelkTutorialDialog.h"

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorialDelegate.h"
#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

engine::LayerColor* ZelkTutorialDialog::s_blackAlphaLayer = nullptr;

namespace {

const float kDimSeconds = 0.5f;
const uint8_t kDimOpacity = 150;

// Handles both label types, so the layout can use either. A missing node gives null in both casts
// and is skipped, as is a node of another type.
void setLabelText(engine::Node* node, const std::string& text) {
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(node)) {
        ttf->setString(text);
    } else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(node)) {
        bm->setString(text);
    }
}

}  // namespace

ZelkTutorialDialog* ZelkTutorialDialog::create() {
    auto* dialog = new ZelkTutorialDialog();
    return finishCreate(dialog, dialog->init());
}

// Takes the place of the base registration and does not call it, so dialog layouts use "onClose"
// for control events and "onEnd" for timeline calls.
void ZelkTutorialDialog::registerCallBackFuncs() {
    registerControlEventHandle("onClose", &ZelkTutorialDialog::onClose);
    registerCallFuncHandle("onEnd", &ZelkTutorialDialog::onEnd);
}

void ZelkTutorialDialog::onCreateTutorialActor() { ZelkTutorial::onCreateTutorialActor(); }

void ZelkTutorialDialog::onClose(engine::Ref*, unsigned) { closeStep(); }

// Goes through the virtual onClose, so a subclass that overrides it covers both ways of closing.
void ZelkTutorialDialog::onEnd(engine::Node*) { onClose(nullptr, 0); }

void ZelkTutorialDialog::loadTutorialEx() {
    Actor* actor = getTutorialActor();
    if (!actor) return;
    // Puts the actor at the world origin wherever the step sits: an unscaled step at (120, 80)
    // gives the actor (-120, -80).
    actor->setPosition(convertToNodeSpace(engine::Vec2(0, 0)));

    setLabelText(actor->getControlByName("name"), speekerName);
    // The formatted text replaces the stored one, so getMessage() returns it from here on.
    if (s_tutorialDelegate) message = s_tutorialDelegate->onFormatString(message);
    setLabelText(actor->getControlByName("message"), message);

    auto* picture = actor->getControlByName<engine::Sprite>("avatar");
    if (picture && !avatar.empty()) {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(avatar);
        if (texture) {
            picture->setTexture(texture);
            const engine::Size size = texture->getContentSize();
            // The rect is set to cover the whole new texture, whatever size the layout's own
            // picture had.
            picture->setTextureRect(engine::Rect(0, 0, size.width, size.height));
        }
    }

    if (s_tutorialDelegate) {
        // The actor takes the step's tag before onInitCCB, so the delegate can tell from the actor
        // which step it belongs to.
        actor->setTag(getTag());
        s_tutorialDelegate->onInitCCB(actor);
    }

    if (!s_blackAlphaLayer) {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        s_blackAlphaLayer =
            engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), window.width, window.height);
        // This extra reference keeps the layer alive when the dialog that shows it goes away.
        s_blackAlphaLayer->retain();
    }
    // A node can have only one parent, so the layer leaves the earlier dialog first.
    if (s_blackAlphaLayer->getParent()) s_blackAlphaLayer->removeFromParentAndCleanup(true);
    // Order -1 draws it beneath the actor, which was added with the default order.
    addChild(s_blackAlphaLayer, -1);
    s_blackAlphaLayer->runAction(engine::FadeTo::create(kDimSeconds, kDimOpacity));
}

ZelkTutorialDialogLoader* ZelkTutorialDialogLoader::loader() {
    return makeLoader<ZelkTutorialDialogLoader>();
}

engine::Node* ZelkTutorialDialogLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkTutorialDialog::create();
}

bool ZelkTutorialDialogLoader::applyText(engine::Node* node, const std::string& name,
                                         const std::string& value) {
    auto* dialog = static_cast<ZelkTutorialDialog*>(node);
    if (name == "avatar") {
        dialog->setAvatar(value);
    } else if (name == "name") {
        dialog->setSpeekerName(value);
    } else if (name == "message") {
        dialog->setMessage(value);
    } else {
        // Names that are not the dialog's own go on to the step's loader, so "condition" and the
        // scripts still work.
        return ZelkTutorialLoader::applyText(node, name, value);
    }
    return true;
}

void ZelkTutorialDialogLoader::onHandlePropTypeIntegerLabeled(engine::Node* node,
                                                              engine::Node* parent,
                                                              const std::string& name, int value,
                                                              engine::LayoutReader* reader) {
    auto* dialog = static_cast<ZelkTutorialDialog*>(node);
    if (name == "stringID") {
        // Writes the same field as the "message" text property, so whichever the layout gives last
        // wins.
        if (value != -1) dialog->setMessage(TextManager::sharedTextManager()->getText(value));
    } else if (name == "nameID") {
        if (value != -1) dialog->setSpeekerName(TextManager::sharedTextManager()->getText(value));
    } else {
        ZelkTutorialLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
    }
}

}  // namespace QuorvelLib
