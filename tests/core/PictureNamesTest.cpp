/*
 * Checks how a picture's file name becomes the three places it can be read from: a bundle file, a
 * local file and a web address. A name that carries a path yields no sources at all, and a prefix
 * without a host costs only the address. The Into forms write to an object the caller keeps, so
 * their test reuses one across calls.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/state/PictureNames.h"

namespace {

using ferv::PictureNames;
using ferv::PictureSources;

TEST(PictureNamesTest, OnlyPlainFileNamesAreTaken) {
    struct Case {
        // A std::string and not a char pointer, so the row with a NUL inside keeps all three
        // characters; a plain literal would end at the "a".
        std::string name;
        bool taken;
    } cases[] = {
        {"p12.png", true},
        {"a b%.png", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x.png", false},
        {"a/b.png", false},
        {"a\\b.png", false},
        {"/etc/passwd", false},
        {"a\nb.png", false},
        {std::string("a\0b", 3), false},
        {"..png", true},
    };
    for (const Case& c : cases) EXPECT_EQ(PictureNames::isBaseName(c.name), c.taken) << c.name;
}

TEST(PictureNamesTest, JoinPutsExactlyOneSeparator) {
    EXPECT_EQ(PictureNames::join("res/images/profiles", "a.png"), "res/images/profiles/a.png");
    EXPECT_EQ(PictureNames::join("res/images/profiles/", "a.png"), "res/images/profiles/a.png");
    // Slashes on both sides of the seam shrink to one, while the leading slash of the directory
    // stays.
    EXPECT_EQ(PictureNames::join("/cache//", "/a.png"), "/cache/a.png");
    // An empty directory still gets its separator, so the result is a rooted path, not a relative
    // name.
    EXPECT_EQ(PictureNames::join("", "a.png"), "/a.png");
}

TEST(PictureNamesTest, SourcesOfAPlainNameAndOfARefusedOne) {
    PictureSources s = PictureNames::sources("res/images/profiles", "/c/datas/res/images/profiles",
                                             "http://host:8080/ferv/playerProfile/", "p 1.png");
    EXPECT_EQ(s.bundleFile, "res/images/profiles/p 1.png");
    EXPECT_EQ(s.localFile, "/c/datas/res/images/profiles/p 1.png");
    // The web image encodes the name when it sends.
    EXPECT_EQ(s.url, "http://host:8080/ferv/playerProfile/p 1.png");

    EXPECT_TRUE(PictureNames::sources("res", "/c", "http://h/ferv/x", "../../save/config").empty());
}

// Kept room holds the last name's sources only: a shorter name, a refused
// one and one without an address leave nothing of the one before.
TEST(PictureNamesTest, SourcesIntoKeptRoomHoldOnlyTheLastName) {
    PictureSources s;
    PictureNames::sourcesInto("res/images/profiles", "/c/profiles/", "http://h.example/p/",
                              "a-rather-long-profile-name.png", s);
    EXPECT_EQ(s.url, "http://h.example/p/a-rather-long-profile-name.png");
    PictureNames::sourcesInto("res/images/profiles", "/c/profiles/", "http://h.example/p/", "b.png",
                              s);
    EXPECT_EQ(s.bundleFile, "res/images/profiles/b.png");
    EXPECT_EQ(s.localFile, "/c/profiles/b.png");
    EXPECT_EQ(s.url, "http://h.example/p/b.png");
    PictureNames::sourcesInto("res", "/c", "http://h.example/p/", "../b.png", s);
    EXPECT_TRUE(s.empty());
    // Fills the address again, so the next call has an old one to clear.
    PictureNames::sourcesInto("res", "/c", "http://h.example/p/", "c.png", s);
    PictureNames::sourcesInto("res", "/c", "NOT_INITED/p", "d.png", s);
    EXPECT_EQ(s.bundleFile, "res/d.png");
    EXPECT_EQ(s.url, "");
    // 34 characters against the 9 of the result: text left over from a longer value would show.
    std::string joined = "a-long-text-left-from-before/x.png";
    PictureNames::joinInto("res//", "/e.png", joined);
    EXPECT_EQ(joined, "res/e.png");
}

TEST(PictureNamesTest, NoAddressWithoutAGameHostButTheFilesStay) {
    PictureSources s = PictureNames::sources("res/p", "/c/p", "/ferv/playerProfile", "a.png");
    EXPECT_EQ(s.bundleFile, "res/p/a.png");
    EXPECT_EQ(s.localFile, "/c/p/a.png");
    EXPECT_EQ(s.url, "");
}

}  // namespace
