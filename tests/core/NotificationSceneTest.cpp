// The overlay as start-up creates it: its properties, and the text table it
// loads with the language and the channel's phrase replacements.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/NotificationScene.h"
#include "core/state/GlobalData.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/TextManager.h"
#include "support/EngineFixture.h"

namespace {

// Each test prepares the text file and the package first and only then creates an overlay, because
// creation is the moment the table is loaded. The results are read back through the shared
// TextManager, which the overlay fills.
class NotificationSceneTest : public testsupport::EngineFixture {
protected:
    // The text table and the package live in singletons that outlast a test. Both go back to
    // default-constructed values here, so that no language, channel or text carries over into the
    // next test.
    void TearDown() override {
        QuorvelLib::TextManager::sharedTextManager()->setTexts(QuorvelLib::Texts());
        ferv::GlobalData::sharedGlobalData()->setPackageSpecial(
            kickvale::structs::PackageSpecial());
        EngineFixture::TearDown();
    }

    // A table of two languages, CN first.
    void writeTexts(const std::vector<std::pair<int, std::vector<std::string>>>& rows) {
        // A row's position in m_langString is the language id: 0 is CN and 1 is EN. The row {7,
        // {"seven", "Seven|lines"}} therefore gives id 7 the EN text "Seven|lines".
        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        texts.m_lang2Id["EN"] = 1;
        for (const auto& row : rows) texts.m_id2String[row.first].m_langString = row.second;
        resources.write(ferv::NotificationScene::kTextFile,
                        Thriftserialize::serializeBinary(texts));
    }
    static void usePackage(const std::string& channel, const std::string& language) {
        kickvale::structs::PackageSpecial package;
        package.__set_ChannelName(channel);
        package.__set_Language(language);
        ferv::GlobalData::sharedGlobalData()->setPackageSpecial(package);
    }
    // The language stays switched after the read, so a later direct getText() in the same test
    // answers in the last language asked for.
    static std::string textIn(const char* language, int id) {
        QuorvelLib::TextManager* texts = QuorvelLib::TextManager::sharedTextManager();
        texts->setLanguage(language);
        return texts->getText(id);
    }
};

TEST_F(NotificationSceneTest, CreatedWithTheDefaultsOfEveryProperty) {
    ferv::NotificationScene* overlay = ferv::NotificationScene::create();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->getAchievementModified());
    EXPECT_EQ(overlay->getAnimSpeed(), 0);
    EXPECT_TRUE(overlay->getEnableSkip());
    EXPECT_TRUE(overlay->getEnableSpeed());
    EXPECT_FALSE(overlay->getHasLogin());
    EXPECT_EQ(overlay->getNoTouchTime(), 0.f);
    EXPECT_EQ(overlay->getServerTime(), 0.0);
    EXPECT_EQ(overlay->getCurrrentBroadcastingIndex(), -1);
    EXPECT_EQ(overlay->getBroadcastTime(), 0.f);
    EXPECT_FALSE(overlay->getCheckHostDone());
    EXPECT_FALSE(overlay->getUserCancelLogin());
    EXPECT_TRUE(overlay->getInfoQueue().empty());
    EXPECT_FALSE(overlay->isShowingInfo());
    EXPECT_TRUE(overlay->getLanternStrings().empty());

    // Installed, it is what every part reaches as the overlay.
    QuorvelLib::Director::setNotificationScene(overlay);
    EXPECT_EQ(QuorvelLib::Director::getNotificationScene(), overlay);
    EXPECT_EQ(ferv::NotificationScene::current(), overlay);
}

TEST_F(NotificationSceneTest, LoadsTheTextTableInThePackageLanguage) {
    writeTexts({{7, {"seven", "Seven|lines"}}});
    usePackage("desktop", "EN");
    ASSERT_NE(ferv::NotificationScene::create(), nullptr);
    QuorvelLib::TextManager* texts = QuorvelLib::TextManager::sharedTextManager();
    EXPECT_EQ(texts->getLanguage(), "EN");
    // Two steps show here: column 1 is chosen because EN has id 1, and the bar in the stored text
    // comes back as a line break.
    EXPECT_EQ(texts->getText(7), "Seven\nlines");
}

TEST_F(NotificationSceneTest, TheAppStoreChannelReplacesItsPhrasesInAllButTheFirstColumn) {
    const std::string phrases = "Get it for Android on Google Play, Android fans";
    struct Case {
        const char* channel;
        std::string english;
    };
    // Both columns of row 3 start with the same phrases, so any difference between CN and EN
    // afterwards comes from the replacement. For "appstore" the EN text changes in three places,
    // while CN keeps every word.
    const Case cases[] = {
        {"appstore", "Get it for iOS on App Store, iOS fans"},
        // Only that channel: a channel that merely contains the name keeps them.
        {"appstore2", phrases},
        {"desktop", phrases},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // The shared manager still holds the previous channel's texts, so each case needs its own
        // file and its own create() to load from untouched phrases.
        writeTexts({{3, {phrases, phrases}}, {4, {"Android", "Google Play"}}});
        usePackage(c.channel, "CN");
        ASSERT_NE(ferv::NotificationScene::create(), nullptr);
        EXPECT_EQ(textIn("CN", 3), phrases);
        EXPECT_EQ(textIn("EN", 3), c.english);
        EXPECT_EQ(textIn("CN", 4), "Android");
    }
}

TEST_F(NotificationSceneTest, AMissingOrDamagedTableKeepsTheTextsLoadedBefore) {
    QuorvelLib::Texts before;
    before.m_lang2Id["CN"] = 0;
    before.m_id2String[5].m_langString = {"kept"};
    QuorvelLib::TextManager::sharedTextManager()->setTexts(before);
    usePackage("desktop", "CN");

    // This test has written no table yet, so the first creation has no file of its own to load,
    // and the overlay must still come up.
    ASSERT_NE(ferv::NotificationScene::create(), nullptr);
    EXPECT_EQ(textIn("CN", 5), "kept");

    // The explicit length is needed because the second byte is zero: built from the pointer alone,
    // the string would end after one byte.
    resources.write(ferv::NotificationScene::kTextFile, std::string("\x0d\x00\x01\x0b\x0c\x7f", 6));
    ASSERT_NE(ferv::NotificationScene::create(), nullptr);
    EXPECT_EQ(textIn("CN", 5), "kept");
}

}  // namespace
