// The web image's downloads over the loopback download server: the delegate,
// the fade, duplicates, clean-up, failures, reused cells and the checks on
// the names that become paths and URLs.
#include <gtest/gtest.h>

#include "WebImageFixture.h"
#include "engine/FileUtils.h"
#include "quorvel/lists/NodeContentBinder.h"
#include "quorvel/lists/NodeContentData.h"

namespace webimagetest {
namespace {

using QuorvelLib::HttpManager;
using QuorvelLib::ZelkWebImage;

using WebImageDownload = WebImageFixture;

// Slow enough that the transfer is still running a few frames later.
testserver::DownloadBehaviour slowly() {
    // Sends the body in pieces of 16 bytes with 25 ms between them, so 160 bytes take roughly a
    // quarter of a second.
    testserver::DownloadBehaviour b;
    b.trickleBytes = 16;
    b.trickleDelayMs = 25;
    return b;
}

// Follows one download from request to finished fade. The order matters to a delegate: it is
// called while the default picture is still up, and the new one replaces it afterwards.
TEST_F(WebImageDownload, DelegateHearsOnceBeforeThePictureThenItFadesIn) {
    server.addFile("/ferv/playerProfile/7.png", asText(png(160, 120)));
    RecordingWebImage* image = addImage();
    RecordingDelegate delegate(&WebImageFixture::shown);
    image->setDelegate(&delegate);
    pointAt(image, "/ferv/playerProfile/7.png", "7.png");
    image->updateContent();
    // Updated again with the same source, the pending download is kept.
    image->updateContent();
    // A single id after two updates shows that the second neither queued another request nor
    // dropped the first.
    EXPECT_EQ(image->getHttpResponceIds().size(), 1u);
    EXPECT_EQ(shown(image), key(defaultPath));

    const std::string local = cacheDir + "7.png";
    ASSERT_TRUE(waitUntil([&] { return shown(image) == key(local); }));
    ASSERT_EQ(delegate.calls, 1);
    // The delegate noted what the image showed at the moment of the call, which is how the order
    // can still be checked here.
    EXPECT_EQ(delegate.shownAtCall[0], key(defaultPath));
    EXPECT_TRUE(fileExists(local));

    // The fade runs 0.3 s of frames from an opacity of 0.
    engine::Sprite* sprite = picture(image);
    EXPECT_LT(sprite->getOpacity(), 255);
    int more = 0;
    // At 60 frames a second, 0.3 s is 18 frames. waitUntil may already have used up a frame or two
    // of the fade, hence the range of 16 to 18 below. The limit of 60 ends the loop if the opacity
    // never reaches 255.
    while (sprite->getOpacity() < 255 && more < 60) {
        frames.step();
        ++more;
    }
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_GE(more, 16);
    EXPECT_LE(more, 18);
    frames.step(5);
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(image->hooks.names(), std::vector<std::string>{"finished"});
    EXPECT_TRUE(image->getHttpResponceIds().empty());
    EXPECT_EQ(server.transfers().size(), 1u);
}

TEST_F(WebImageDownload, OvertakenDownloadDoesNotFadeTheNextBundlePicture) {
    RecordingWebImage* image = addImage();
    const std::string local = cacheDir + "overtaken.png";
    const std::string bytes = asText(png(30, 30));
    // The file is stored by hand so that solveFinished, called directly instead of through a
    // transfer, has a picture to load from the local path.
    ASSERT_TRUE(QuorvelLib::FileManager::makeDir(cacheDir));
    ASSERT_TRUE(QuorvelLib::FileManager::saveFileWithString(local, bytes.data(), bytes.size()));
    image->setLocalFilePath(local);
    // The download has just been handled and its picture is still loading
    // when the image is given a packaged picture.
    image->solveFinished(nullptr);
    image->setBoundleFilePath("big.png");
    image->updateContent();
    EXPECT_EQ(shown(image), key("big.png"));
    EXPECT_EQ(picture(image)->getOpacity(), 255);
    // A fade started by the old download would show up as a running action on the sprite, even
    // before it changed the opacity.
    EXPECT_EQ(picture(image)->getNumberOfRunningActions(), 0u);

    // The background load has to finish, and a few frames have to pass for its result to be
    // delivered. Without this wait the checks below would run before the late picture had a chance
    // to replace the packaged one.
    engine::TextureCache::getInstance()->waitForAsyncIdle(std::chrono::seconds(5));
    frames.step(3);
    EXPECT_EQ(shown(image), key("big.png"));
    EXPECT_EQ(picture(image)->getOpacity(), 255);
}

TEST_F(WebImageDownload, SecondImageForTheSamePathIsRefused) {
    server.addFile("/ferv/playerProfile/dup.png", asText(png(50, 50)));
    // Slow, so the file cannot be there yet when the second image asks.
    server.setBehaviour("/ferv/playerProfile/dup.png", slowly());
    RecordingWebImage* first = addImage();
    RecordingWebImage* second = addImage();
    pointAt(first, "/ferv/playerProfile/dup.png", "dup.png");
    pointAt(second, "/ferv/playerProfile/dup.png", "dup.png");
    first->updateContent();
    second->updateContent();
    EXPECT_EQ(first->getHttpResponceIds().size(), 1u);
    // The first image already has a download running to the same local file, so the second gets no
    // id and no place in the queue.
    EXPECT_TRUE(second->getHttpResponceIds().empty());

    const std::string local = cacheDir + "dup.png";
    ASSERT_TRUE(waitUntil([&] { return shown(first) == key(local); }));
    frames.step(3);
    // The refused image is not told when the other's download ends. It keeps the default picture
    // until someone updates it again.
    EXPECT_EQ(shown(second), key(defaultPath));
    EXPECT_EQ(server.transfers().size(), 1u);
    // Updated again once the file is there, it shows it at once from the cache.
    second->updateContent();
    ASSERT_TRUE(waitUntil([&] { return shown(second) == key(local); }));
    // A picture that is already in the cache folder appears at full opacity; the fade belongs to
    // fresh downloads.
    EXPECT_EQ(picture(second)->getOpacity(), 255);
}

TEST_F(WebImageDownload, CleanUpGivesUpTheDownloadWithoutHandlers) {
    server.addFile("/ferv/playerProfile/slow.png", asText(png(40, 30)));
    server.setBehaviour("/ferv/playerProfile/slow.png", slowly());
    RecordingWebImage* image = addImage();
    RecordingDelegate delegate(&WebImageFixture::shown);
    image->setDelegate(&delegate);
    pointAt(image, "/ferv/playerProfile/slow.png", "slow.png");
    image->updateContent();
    ASSERT_EQ(image->getHttpResponceIds().size(), 1u);
    // The id is copied now because removing the image empties its list, and the manager is asked
    // about this transfer later.
    const long long id = image->getHttpResponceIds().front();
    ASSERT_TRUE(waitUntil([&] { return !server.transfers().empty(); }));

    // Removal from the parent could otherwise destroy the image, and its hooks, ids and picture
    // are still inspected afterwards.
    image->retain();
    image->removeFromParentAndCleanup(true);
    EXPECT_TRUE(image->getHttpResponceIds().empty());
    // The transfer may run to its end; nobody hears of it.
    ASSERT_TRUE(waitUntil([&] { return !HttpManager::sharedHttpManager()->peekResponce(id); }));
    frames.step(5);
    EXPECT_TRUE(image->hooks.empty());
    EXPECT_EQ(delegate.calls, 0);
    EXPECT_EQ(shown(image), key(defaultPath));
    image->release();
}

// One way for a download to go wrong: what the server does, the body it holds, the one hook the
// image must record and how often the delegate must be called.
struct FailureCase {
    const char* name;
    testserver::DownloadBehaviour behaviour;
    std::string body;
    const char* hook;
    int delegateCalls;
};

TEST_F(WebImageDownload, FailedOrUndecodableDownloadLeavesTheDefault) {
    testserver::DownloadBehaviour missing;
    missing.notFound = true;
    testserver::DownloadBehaviour cut;
    // The transfer stops after 40 bytes, before the 64 x 64 picture is complete, so it counts as
    // failed rather than as a finished file that cannot be decoded.
    cut.cutAfter = 40;
    const std::vector<FailureCase> cases = {
        {"notfound", missing, asText(png(20, 20)), "failed", 0},
        {"truncated", cut, asText(png(64, 64)), "failed", 0},
        // The file arrives, so the delegate hears of it, but it never shows.
        {"garbage", {}, "this is not a picture at all", "finished", 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own name, so a stored file or a recorded failure from one case cannot
        // affect the next.
        const std::string path = std::string("/ferv/playerProfile/") + c.name + ".png";
        server.addFile(path, c.body);
        server.setBehaviour(path, c.behaviour);
        RecordingWebImage* image = addImage();
        RecordingDelegate delegate(&WebImageFixture::shown);
        image->setDelegate(&delegate);
        pointAt(image, path, std::string(c.name) + ".png");
        image->updateContent();
        // Success and failure both record a hook, so this wait ends for each of the three cases.
        ASSERT_TRUE(waitUntil([&] { return !image->hooks.empty(); }));
        // Let a load of the stored file, if any, come back.
        engine::TextureCache::getInstance()->waitForAsyncIdle(std::chrono::seconds(5));
        frames.step(3);
        EXPECT_EQ(image->hooks.names(), std::vector<std::string>{c.hook});
        EXPECT_EQ(delegate.calls, c.delegateCalls);
        EXPECT_EQ(shown(image), key(defaultPath));
        EXPECT_TRUE(image->getHttpResponceIds().empty());
        // The delegate ends with this pass of the loop while the image stays in the scene, so the
        // image must let go of it first.
        image->setDelegate(nullptr);
    }
}

// A list cell is bound to a second row while the download for its first row is still running. The
// old transfer may complete and store its file, but it must not reach the picture, the hooks or
// the delegate.
TEST_F(WebImageDownload, ReusedCellGetsItsOwnPictureWhileTheOldDownloadRuns) {
    server.addFile("/ferv/playerProfile/old.png", asText(png(30, 30)));
    server.setBehaviour("/ferv/playerProfile/old.png", slowly());
    server.addFile("/ferv/playerProfile/new.png", asText(png(50, 40)));
    // A list cell holding the image under its name, bound through the row binder.
    QuorvelLib::ZelkControl* cell = QuorvelLib::ZelkControl::create();
    scene->addChild(cell);
    RecordingWebImage* pic = RecordingWebImage::create();
    pic->setDefaultSpriteFrame(defaultFrame);
    cell->addChild(pic);
    // The name given here is the prefix of the row keys: "pic.Url" and "pic.LocalFilePath" set the
    // URL and the local path of this image.
    cell->regeisterControl("pic", pic);
    RecordingDelegate delegate(&WebImageFixture::shown);
    pic->setDelegate(&delegate);
    auto bindRow = [&](const std::string& name) {
        QuorvelLib::NodeContentDataPtr row = QuorvelLib::NodeContentData::create();
        row->append("pic.Url", server.urlFor("/ferv/playerProfile/" + name).c_str());
        row->append("pic.LocalFilePath", (cacheDir + name).c_str());
        QuorvelLib::NodeContentBinder::sharedNodeContentBinder()->doBind(cell, row.get());
    };
    bindRow("old.png");
    // Rebinding before the server has the request would test a download that is still queued,
    // which is a different case from one under way.
    ASSERT_TRUE(waitUntil([&] { return !server.transfers().empty(); }));

    // The pool hands the cell to another row while the old transfer runs.
    bindRow("new.png");
    const std::string oldLocal = cacheDir + "old.png";
    const std::string newLocal = cacheDir + "new.png";
    bool oldEverShown = false;
    ASSERT_TRUE(waitUntil([&] {
        // Evaluated at each poll, not just at the end, so the old picture is noticed even if the
        // new one soon replaces it.
        oldEverShown = oldEverShown || shown(pic) == key(oldLocal);
        return shown(pic) == key(newLocal);
    }));
    // The old file arrived first (one worker serves the queue), yet never showed.
    EXPECT_TRUE(fileExists(oldLocal));
    EXPECT_FALSE(oldEverShown);
    // Two transfers have ended but one call is counted, so the overtaken download was dropped
    // without a report.
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(pic->hooks.names(), std::vector<std::string>{"finished"});
    frames.step(5);
    EXPECT_EQ(shown(pic), key(newLocal));
    EXPECT_TRUE(pic->getHttpResponceIds().empty());
}

// Unlike a transfer under way, a request that is still queued is withdrawn when the source
// changes, so the server never sees it.
TEST_F(WebImageDownload, ChangedSourceCancelsADownloadStillWaiting) {
    // A slow transfer on the download queue keeps the next one waiting.
    server.addFile("/ferv/playerProfile/busy.png", asText(png(30, 30)));
    server.setBehaviour("/ferv/playerProfile/busy.png", slowly());
    server.addFile("/ferv/playerProfile/first.png", asText(png(30, 30)));
    server.addFile("/ferv/playerProfile/second.png", asText(png(20, 10)));
    RecordingWebImage* busy = addImage();
    pointAt(busy, "/ferv/playerProfile/busy.png", "busy.png");
    busy->updateContent();
    // The slow transfer must have started before the next image asks, or the first picture might
    // be fetched at once instead of waiting.
    ASSERT_TRUE(waitUntil([&] { return !server.transfers().empty(); }));

    RecordingWebImage* cell = addImage();
    pointAt(cell, "/ferv/playerProfile/first.png", "first.png");
    cell->updateContent();
    pointAt(cell, "/ferv/playerProfile/second.png", "second.png");
    cell->updateContent();

    ASSERT_TRUE(waitUntil([&] { return shown(cell) == key(cacheDir + "second.png"); }));
    ASSERT_TRUE(waitUntil([&] { return shown(busy) == key(cacheDir + "busy.png"); }));
    // By now both the slow picture and the second one have arrived, so the queue has moved past
    // the place where the first one stood.
    for (const auto& t : server.transfers()) EXPECT_NE(t.path, "/ferv/playerProfile/first.png");
    EXPECT_FALSE(fileExists(cacheDir + "first.png"));
}

// Sent as they are, # would start a fragment and ? a query, and either would cut the name short.
// The local file has a plain name, so the URL alone is under test.
TEST_F(WebImageDownload, NamePartIsPercentEncoded) {
    const std::string name = "a b#1?\xC3\xA4.png";
    server.addFile("/ferv/playerProfile/" + name, asText(png(24, 24)));
    RecordingWebImage* image = addImage();
    pointAt(image, "/ferv/playerProfile/" + name, "odd.png");
    image->updateContent();
    ASSERT_TRUE(waitUntil([&] { return shown(image) == key(cacheDir + "odd.png"); }));
    ASSERT_FALSE(server.transfers().empty());
    // The server recorded the name in its original form, so the encoding survives exactly one
    // decoding.
    EXPECT_EQ(server.transfers().back().path, "/ferv/playerProfile/" + name);
}

TEST_F(WebImageDownload, RefusedLocalPathOrUrlSendsNothing) {
    struct Case {
        const char* name;
        std::string url;
        std::string local;
    };
    const std::string good = server.urlFor("/ferv/playerProfile/x.png");
    // Each row pairs one bad value with one good one, so a refusal can be put down to a single
    // cause: the first four have a bad local path, the last two a bad URL.
    const std::vector<Case> cases = {
        {"outside the cache", good, resources.path() + "x.png"},
        {"climbs out", good, cacheDir + "../../../x.png"},
        {"relative", good, "Cache/playerProfile/x.png"},
        {"empty local path", good, ""},
        {"not http", "file:///etc/passwd", cacheDir + "x.png"},
        {"name is dot-dot", server.urlFor("/ferv/.."), cacheDir + "x.png"},
    };
    server.addFile("/ferv/playerProfile/x.png", asText(png(8, 8)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWebImage* image = addImage();
        image->setUrl(c.url);
        image->setLocalFilePath(c.local);
        image->updateContent();
        EXPECT_TRUE(image->getHttpResponceIds().empty());
        EXPECT_EQ(shown(image), key(defaultPath));
    }
    // A request that was wrongly queued would need a moment to go out, so some frames pass before
    // the server's list is checked.
    frames.step(5);
    EXPECT_TRUE(server.requests().empty());
}

// makeDownloadUrl is static and works on text alone, so this test needs neither the fixture nor a
// server.
TEST(WebImageNames, DownloadUrls) {
    struct Case {
        std::string url;
        bool accepted;
        std::string sent;
    };
    // Just the part after the last slash is encoded: a space there becomes %20, while one in a
    // folder name refuses the whole URL. A % is encoded too, so "a%20b.png" turns into
    // "a%2520b.png", and callers must pass names that are not yet encoded. An empty host, an empty
    // name, "." and "..", backslashes, line breaks and schemes other than http and https are
    // refused.
    const std::vector<Case> cases = {
        {"http://h:1/ferv/emblem/12.png", true, "http://h:1/ferv/emblem/12.png"},
        {"HTTPS://h/ferv/a-b_c~d.e.jpg", true, "HTTPS://h/ferv/a-b_c~d.e.jpg"},
        {"http://h/ferv/a b.png", true, "http://h/ferv/a%20b.png"},
        {"http://h/fe rv/a.png", false, ""},
        {"http://h/ferv/\xE5\x9B\xBE.png", true, "http://h/ferv/%E5%9B%BE.png"},
        {"http://h/ferv/a%20b.png", true, "http://h/ferv/a%2520b.png"},
        {"http://h/ferv/q?x=1&y=2#f", true, "http://h/ferv/q%3Fx%3D1%26y%3D2%23f"},
        {"http://h/ferv/a\\b.png", false, ""},
        {"http://h/ferv/a\nb.png", false, ""},
        {"http://h/ferv/", false, ""},
        {"http://h/ferv/..", false, ""},
        {"http://h/ferv/.", false, ""},
        {"http://h", false, ""},
        {"http:///x.png", false, ""},
        {"ftp://h/x.png", false, ""},
        {"file:///etc/passwd", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string sent;
        EXPECT_EQ(ZelkWebImage::makeDownloadUrl(c.url, &sent), c.accepted);
        // The output string is compared for accepted URLs alone; what it holds after a refusal is
        // not part of the contract.
        if (c.accepted) {
            EXPECT_EQ(sent, c.sent);
        }
    }
}

TEST_F(WebImageDownload, CacheFilePaths) {
    const std::string cache = QuorvelLib::FileManager::getCachePath();
    struct Case {
        std::string path;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {cache + "a.png", true},
        {cache + "playerProfile/hd/a.png", true},
        {cache + "/a.png", true},  // a doubled slash names the same file
        {cache, false},
        {cache + "a/", false},
        {cache + "../a.png", false},
        {cache + "a/../../b.png", false},
        {cache + "./a.png", false},
        {cache + "a\\b.png", false},
        {cache + "a\x01.png", false},
        {cache.substr(0, cache.size() - 1) + "x/a.png",
         false},  // a sibling folder sharing the prefix
        {resources.path() + "a.png", false},
        {"a.png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ZelkWebImage::isCacheFilePath(c.path), c.accepted);
    }
    // The folder follows a writable folder set anew.
    testsupport::TempDir other;
    engine::FileUtils::getInstance()->setWritablePath(other.path());
    const std::string moved = QuorvelLib::FileManager::getCachePath();
    ASSERT_NE(moved, cache);
    EXPECT_TRUE(ZelkWebImage::isCacheFilePath(moved + "a.png"));
    EXPECT_FALSE(ZelkWebImage::isCacheFilePath(cache + "a.png"));
}

}  // namespace
}  // namespace webimagetest
