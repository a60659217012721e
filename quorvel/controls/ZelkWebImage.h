// A picture that may come from the application's own files (the bundle
// path), from a file already stored in the cache folder (the local path) or
// from a download of a URL into the local path, tried in that order. It
// shows its default picture while it waits, loads files without blocking,
// polls its own downloads every frame and fades a freshly downloaded
// picture in.
//
// Local paths and URLs are often made from names a server sends, so a local
// path is used only when it lies inside the cache folder without ".." parts,
// and the name part of a URL is checked and percent-encoded before it is
// sent. A change of source gives up the download still pending for the old
// one, so a reused list cell shows its own picture, never a late one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/NodeLoader.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/net/HttpSolver.h"

namespace engine {
class SpriteFrame;
class Texture2D;
}  // namespace engine

namespace QuorvelLib {

class ZelkWebImage;

class ZelkWebImageDelegate {
public:
    virtual ~ZelkWebImageDelegate() = default;
    // A download has stored its file; the picture is not visible yet.
    virtual void onDownloadComplete(ZelkWebImage* image) = 0;
};

class ZelkWebImage : public ZelkControl, public HttpSolver {
public:
    // The download queue with the long time-outs.
    static constexpr int kDownloadQueue = 3;
    static constexpr float kFadeInSeconds = 0.3f;

    static ZelkWebImage* create();
    ~ZelkWebImage() override;

    // Held with one reference.
    virtual engine::SpriteFrame* getDefaultSpriteFrame() const { return defaultSpriteFrame; }
    virtual void setDefaultSpriteFrame(engine::SpriteFrame* frame);
    virtual engine::Node* getCurrentImage() const { return currentImage; }
    virtual void setCurrentImage(engine::Node* node);
    virtual const std::string& getUrl() const { return url; }
    virtual void setUrl(const std::string& value);
    virtual const std::string& getLocalFilePath() const { return localFilePath; }
    virtual void setLocalFilePath(const std::string& value);
    virtual const std::string& getBoundleFilePath() const { return boundleFilePath; }
    virtual void setBoundleFilePath(const std::string& value) { boundleFilePath = value; }
    // Room for the url and both paths, so that the first picture set keeps
    // to it (a screen's image set in the middle of play).
    void reservePathRoom(std::size_t room);
    virtual int32_t getWidth() const { return width; }
    virtual void setWidth(int32_t value) { width = value; }
    virtual int32_t getHeight() const { return height; }
    virtual void setHeight(int32_t value) { height = value; }
    // Not owned.
    virtual ZelkWebImageDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(ZelkWebImageDelegate* value) { delegate = value; }

    void solveFinished(HttpResponce* responce) override;
    void solveFailed(HttpResponce* responce) override;
    void solveCanceled(HttpResponce* responce) override;

    // Colour and opacity are those of the picture shown. Without one the
    // setters do nothing and the getters answer white and 255.
    void setColor(const engine::Color3B& value) override;
    const engine::Color3B& getColor() const override;
    engine::Color3B getDisplayedColor() const;
    uint8_t getDisplayedOpacity() const;
    uint8_t getOpacity() const override;
    void setOpacity(uint8_t value) override;
    bool isCascadeColorEnabled() const;
    void setCascadeColorEnabled(bool on) override;
    bool isCascadeOpacityEnabled() const;
    void setCascadeOpacityEnabled(bool on) override;
    void setOpacityModifyRGB(bool on) override;
    bool isOpacityModifyRGB() const override;

    // Never takes touches, never clips: none of the control's touch or
    // clipping steps run, and a size change builds no clip stencil.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void setContentSize(const engine::Size& size) override;
    // Gives up every download before the node's own clean-up, so that no
    // handler runs for them.
    void cleanup() override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    // Chooses the source and shows the picture.
    void updateContent() override;

    // Makes a new sprite of the frame the picture shown; a null frame changes
    // nothing.
    void setSpriteFrame(engine::SpriteFrame* frame);
    // Loads the local path on the engine's loader thread.
    void asyncUpdateImage();
    // Shows the picture cached under the local path, if any.
    void loadingCallBack(engine::Ref* object);
    // Both sizes set: scales the picture to them.
    void updateLimitScale();
    void updateImagesVisibility() {}
    // The per-frame poll of this image's downloads; it stops once none is left.
    void checkDownload(float dt);

    // True when path names a file inside the cache folder: absolute under it,
    // no "." or ".." part, no backslash and no control character.
    static bool isCacheFilePath(const std::string& path);
    // The URL as it is sent: http or https with a host, no control character
    // and no blank before the name part (after the last "/"), which must not
    // be empty, "." or ".." and is percent-encoded but for letters, digits and
    // "-._~" (a name is taken raw: "%" becomes "%25"). False when refused.
    static bool makeDownloadUrl(const std::string& url, std::string* encoded);
    // The name key of a download into path.
    static std::string downloadNameKey(const std::string& path) { return "download " + path; }

protected:
    ZelkWebImage() = default;

private:
    // Gives up every listed download except one of keepUrl into keepPath.
    void abandonDownloadsExcept(const std::string& keepUrl, const std::string& keepPath);
    void showDefaultFrame();
    void scheduleCheckWhileWaiting();

    engine::SpriteFrame* defaultSpriteFrame = nullptr;
    engine::Node* currentImage = nullptr;
    std::string url;
    std::string localFilePath;
    std::string boundleFilePath;
    int32_t width = 0;
    int32_t height = 0;
    ZelkWebImageDelegate* delegate = nullptr;
    bool fadeIn = false;
};

// "ZelkWebImage": "width", "height" (integer), "displayFrame" (spriteFrame:
// shown and kept as the default), "opacity" (byte), "color" (color3),
// "blendFunc" (stored), "flip" (accepted, ignored).
class ZelkWebImageLoader : public engine::NodeLoader {
public:
    static ZelkWebImageLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                     const std::string& name, engine::SpriteFrame* frame,
                                     engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                   const std::string& name, const engine::BlendFunc& blendFunc,
                                   engine::LayoutReader* reader) override;
    void onHandlePropTypeFlip(engine::Node* node, engine::Node* parent, const std::string& name,
                              const bool* flip, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
