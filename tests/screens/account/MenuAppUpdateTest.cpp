// The update pack screen against the loopback download server: the list of
// newer packs and their notes, the progress bar, the install of signed zip
// packs and installers, failures that leave the pack to be fetched again,
// and hostile URLs.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/home/MenuHelp.h"
#include "core/state/GlobalData.h"
#include "engine/LabelTTF.h"
#include "getUpdatePacks_types.h"
#include "platform/RecordingHostBackend.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/util/TextManager.h"
#include "screens/account/MenuAppUpdate.h"
#include "screens/account/UpdatePackage.h"
#include "support/GameWorldFixture.h"
#include "support/LogCapture.h"
#include "support/PackSigner.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"
#include "tools/testserver/DownloadServer.h"
#include "tools/testserver/UpdatePackServices.h"

namespace {

namespace fs = std::filesystem;
using ferv::MenuAppUpdate;
using ferv::UpdatePackage;
using Method = platform::RecordingHostBackend::Method;
using Pack = kickvale::transport::getUpdatePacks::structPackInfo;

// Runs the update screen end to end: packs are built, signed and served from a loopback server,
// offered through the global data, and fetched by pressing start. A pack that passes its checks is
// unpacked below the data folder and its id is saved in the config; a failure raises a dialog.
// Tests therefore judge a run by the saved id, the files on disk, the top screen and the server's
// transfer count. open() has to come before the helpers that read the screen, and cases that share
// a test clear the screen stack between them.
class MenuAppUpdateTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        // Makes this test's own key the trusted one, so packs from signer pass the check while
        // those of a second PackSigner are refused.
        UpdatePackage::setTrustedKeyForTesting(signer.publicKey());
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        texts.m_id2String[68].m_langString = {"T68"};
        texts.m_id2String[69].m_langString = {"T69"};
        datas = UpdatePackage::datasFolder();
    }
    // Pending work is drained before the screens go, and the base is torn down last because the
    // steps above still use its world.
    void TearDown() override {
        drain();
        resetStack();
        UpdatePackage::setTrustedKeyForTesting("");
        // Config and pack list live in a shared singleton; left alone, a saved pack id would hide
        // packs from the next test.
        data()->setConfig(kickvale::structs::config());
        data()->setUpdatePacks({});
        GameWorldFixture::TearDown();
    }
    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }

    // A signed zip pack served at /<id>.zip holding "res/<id>.txt".
    Pack servedPack(int32_t id, bool forced = false) {
        const std::string path = scratch / (std::to_string(id) + ".zip");
        testsupport::makeZip(path, {{"res/" + std::to_string(id) + ".txt", "pack"}});
        // The id is part of what gets signed, so a pack is genuine for one number and cannot be
        // offered under another.
        const std::string bytes = signer.signPack(testsupport::readText(path), id);
        const std::string name = "/" + std::to_string(id) + ".zip";
        downloads.addFile(name, bytes);
        // The announced size counts the signed bytes, not the bare zip. The screen refuses a pack
        // whose size differs, even by one byte.
        Pack pack = testserver::UpdatePackServices::pack(id, downloads.urlFor(name),
                                                         static_cast<int32_t>(bytes.size()));
        pack.__set_ForceUpdate(forced);
        pack.__set_ChangeList("notes " + std::to_string(id));
        return pack;
    }
    // Offers the packs with current as the last installed id. Both values go in before the screen
    // is created, so it finds them whenever it reads them.
    MenuAppUpdate* open(const std::vector<Pack>& packs, int32_t current) {
        data()->setUpdatePacks(packs);
        data()->getConfig().__set_CurrentUpdatePackId(current);
        // MenuHelp lies beneath the update screen, so finding it on top again is how the tests see
        // that the screen has closed.
        start(ferv::MenuHelp::create());
        screen = push(MenuAppUpdate::create());
        return screen;
    }
    // Calls the start handler directly instead of tapping the button, then runs one frame so that
    // the work it began can show.
    void pressStart() {
        screen->onUpdate(static_cast<engine::Ref*>(nullptr));
        frames.step();
    }
    // Pumps frames until a dialog is on top; false means none came before the pump gave up. It
    // doesn't tell which dialog, so tests that care also read its buttons or message.
    bool dialogShown() {
        return pumpUntil([] { return topIs<ferv::ConfirmDialog>(); });
    }
    // Looks for the file unpacked from the pack, not for the zip. It works for packs whose entry
    // is named after the id, as servedPack() does: pack 5 gives res/5.txt.
    bool installed(int32_t id) const {
        return testsupport::exists(datas + "/res/" + std::to_string(id) + ".txt");
    }
    QuorvelLib::ZelkList* list() const {
        return screen->getControlByName<QuorvelLib::ZelkList>("lstUpdate");
    }
    // Gives null both when the id has no row and when the row has no such node, so callers check
    // the result before using it.
    engine::Node* rowNode(int id, const char* name) const {
        QuorvelLib::ZelkItem* cell = list()->getItemByGuid(id);
        return cell ? cell->getControlByName(name) : nullptr;
    }
    // Keeps the screen's own order, so comparing the result also tests the sorting.
    std::vector<int32_t> listedIds() const {
        std::vector<int32_t> out;
        for (const Pack& pack : screen->getPacks()) out.push_back(pack.PackId);
        return out;
    }

    testsupport::PackSigner signer;
    testsupport::TempDir scratch;
    testserver::DownloadServer downloads;
    // Install root: a download is stored here as <id>.zip or <id>.apk, and zip entries are
    // unpacked below it.
    std::string datas;
    // Not owned here. It points to the screen of the latest open() and must not be used once that
    // screen has closed or the stack has been reset.
    MenuAppUpdate* screen = nullptr;
};

TEST_F(MenuAppUpdateTest, NewerPacksAreListedAscendingWithTheirNotesInThatOrder) {
    // Packs are offered as 7, 3, 5. With current -1 all three are newer and come out as 3, 5, 7;
    // with current 4, pack 3 drops out with its notes. In the last case pack 5 is forced, which
    // takes the back button away.
    const struct {
        int32_t current;
        bool forceFive;
        std::vector<int32_t> listed;
        std::string notes;
        bool back;
    } cases[] = {
        {-1, false, {3, 5, 7}, "notes 3\nnotes 5\nnotes 7\n", true},
        {4, false, {5, 7}, "notes 5\nnotes 7\n", true},
        {-1, true, {3, 5, 7}, "notes 3\nnotes 5\nnotes 7\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        open({servedPack(7), servedPack(3), servedPack(5, c.forceFive)}, c.current);
        EXPECT_EQ(listedIds(), c.listed);
        EXPECT_EQ(screen->getChangeNotes(), c.notes);
        auto* memo = screen->getControlByName<QuorvelLib::ZelkMemo>("mmChangeList");
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->getString(), c.notes);
        for (int32_t id : c.listed) {
            auto* name = dynamic_cast<engine::LabelTTF*>(rowNode(id, "name"));
            ASSERT_NE(name, nullptr) << id;
            EXPECT_EQ(name->getString(), std::to_string(id));
        }
        EXPECT_EQ(screen->getControlByName("btnBack")->isVisible(), c.back);
        // The next case opens its own screens, so this one's must be gone first.
        resetStack();
    }
}

TEST_F(MenuAppUpdateTest, ProgressBarOnlyGrows) {
    downloads.addFile("/slow.zip", testserver::DownloadServer::patternBytes(40));
    testserver::DownloadBehaviour slow;
    // Forty bytes at one per 50 ms take about two seconds, which keeps the transfer running while
    // the test sets percentages by hand.
    slow.trickleBytes = 1;
    slow.trickleDelayMs = 50;
    downloads.setBehaviour("/slow.zip", slow);
    open({testserver::UpdatePackServices::pack(3, downloads.urlFor("/slow.zip"), 40)}, -1);
    pressStart();
    ASSERT_EQ(screen->getHttpResponceIds().size(), 1u);
    // This is the record the screen polls for progress, so writing to it stands in for the
    // network's own reports.
    std::shared_ptr<HttpResponce> record =
        QuorvelLib::HttpManager::sharedHttpManager()->peekResponce(
            screen->getHttpResponceIds().front());
    ASSERT_NE(record, nullptr);
    auto* bar = dynamic_cast<QuorvelLib::ZelkProgressBar*>(rowNode(3, "progress"));
    auto* percent = dynamic_cast<engine::LabelTTF*>(rowNode(3, "percent"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(percent, nullptr);
    // The template node's width is the full bar length. Lengths are cut to whole units: a width of
    // 333 at 40% gives 133.2, shown as 133.
    const float width = screen->getControlByName("progressTmp")->getContentSize().width;
    record->setProgressPercent(40.f);
    frames.step();
    EXPECT_FLOAT_EQ(bar->getLength(), static_cast<float>(static_cast<int>(width * 0.4f)));
    EXPECT_EQ(percent->getString(), "40%");
    // A lower report must change neither bar nor label; both stay at 40%.
    record->setProgressPercent(30.f);
    frames.step();
    EXPECT_FLOAT_EQ(bar->getLength(), static_cast<float>(static_cast<int>(width * 0.4f)));
    EXPECT_EQ(percent->getString(), "40%");
    // The unsigned file ends in the failure dialog.
    EXPECT_TRUE(dialogShown());
}

// Packs are handled in ascending order whatever the order offered, each saving its id as it
// finishes. With 5 missing, the run ends after 3, and the next press carries on from 5.
TEST_F(MenuAppUpdateTest, EachPackSavesItsIdAndAFailedPackIsFetchedAgain) {
    const Pack three = servedPack(3), five = servedPack(5), seven = servedPack(7);
    testserver::DownloadBehaviour missing;
    missing.notFound = true;
    downloads.setBehaviour("/5.zip", missing);
    open({seven, five, three}, -1);
    pressStart();
    ASSERT_TRUE(dialogShown());
    // Pack 3 is saved before 5 is tried, so a later failure doesn't undo it.
    EXPECT_EQ(data()->getConfig().CurrentUpdatePackId, 3);
    EXPECT_TRUE(installed(3));
    EXPECT_FALSE(installed(5));
    // A finished row swaps its progress bar for the completion mark.
    EXPECT_FALSE(rowNode(3, "nodeBar")->isVisible());
    EXPECT_TRUE(rowNode(3, "complete")->isVisible());
    EXPECT_FALSE(testsupport::exists(datas + "/5.zip"));
    frames.step(2);
    ASSERT_TRUE(tapDialogButton(ferv::ConfirmDialog::kClose));
    EXPECT_EQ(top(), screen) << "the screen stays";
    // The default behaviour serves the file again, so the second press can succeed where the first
    // failed.
    downloads.setBehaviour("/5.zip", testserver::DownloadBehaviour());
    pressStart();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuHelp>(); }));
    EXPECT_EQ(data()->getConfig().CurrentUpdatePackId, 7);
    EXPECT_TRUE(installed(5));
    EXPECT_TRUE(installed(7));
}

TEST_F(MenuAppUpdateTest, PackThatFailsItsCheckKeepsTheIdAndShowsTheDialog) {
    Pack forged = servedPack(4);
    // The bytes and signature stay genuine and only the announced size is one too large, so the
    // refusal comes from the size check.
    forged.__set_packSize(forged.packSize + 1);
    open({forged}, -1);
    pressStart();
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(data()->getConfig().CurrentUpdatePackId, -1);
    EXPECT_FALSE(installed(4));
    EXPECT_FALSE(testsupport::exists(datas + "/4.zip"));
}

TEST_F(MenuAppUpdateTest, InstallerIsCheckedHandedOverAndStopsTheChain) {
    const std::string body = "installer bytes";
    const std::string package = signer.signPack(body, 3);
    downloads.addFile("/game.APK", package);
    // Same body and pack number under a different key: the signer is the only thing that sets the
    // forged file apart.
    testsupport::PackSigner stranger;
    downloads.addFile("/forged.APK", stranger.signPack(body, 3));
    for (bool genuine : {true, false}) {
        SCOPED_TRACE(genuine);
        // The recorded calls carry over between passes, so the genuine install would otherwise be
        // counted against the forged one.
        host->clear();
        const size_t before = downloads.transfers().size();
        const Pack apk = testserver::UpdatePackServices::pack(
            3, downloads.urlFor(genuine ? "/game.APK" : "/forged.APK"),
            static_cast<int32_t>(package.size()));
        open({apk, servedPack(5)}, -1);
        pressStart();
        if (genuine) {
            ASSERT_TRUE(pumpUntil([&] { return host->count(Method::InstallPack) == 1; }));
            // The upper-case extension in the URL is accepted, and the local file gets a
            // lower-case one.
            EXPECT_EQ(host->lastArgument(Method::InstallPack), datas + "/3.apk");
            // The host receives the bare installer, with the signature data already taken off.
            EXPECT_EQ(testsupport::readText(datas + "/3.apk"), body);
            // A second press after the handover must not move on to pack 5. Thirty frames give a
            // wrong download time to show up in the transfer count.
            pressStart();
            frames.step(30);
            EXPECT_EQ(downloads.transfers().size() - before, 1u) << "pack 5 is never fetched";
        } else {
            ASSERT_TRUE(dialogShown());
            EXPECT_EQ(host->count(Method::InstallPack), 0u);
            // The genuine pass wrote a file at this same path, so an earlier installer must not be
            // left there either.
            EXPECT_FALSE(testsupport::exists(datas + "/3.apk"));
        }
        // Handing over an installer doesn't save its id, so the pack still counts as not
        // installed, just as after a failure.
        EXPECT_EQ(data()->getConfig().CurrentUpdatePackId, -1);
        drain();
        resetStack();
    }
}

TEST_F(MenuAppUpdateTest, UrlWithoutAPackExtensionIsRefusedAndAQueryCannotRedirectThePath) {
    // The extension must be in the last path segment: "/p" has none, and the dot in "/a.b/c"
    // belongs to a folder. In the third URL the query is ignored, and the local name comes from
    // the pack id, giving 7.zip whatever the query holds.
    const struct {
        const char* path;
        bool fetched;
    } cases[] = {{"/p", false}, {"/a.b/c", false}, {"/q.zip?x=/../../save/config", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Pack pack =
            testserver::UpdatePackServices::pack(7, downloads.baseUrl() + c.path, 100);
        EXPECT_EQ(MenuAppUpdate::localPath(pack), c.fetched ? datas + "/7.zip" : "");
        const size_t before = downloads.requests().size();
        open({pack}, -1);
        pressStart();
        // The accepted URL ends in a dialog too, since no file was added to the server under it.
        ASSERT_TRUE(dialogShown());
        if (!c.fetched) {
            // A refused URL must be turned down before any request leaves, not after a failed
            // answer.
            EXPECT_EQ(downloads.requests().size(), before);
        }
        drain();
        resetStack();
    }
}

TEST_F(MenuAppUpdateTest, PackThatFailsThreeTimesIsGivenUpByNameSkippedWhenOptional) {
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        host->clear();
        // A pack that can never pass: its URL names no pack kind.
        Pack never = testserver::UpdatePackServices::pack(4, downloads.baseUrl() + "/p", 100);
        never.__set_ForceUpdate(forced);
        open({never, servedPack(6)}, -1);
        const size_t before = downloads.transfers().size();
        // Stops one short of the limit. With three attempts, presses one and two each give a plain
        // dialog with just a close button, and the press after the loop is the one that gives up.
        for (int attempt = 1; attempt < MenuAppUpdate::kMaxAttempts; ++attempt) {
            SCOPED_TRACE(attempt);
            pressStart();
            ASSERT_TRUE(dialogShown());
            frames.step(2);
            EXPECT_EQ(ferv::ConfirmDialog::isShowing(), true);
            EXPECT_EQ(dynamic_cast<ferv::ConfirmDialog*>(top())->getButtonCodes(),
                      std::vector<int>{ferv::ConfirmDialog::kClose});
            ASSERT_TRUE(tapDialogButton(ferv::ConfirmDialog::kClose));
            EXPECT_EQ(top(), screen);
        }
        pressStart();
        ASSERT_TRUE(dialogShown());
        frames.step(2);
        auto* given = dynamic_cast<ferv::ConfirmDialog*>(top());
        auto* message = given->getControlByName<engine::LabelTTF>("msg");
        ASSERT_NE(message, nullptr);
        // rfind from position 0 is a starts-with test: the first line of the message must be
        // exactly the pack's number.
        EXPECT_EQ(message->getString().rfind("4\n", 0), 0u) << "the message names the pack";
        if (!forced) {
            // An optional pack can be passed over, so the single button goes on with the list.
            EXPECT_EQ(given->getButtonCodes(), std::vector<int>{MenuAppUpdate::kGoOnButton});
            ASSERT_TRUE(tapDialogButton(MenuAppUpdate::kGoOnButton));
            // The list goes on with pack 6 and the screen closes after it.
            ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuHelp>(); }));
            EXPECT_TRUE(installed(6));
            // Saving 6 would make pack 4 count as old and drop it from later lists, so the id
            // stays put although 6 is installed.
            EXPECT_EQ(data()->getConfig().CurrentUpdatePackId, -1)
                << "the skipped pack is offered again at the next start";
        } else {
            // A forced pack can't be skipped: the same button code now means retry, with quitting
            // as the other choice.
            EXPECT_EQ(given->getButtonCodes(),
                      (std::vector<int>{MenuAppUpdate::kGoOnButton, ferv::ConfirmDialog::kQuit}));
            // Retry tries the same pack once more, and fails back to the choice.
            ASSERT_TRUE(tapDialogButton(MenuAppUpdate::kGoOnButton));
            // One more failure is enough to return to the choice; the retry doesn't begin a new
            // round of three.
            ASSERT_TRUE(dialogShown());
            frames.step(2);
            EXPECT_EQ(dynamic_cast<ferv::ConfirmDialog*>(top())->getButtonCodes(),
                      (std::vector<int>{MenuAppUpdate::kGoOnButton, ferv::ConfirmDialog::kQuit}));
            ASSERT_TRUE(tapDialogButton(ferv::ConfirmDialog::kQuit));
            EXPECT_EQ(host->count(Method::ExitApp), 1u);
            EXPECT_FALSE(installed(6));
            EXPECT_EQ(data()->getConfig().CurrentUpdatePackId, -1);
        }
        EXPECT_FALSE(installed(4));
        // The optional pass transfers pack 6 alone; the forced pass never gets beyond pack 4, so
        // it transfers nothing.
        EXPECT_EQ(downloads.transfers().size() - before, forced ? 0u : 1u)
            << "pack 4 is never fetched";
        drain();
        resetStack();
        // The first pass installs 6.txt, which would make the forced pass believe pack 6 had been
        // installed.
        fs::remove_all(datas + "/res");
    }
}

TEST_F(MenuAppUpdateTest, HostSendingMoreThanThePackSizeFailsTheDownloadAtThatSize) {
    // Announced at 4 KiB; the host sends far more, with and without a length.
    downloads.addFile("/big.zip", testserver::DownloadServer::patternBytes(1 << 20));
    // The first pass sends 1 MiB, 256 times the announced 4096 bytes, with its length stated. The
    // second never ends and states no length on either request, so the limit can only come from
    // counting what arrives.
    for (bool endless : {false, true}) {
        SCOPED_TRACE(endless);
        testserver::DownloadBehaviour behaviour;
        behaviour.endless = endless;
        behaviour.noLength = endless;
        behaviour.noLengthOnHead = endless;
        downloads.setBehaviour("/big.zip", behaviour);
        open({testserver::UpdatePackServices::pack(3, downloads.urlFor("/big.zip"), 4096)}, -1);
        pressStart();
        ASSERT_TRUE(dialogShown());
        EXPECT_FALSE(testsupport::exists(datas + "/3.zip"));
        // The partial file has to go as well as the final one.
        EXPECT_FALSE(testsupport::exists(datas + "/3.zip.tmp"));
        EXPECT_EQ(data()->getConfig().CurrentUpdatePackId, -1);
        drain();
        resetStack();
    }
}

TEST_F(MenuAppUpdateTest, GenuineOlderPackOfferedUnderANewerNumberIsRefused) {
    // Pack 1's genuine bytes, offered as pack 3 over an installed pack 2.
    const std::string path = scratch / "one.zip";
    // The entry is named after pack 3, so installed(3) would notice if these contents were
    // unpacked.
    testsupport::makeZip(path, {{"res/3.txt", "pack one"}});
    // Key and size are both right; only the signed number, 1, disagrees with the offered number,
    // 3.
    const std::string bytes = signer.signPack(testsupport::readText(path), 1);
    downloads.addFile("/3.zip", bytes);
    testsupport::LogCapture log;
    open({testserver::UpdatePackServices::pack(3, downloads.urlFor("/3.zip"),
                                               static_cast<int32_t>(bytes.size()))},
         2);
    pressStart();
    ASSERT_TRUE(dialogShown());
    // Other failures show a dialog too, so the log line proves that the number mismatch was the
    // cause.
    EXPECT_EQ(log.count("signed as update pack 1"), 1u);
    EXPECT_EQ(data()->getConfig().CurrentUpdatePackId, 2);
    EXPECT_FALSE(installed(3));
    EXPECT_FALSE(testsupport::exists(datas + "/3.zip"));
}

TEST_F(MenuAppUpdateTest, EmptyListClosesOnStart) {
    // Both ids are below the current 9, so nothing is left to list.
    open({servedPack(2), servedPack(3)}, 9);
    EXPECT_TRUE(screen->getPacks().empty());
    pressStart();
    EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuHelp>(); }));
    EXPECT_TRUE(downloads.transfers().empty());
}

TEST_F(MenuAppUpdateTest, ExitAsksTheHostToQuit) {
    open({servedPack(3)}, -1);
    // The recording host notes the request instead of ending the process, which lets the test
    // count it.
    screen->onExit(static_cast<engine::Ref*>(nullptr));
    EXPECT_EQ(host->count(Method::ExitApp), 1u);
}

}  // namespace
