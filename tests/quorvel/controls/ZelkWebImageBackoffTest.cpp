// A picture the server does not have costs one request per back-off step,
// however many images show it; a later success clears the back-off.
#include <string>

#include <gtest/gtest.h>

#include "WebImageFixture.h"
#include "quorvel/net/DownloadBackoff.h"

namespace webimagetest {
namespace {

using QuorvelLib::DownloadBackoff;

class WebImageBackoff : public WebImageFixture {
protected:
    size_t fetchesOf(const std::string& path) const {
        size_t count = 0;
        for (const testserver::RecordedDownload& d : server.transfers())
            if (d.path == path) ++count;
        return count;
    }
    // A new image asking for the server's path, as a fresh card face does;
    // waits until it has nothing left in flight.
    RecordingWebImage* showFace(const std::string& path, const std::string& name) {
        RecordingWebImage* image = addImage();
        pointAt(image, path, name);
        image->updateContent();
        EXPECT_TRUE(waitUntil([&] { return image->getHttpResponceIds().empty(); }));
        return image;
    }
    // Ten faces, one every few seconds, all inside span seconds.
    void tenFacesWithin(double span, const std::string& path, const std::string& name) {
        for (int i = 0; i < 10; ++i) {
            RecordingWebImage* face = showFace(path, name);
            EXPECT_EQ(shown(face), key(defaultPath));
            frames.advanceTime(span / 10.0);
        }
    }
};

TEST_F(WebImageBackoff, TenFacesOfAMissingPictureFetchItOncePerWait) {
    const std::string path = "/ferv/playerProfile/gone.png";
    testserver::DownloadBehaviour missing;
    missing.notFound = true;
    server.setBehaviour(path, missing);

    // The first wait is 30 s: ten faces in 27 s ask the server once.
    tenFacesWithin(27.0, path, "gone.png");
    EXPECT_EQ(fetchesOf(path), 1u);
    const std::string url = server.urlFor(path);
    EXPECT_TRUE(DownloadBackoff::shared().isHeld(url));

    // Past it, the next face asks once more; that failure doubles the wait,
    // so ten faces in the following 54 s add nothing.
    frames.advanceTime(DownloadBackoff::shared().secondsLeft(url) + 0.1);
    tenFacesWithin(54.0, path, "gone.png");
    EXPECT_EQ(fetchesOf(path), 2u);

    // Once the picture is there, the first face after the wait gets it, and
    // the back-off is gone.
    server.setBehaviour(path, testserver::DownloadBehaviour());
    server.addFile(path, asText(png(20, 20)));
    frames.advanceTime(DownloadBackoff::shared().secondsLeft(url) + 0.1);
    RecordingWebImage* face = showFace(path, "gone.png");
    EXPECT_EQ(fetchesOf(path), 3u);
    EXPECT_EQ(face->hooks.names(), std::vector<std::string>{"finished"});
    EXPECT_FALSE(DownloadBackoff::shared().isHeld(url));
    EXPECT_EQ(DownloadBackoff::shared().size(), 0u);
}

TEST_F(WebImageBackoff, AFailureCountsEvenWhenTheImageWentAway) {
    const std::string path = "/ferv/playerProfile/left.png";
    testserver::DownloadBehaviour missing;
    missing.notFound = true;
    server.setBehaviour(path, missing);
    RecordingWebImage* image = addImage();
    pointAt(image, path, "left.png");
    image->updateContent();
    // The face is taken down once the server has the request, before its
    // answer is handed over.
    ASSERT_TRUE(waitUntil([&] { return fetchesOf(path) == 1; }));
    image->removeFromParentAndCleanup(true);
    const std::string url = server.urlFor(path);
    ASSERT_TRUE(waitUntil([&] { return DownloadBackoff::shared().isHeld(url); }));
    showFace(path, "left.png");
    EXPECT_EQ(fetchesOf(path), 1u);
}

TEST_F(WebImageBackoff, AnotherPictureOfTheSameServerIsNotHeld) {
    const std::string gone = "/ferv/playerProfile/gone.png";
    const std::string here = "/ferv/playerProfile/here.png";
    testserver::DownloadBehaviour missing;
    missing.notFound = true;
    server.setBehaviour(gone, missing);
    server.addFile(here, asText(png(20, 20)));
    showFace(gone, "gone.png");
    RecordingWebImage* face = showFace(here, "here.png");
    EXPECT_EQ(fetchesOf(here), 1u);
    EXPECT_EQ(face->hooks.names(), std::vector<std::string>{"finished"});
}

}  // namespace
}  // namespace webimagetest
