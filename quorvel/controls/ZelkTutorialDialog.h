#pragma once
// A tutorial step that shows a speaker's name, a message and an avatar over
// a dimmed screen.
#include <string>

#include "quorvel/controls/ZelkTutorial.h"

namespace engine {
class LayerColor;
}

namespace QuorvelLib {

class ZelkTutorialDialog : public ZelkTutorial {
public:
    static ZelkTutorialDialog* create();

    virtual const std::string& getAvatar() const { return avatar; }
    virtual void setAvatar(const std::string& value) { avatar = value; }
    virtual const std::string& getSpeekerName() const { return speekerName; }
    virtual void setSpeekerName(const std::string& value) { speekerName = value; }
    virtual const std::string& getMessage() const { return message; }
    virtual void setMessage(const std::string& value) { message = value; }
    virtual void onClose(engine::Ref* sender, unsigned event);
    virtual void onEnd(engine::Node* node);

    void registerCallBackFuncs() override;
    void onCreateTutorialActor() override;
    void loadTutorialEx() override;

    // The one dimming layer, made on first use and kept.
    static engine::LayerColor* s_blackAlphaLayer;

protected:
    ZelkTutorialDialog() = default;

private:
    std::string avatar;
    std::string speekerName;
    std::string message;
};

// "ZelkTutorialDialog": the step's properties, then "avatar", "name" and
// "message" (text); "stringID" and "nameID" (integer with labels) take the
// message and the name from the text table, -1 leaving them alone.
class ZelkTutorialDialogLoader : public ZelkTutorialLoader {
public:
    ZelkTutorialDialogLoader() = default;
    static ZelkTutorialDialogLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    bool applyText(engine::Node* node, const std::string& name, const std::string& value) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
