/*
 * Shows one picture taken from a bundled file, a file in the cache folder or a download into that
 * folder, with a default frame while a file loads or when nothing can be fetched. The setters only
 * store the source; updateContent() picks it, starts the load and drops requests the new source no
 * longer needs. A download is polled by checkDownload(), which leads to solveFinished(), then
 * asyncUpdateImage() and loadingCallBack(). localFilePath ties these steps together: results for a
 * different path are ignored. The visible picture is a child node swapped in setCurrentImage(),
 * and colour and opacity calls go to that child.
 */
#include "quorvel/controls/ZelkWebImage.h"

#include <memory>
#include <string_view>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"
#include "quorvel/base/Create.h"
#include "quorvel/net/DownloadBackoff.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/util/FileManager.h"

namespace QuorvelLib {

namespace {

// Made once: every change of source unschedules by it.
const std::string kCheckDownloadKey = "ZelkWebImage.checkDownload";
// Has static lifetime because getColor() returns a reference to it when there is no picture.
const engine::Color3B kWhite{255, 255, 255};

// The bytes are read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be negative
// and count as control characters.
bool hasControlChar(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// "a//b" and "a/b" name the same file; the cache folder itself is built
// from a writable path that may end with a slash. Into out, whose room is
// reused.
void collapseSlashes(const std::string& path, std::string& out) {
    // Clears the target before reading the source, so path and out must be different strings.
    // "a///b" comes out as "a/b".
    out.clear();
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        char a = text[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != prefix[i]) return false;
    }
    return true;
}

// Spelled-out ASCII ranges keep the answer independent of the locale, which isalnum() would not.
// Everything else, including each byte of a UTF-8 character, is percent-encoded by
// makeDownloadUrl().
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// A picture stored with a separate mask lives in path + "bin". A picture
// that is not there yet is looked for at each change of source.
bool pictureExists(const std::string& path) {
    if (FileManager::isFileExist(path)) return true;
    thread_local std::string binName;
    // assign() replaces what the previous call left in the kept buffer, so no old path can leak
    // into this one.
    binName.assign(path).append("bin");
    return FileManager::isFileExist(binName);
}

}  // namespace

ZelkWebImage* ZelkWebImage::create() {
    auto* image = new ZelkWebImage();
    return finishCreate(image, image->init());
}

ZelkWebImage::~ZelkWebImage() { engine::releaseAndClear(defaultSpriteFrame); }

void ZelkWebImage::setDefaultSpriteFrame(engine::SpriteFrame* frame) {
    // Setting the held frame again must not release it. For a different frame, the new one is
    // retained before the old one is let go.
    if (frame == defaultSpriteFrame) return;
    if (frame) frame->retain();
    if (defaultSpriteFrame) defaultSpriteFrame->release();
    defaultSpriteFrame = frame;
}

// Stores the address as given; encoding happens in updateContent(), and nothing is fetched until
// that is called.
void ZelkWebImage::setUrl(const std::string& value) {
    if (value != url) url = value;
}

void ZelkWebImage::setLocalFilePath(const std::string& value) {
    if (value != localFilePath) localFilePath = value;
}

// Allocates the three path strings ahead, so that later assignments up to this length need no new
// memory. Their contents stay as they are.
void ZelkWebImage::reservePathRoom(std::size_t room) {
    url.reserve(room);
    localFilePath.reserve(room);
    boundleFilePath.reserve(room);
}

// ---- Sources ----------------------------------------------------------------

bool ZelkWebImage::isCacheFilePath(const std::string& path) {
    // A backslash is refused because the split below knows only '/': a part such as "..\x" would
    // otherwise pass as a plain name.
    if (path.empty() || hasControlChar(path) || path.find('\\') != std::string::npos) return false;
    // Kept room: a card's photo asks this at each reuse of the card.
    struct Kept {
        std::string folder;  // the cache folder
        std::string cache;   // the same with its slashes collapsed
        std::string full;
    };
    thread_local Kept kept;
    FileManager::cachePathInto(kept.folder);
    collapseSlashes(kept.folder, kept.cache);
    const std::string& cache = kept.cache;
    std::string& full = kept.full;
    collapseSlashes(path, full);
    // The folder itself is refused too, since the path must be longer than it. With the cache
    // folder "/c/", the path "/c//img/a.png" collapses to "/c/img/a.png" and the parts "img" and
    // "a.png" are checked; "/c/../a.png" fails at "..".
    if (full.size() <= cache.size() || full.compare(0, cache.size(), cache) != 0) return false;
    // Every part below the cache folder must be a plain name.
    const std::string_view rest(full);
    // The folder has to end with a slash, so that this index lands on the first letter of the
    // first name. On a slash, the first part would be empty and the path refused.
    size_t start = cache.size();
    // The comparison includes the end, so a trailing slash yields one last empty part and is
    // refused: "img/" names no file. Without a trailing slash, start ends up one past the size and
    // the loop stops.
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view part = rest.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Accepts an http or https address with a host, a path and a file name, and encodes the name. The
// result is written only on success, and a null target asks for the check alone. The name must
// come unencoded, since '%' is encoded as well: "a%20b.png" would become "a%2520b.png".
bool ZelkWebImage::makeDownloadUrl(const std::string& address, std::string* encoded) {
    if (hasControlChar(address)) return false;
    size_t hostStart;
    if (startsWithNoCase(address, "http://")) {
        hostStart = 7;
    } else if (startsWithNoCase(address, "https://")) {
        hostStart = 8;
    } else {
        return false;
    }
    size_t pathStart = address.find('/', hostStart);
    if (pathStart == std::string::npos || pathStart == hostStart) return false;
    // The last slash exists, because pathStart was found. A space before the name is refused
    // below; when there is no space, find() gives npos, the largest size_t, and the comparison is
    // false.
    size_t nameStart = address.rfind('/') + 1;
    // The folder part is the client's own; only the name may need encoding.
    if (address.find(' ') < nameStart) return false;
    const std::string_view name = std::string_view(address).substr(nameStart);
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string_view::npos)
        return false;
    // A check alone builds nothing.
    if (encoded == nullptr) return true;
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = address.substr(0, nameStart);
    for (unsigned char c : name) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high half of the byte comes first, then the low half: a space, 0x20, becomes
            // "%20".
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    *encoded = std::move(out);
    return true;
}

// Two empty strings abandon everything this image has asked for. Otherwise a request stays only if
// both its address and its target file match; keepUrl must be the encoded address, since that is
// what was sent.
void ZelkWebImage::abandonDownloadsExcept(const std::string& keepUrl, const std::string& keepPath) {
    HttpManager* manager = HttpManager::sharedHttpManager();
    // The ids stay listed: the manager drops their records, and the next poll
    // forgets an id without a record.
    const std::vector<long long> ids = getHttpResponceIds();
    // Walks a copy of the ids, so a change to the image's own list during the loop cannot disturb
    // it.
    for (long long id : ids) {
        std::shared_ptr<HttpResponce> record = manager->peekResponce(id);
        if (!record) continue;
        if (!keepPath.empty() && record->getUrl() == keepUrl &&
            record->getLocalFilePath() == keepPath)
            continue;
        manager->abandonRequest(id);
    }
}

void ZelkWebImage::showDefaultFrame() {
    // Without a default frame nothing is drawn in its place.
    if (defaultSpriteFrame) setSpriteFrame(defaultSpriteFrame);
}

// Relies on the ids being registered first; with none listed, no poll is scheduled.
void ZelkWebImage::scheduleCheckWhileWaiting() {
    if (getHttpResponceIds().empty()) return;
    schedule([this](float dt) { checkDownload(dt); }, kCheckDownloadKey);
}

// Tries the bundled file, then the cached file, then the download, and falls back to the default
// frame. May be called again at any change of source: the old poll is removed first and set up
// again at the end if ids are still listed.
void ZelkWebImage::updateContent() {
    unschedule(kCheckDownloadKey);
    // Only the download's own picture fades in; a new source overtakes it.
    fadeIn = false;
    if (!boundleFilePath.empty() && pictureExists(boundleFilePath)) {
        abandonDownloadsExcept("", "");
        // Loaded within this call, so no default frame is needed in between.
        engine::TextureCache::getInstance()->addImage(boundleFilePath);
        // loadingCallBack() finds its picture through localFilePath, so it must name the bundled
        // file before the call. A later download needs its cache path set again with
        // setLocalFilePath().
        localFilePath = boundleFilePath;
        loadingCallBack(this);
    } else if (!localFilePath.empty() && isCacheFilePath(localFilePath) &&
               pictureExists(localFilePath)) {
        // The file is already here, so no request is needed any more. The default frame covers the
        // time until the asynchronous load ends.
        abandonDownloadsExcept("", "");
        showDefaultFrame();
        asyncUpdateImage();
    } else if (!url.empty()) {
        std::string address;
        // The download is written to localFilePath, so a path outside the cache folder stops it
        // before any request is made.
        if (!isCacheFilePath(localFilePath)) {
            engine::log("ZelkWebImage: download refused, the local path is not a cache file");
            abandonDownloadsExcept("", "");
            showDefaultFrame();
        } else if (!makeDownloadUrl(url, &address)) {
            engine::log("ZelkWebImage: download refused, the URL is not acceptable");
            abandonDownloadsExcept("", "");
            showDefaultFrame();
        } else if (DownloadBackoff::shared().isHeld(address)) {
            // It failed a moment ago: a picture the server lacks would
            // otherwise be asked for by every face that shows it. The default
            // picture stays until its wait is over.
            abandonDownloadsExcept("", "");
            // No request is sent here, so the next attempt comes with a later updateContent().
            showDefaultFrame();
        } else {
            // A running request for this same address and file is kept; those for earlier sources
            // are dropped.
            abandonDownloadsExcept(address, localFilePath);
            showDefaultFrame();
            long long id = HttpManager::sharedHttpManager()->sendDownloadRequest(
                downloadNameKey(localFilePath), address, localFilePath, kDownloadQueue, nullptr,
                nullptr, true);
            registerHttpResponce(id);
        }
    } else {
        abandonDownloadsExcept("", "");
        showDefaultFrame();
    }
    // Also reached after requests were abandoned: their ids are still listed, and it is the poll
    // that forgets them.
    scheduleCheckWhileWaiting();
}

// ---- Downloads --------------------------------------------------------------

void ZelkWebImage::checkDownload(float) {
    // A handler (the delegate) may let go of the last reference to this image.
    retain();
    checkHttpResponces();
    // Checked after the responses are handled, since that can empty the list. The release comes
    // last because this line still uses the image.
    if (getHttpResponceIds().empty()) unschedule(kCheckDownloadKey);
    release();
}

// A null response counts as one for the current source. The picture is loaded only if the file is
// really there.
void ZelkWebImage::solveFinished(HttpResponce* responce) {
    // A download for an earlier source that had already begun is let run; its
    // file is kept for later, but it does not replace this picture.
    if (responce != nullptr && responce->getLocalFilePath() != localFilePath) return;
    if (!FileManager::isFileExist(localFilePath)) return;
    // Set before the load starts, because loadingCallBack() reads it and clears it.
    fadeIn = true;
    asyncUpdateImage();
    // Tells the delegate that the file has arrived; the picture itself may still be loading.
    if (delegate) delegate->onDownloadComplete(this);
}

// Whatever updateContent() left on show stays.
void ZelkWebImage::solveFailed(HttpResponce*) {}

void ZelkWebImage::solveCanceled(HttpResponce*) {}

// ---- Pictures ---------------------------------------------------------------

void ZelkWebImage::asyncUpdateImage() {
    // A copy, because localFilePath can change while the load runs. If a card moves from a.png to
    // b.png meanwhile, the callback for a.png finds a different path and shows nothing.
    const std::string path = localFilePath;
    engine::Ref* self = this;
    // The image is held until the load ends, so the callback never sees a
    // freed image; a load for an earlier local path is not shown. The file
    // came from a download, so it is held to the downloaded pictures' cap.
    engine::TextureCache::getInstance()->addImageAsync(
        path,
        [self, path](engine::Texture2D*) {
            auto* image = static_cast<ZelkWebImage*>(self);
            if (image->localFilePath == path) image->loadingCallBack(image);
        },
        this, engine::Image::getDownloadedMaxSide());
}

// Works from localFilePath and ignores its argument. When the load brought no texture, the picture
// on show is left alone.
void ZelkWebImage::loadingCallBack(engine::Ref*) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    if (cache->textureForKey(localFilePath) == nullptr) return;
    engine::Sprite* sprite = engine::Sprite::create(localFilePath);
    if (sprite == nullptr) return;
    setCurrentImage(sprite);
    sprite->setOpacity(255);
    if (fadeIn) {
        // Cleared at once, so one download gives one fade. The opacity starts at 0 so the sprite
        // is not seen at full strength before the action begins.
        fadeIn = false;
        sprite->setOpacity(0);
        sprite->stopAllActions();
        sprite->runAction(engine::FadeIn::create(kFadeInSeconds));
    }
    updateLimitScale();
}

void ZelkWebImage::setSpriteFrame(engine::SpriteFrame* frame) {
    if (frame == nullptr) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
    if (sprite) setCurrentImage(sprite);
}

// Replaces the picture on show with node, which becomes a child at the anchor point of this
// control.
void ZelkWebImage::setCurrentImage(engine::Node* node) {
    if (node == nullptr) return;
    // Only the first picture sets the content size. If it is 100 x 100 with the anchor at 0.5, a
    // later 200 x 200 picture is also placed at (50, 50).
    if (currentImage == nullptr) setContentSize(node->getContentSize());
    if (node != currentImage) {
        addChild(node, 0);
        node->setAnchorPoint(getAnchorPoint());
        const engine::Size& size = getContentSize();
        node->setPosition(
            engine::Vec2(size.width * getAnchorPoint().x, size.height * getAnchorPoint().y));
        // The shader must be copied before the old picture is removed, because removal may free
        // it. Colour and opacity are not carried over.
        if (currentImage) {
            // A grey or other effect set on the picture survives a reload.
            node->setShaderProgram(currentImage->getShaderProgram());
            removeChild(currentImage, true);
        }
        currentImage = node;
        updateImagesVisibility();
    }
    updateLimitScale();
}

// Scales the whole control, children included, so that the picture fills width x height. The axes
// are scaled apart and may stretch it: a 160 x 40 picture in 80 x 80 gets 0.5 and 2. If either
// limit is 0, the scale is left as it is.
void ZelkWebImage::updateLimitScale() {
    if (width == 0 || height == 0 || currentImage == nullptr) return;
    const engine::Size& size = currentImage->getContentSize();
    // Keeps the divisions below from dividing by zero.
    if (size.width <= 0 || size.height <= 0) return;
    setScaleX(static_cast<float>(width) / size.width);
    setScaleY(static_cast<float>(height) / size.height);
}

// ---- Colour and opacity -------------------------------------------------------

void ZelkWebImage::setColor(const engine::Color3B& value) {
    // The colour lives in the picture, not in this control: without a picture the value is
    // dropped, and a later picture does not receive it.
    if (currentImage && currentImage->isColorOpacityNode()) currentImage->setColor(value);
}

const engine::Color3B& ZelkWebImage::getColor() const {
    return currentImage ? currentImage->getColor() : kWhite;
}

engine::Color3B ZelkWebImage::getDisplayedColor() const {
    return currentImage ? currentImage->getDisplayedColor() : kWhite;
}

uint8_t ZelkWebImage::getDisplayedOpacity() const {
    return currentImage ? currentImage->getDisplayedOpacity() : 255;
}

uint8_t ZelkWebImage::getOpacity() const { return currentImage ? currentImage->getOpacity() : 255; }

// Follows the same rule as setColor(). A picture loaded from a file starts again at 255, or fades
// in from 0.
void ZelkWebImage::setOpacity(uint8_t value) {
    if (currentImage && currentImage->isColorOpacityNode()) currentImage->setOpacity(value);
}

bool ZelkWebImage::isCascadeColorEnabled() const {
    return currentImage ? currentImage->isCascadeColorEnabled() : false;
}

void ZelkWebImage::setCascadeColorEnabled(bool on) {
    if (currentImage) currentImage->setCascadeColorEnabled(on);
}

bool ZelkWebImage::isCascadeOpacityEnabled() const {
    return currentImage ? currentImage->isCascadeOpacityEnabled() : false;
}

void ZelkWebImage::setCascadeOpacityEnabled(bool on) {
    if (currentImage) currentImage->setCascadeOpacityEnabled(on);
}

void ZelkWebImage::setOpacityModifyRGB(bool on) {
    if (currentImage) currentImage->setOpacityModifyRGB(on);
}

bool ZelkWebImage::isOpacityModifyRGB() const {
    return currentImage ? currentImage->isOpacityModifyRGB() : false;
}

// ---- Life cycle ---------------------------------------------------------------

void ZelkWebImage::onEnter() {
    setTouchEnabled(false);
    engine::Layer::onEnter();
}

void ZelkWebImage::onEnterTransitionDidFinish() { engine::Layer::onEnterTransitionDidFinish(); }

void ZelkWebImage::onExitTransitionDidStart() { engine::Layer::onExitTransitionDidStart(); }

void ZelkWebImage::onExit() { engine::Layer::onExit(); }

void ZelkWebImage::setContentSize(const engine::Size& size) { engine::Layer::setContentSize(size); }

// Drops the requests and the poll, so no download is waited for after this; a new updateContent()
// starts over.
void ZelkWebImage::cleanup() {
    clearHttpResponces();
    unschedule(kCheckDownloadKey);
    ZelkControl::cleanup();
}

// The source setters only store their values, so this is where the first load of a control from a
// layout begins.
void ZelkWebImage::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    stopAllActions();
    updateImagesVisibility();
    updateContent();
}

// ---- Loader -------------------------------------------------------------------

ZelkWebImageLoader* ZelkWebImageLoader::loader() { return makeLoader<ZelkWebImageLoader>(); }

// The property handlers cast the node to ZelkWebImage without a check, so this must create that
// type or one derived from it.
engine::Node* ZelkWebImageLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkWebImage::create();
}

void ZelkWebImageLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                 const std::string& name, int value,
                                                 engine::LayoutReader* reader) {
    auto* image = static_cast<ZelkWebImage*>(node);
    if (name == "width") {
        image->setWidth(value);
    } else if (name == "height") {
        image->setHeight(value);
    } else {
        engine::NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
    }
}

void ZelkWebImageLoader::onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                                     const std::string& name,
                                                     engine::SpriteFrame* frame,
                                                     engine::LayoutReader* reader) {
    if (name == "displayFrame") {
        auto* image = static_cast<ZelkWebImage*>(node);
        // Shown at once and also kept for later changes of source. As the first picture it sets
        // the control's content size too. A null frame leaves the picture alone but clears the
        // kept default.
        image->setSpriteFrame(frame);
        image->setDefaultSpriteFrame(frame);
    } else {
        engine::NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, frame, reader);
    }
}

void ZelkWebImageLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                              const std::string& name, uint8_t value,
                                              engine::LayoutReader* reader) {
    // Reaches only a picture that already exists, so "displayFrame" has to be handled before
    // "opacity"; the same goes for "color".
    if (name == "opacity")
        static_cast<ZelkWebImage*>(node)->setOpacity(value);
    else
        engine::NodeLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void ZelkWebImageLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                const std::string& name,
                                                const engine::Color3B& color,
                                                engine::LayoutReader* reader) {
    if (name == "color")
        static_cast<ZelkWebImage*>(node)->setColor(color);
    else
        engine::NodeLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ZelkWebImageLoader::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const engine::BlendFunc& blendFunc,
                                                   engine::LayoutReader* reader) {
    if (name == "blendFunc")
        static_cast<ZelkWebImage*>(node)->SpriteProtocol::setBlendFunc(blendFunc);
    else
        engine::NodeLoader::onHandlePropTypeBlendFunc(node, parent, name, blendFunc, reader);
}

void ZelkWebImageLoader::onHandlePropTypeFlip(engine::Node* node, engine::Node* parent,
                                              const std::string& name, const bool* flip,
                                              engine::LayoutReader* reader) {
    // "flip" is taken here without effect and not passed on; other names go to the node loader.
    if (name != "flip") engine::NodeLoader::onHandlePropTypeFlip(node, parent, name, flip, reader);
}

}  // namespace QuorvelLib
