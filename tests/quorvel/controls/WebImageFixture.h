// A running scene, a loopback download server and pictures in the bundle
// and in the cache folder, for the web image tests.
#pragma once

#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/util/FileManager.h"
#include "support/CallbackRecorder.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "tools/testserver/DownloadServer.h"

namespace webimagetest {

inline std::vector<unsigned char> png(int w, int h) {
    return testsupport::encodePng(w, h, 4, testsupport::solidPixels(w, h, 4, 10, 120, 200));
}

inline std::string asText(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Records the solver's hooks of the image.
class RecordingWebImage : public QuorvelLib::ZelkWebImage {
public:
    static RecordingWebImage* create() {
        auto* image = new RecordingWebImage();
        if (!image->init()) {
            delete image;
            return nullptr;
        }
        image->autorelease();
        return image;
    }
    void solveFinished(HttpResponce* r) override {
        hooks.record("finished");
        ZelkWebImage::solveFinished(r);
    }
    void solveFailed(HttpResponce* r) override {
        hooks.record("failed");
        ZelkWebImage::solveFailed(r);
    }
    void solveCanceled(HttpResponce* r) override {
        hooks.record("canceled");
        ZelkWebImage::solveCanceled(r);
    }

    testsupport::CallbackRecorder hooks;
};

// Remembers, at each call, which picture the image was showing.
class RecordingDelegate : public QuorvelLib::ZelkWebImageDelegate {
public:
    explicit RecordingDelegate(std::string (*shown)(const QuorvelLib::ZelkWebImage*))
        : shownOf(shown) {}
    void onDownloadComplete(QuorvelLib::ZelkWebImage* image) override {
        ++calls;
        shownAtCall.push_back(shownOf(image));
    }
    int calls = 0;
    std::vector<std::string> shownAtCall;
    std::string (*shownOf)(const QuorvelLib::ZelkWebImage*);
};

class WebImageFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
        defaultPath = resources.write("default.png", png(40, 40));
        bigPath = resources.write("big.png", png(160, 120));
        cacheDir = QuorvelLib::FileManager::getPathInCache("playerProfile");
        defaultFrame = engine::SpriteFrame::create(defaultPath, engine::Rect(0, 0, 40, 40));
        defaultFrame->retain();
    }
    void TearDown() override {
        // Every test lets its transfers end, so the next one finds queue 3 free.
        engine::releaseAndClear(defaultFrame);
        EngineFixture::TearDown();
    }

    // The key of the texture the image shows; "" when it shows nothing.
    static std::string shown(const QuorvelLib::ZelkWebImage* image) {
        auto* sprite = dynamic_cast<engine::Sprite*>(image->getCurrentImage());
        if (sprite == nullptr || sprite->getTexture() == nullptr) return "";
        return sprite->getTexture()->getKey();
    }
    static std::string key(const std::string& path) {
        return engine::TextureCache::getInstance()->keyForPath(path);
    }
    static engine::Sprite* picture(const QuorvelLib::ZelkWebImage* image) {
        return dynamic_cast<engine::Sprite*>(image->getCurrentImage());
    }

    RecordingWebImage* addImage() {
        RecordingWebImage* image = RecordingWebImage::create();
        image->setDefaultSpriteFrame(defaultFrame);
        scene->addChild(image);
        return image;
    }
    // Points the image at a file of the server, stored under name in the cache.
    void pointAt(QuorvelLib::ZelkWebImage* image, const std::string& serverPath,
                 const std::string& name) {
        image->setUrl(server.urlFor(serverPath));
        image->setLocalFilePath(cacheDir + name);
    }
    bool waitUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        return frames.waitForWithThreads(done, maxFrames, 3);
    }
    static bool fileExists(const std::string& path) {
        return QuorvelLib::FileManager::isFileExist(path);
    }

    testserver::DownloadServer server;
    engine::Scene* scene = nullptr;
    engine::SpriteFrame* defaultFrame = nullptr;
    std::string defaultPath;
    std::string bigPath;
    std::string cacheDir;
};

}  // namespace webimagetest
