#include "app/UpdateCheck.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "platform/win/Md5.h"
#include "platform/win/Timer.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "support/GuiTest.h"
#include "support/HttpTestServer.h"
#include "support/ServicesFixture.h"
#include "support/ShellRecorder.h"

using namespace std::chrono_literals;
using Reply = HttpTestServer::Reply;

namespace {
const std::string startNotice = "/upgrade/checkversionl.php", checkNotice = "/upgrade/checkversionu.php",
                  versionPage = "/upgrade/version.php", infoPage = "/upgrade/info.php";
const std::wstring nothingNew = L"未发现新版本！", checkFailed = L"无法连接到更新服务器，请稍后再试。";

// Answers the program's message dialog each time it shows, after a while, and records what it
// said. A shown dialog that was answered is hidden before any other message is handled, so
// every showing the timer finds is a new one.
class DialogAnswerer {
public:
    struct Shown {
        std::wstring text;
        bool question = false;
    };

    explicit DialogAnswerer(const MessageDialog& dialog)
        : dialog_(dialog), timer_(SetTimer(nullptr, 0, 20, onTimer)) {
        current = this;
    }
    ~DialogAnswerer() {
        KillTimer(nullptr, timer_);
        current = nullptr;
    }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    bool ok = true;
    std::chrono::milliseconds wait{0};
    std::function<void()> onShown;  // runs inside the dialog's loop, before the answer
    std::vector<Shown> shown;

private:
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
        if (current) current->look();
    }
    void look() {
        if (!IsWindowVisible(dialog_.handle())) return;
        const auto now = std::chrono::steady_clock::now();
        if (!seenAt_) {
            seenAt_ = now;
            shown.push_back({guitest::windowText(dialog_.messageLabel()), IsWindowVisible(dialog_.confirmButton()) != 0});
            if (onShown) onShown();
        }
        if (now - *seenAt_ < wait) return;
        seenAt_.reset();
        SendMessageW(ok ? dialog_.confirmButton() : dialog_.dismissButton(), BM_CLICK, 0, 0);
    }

    static inline DialogAnswerer* current = nullptr;
    const MessageDialog& dialog_;
    UINT_PTR timer_;
    std::optional<std::chrono::steady_clock::time_point> seenAt_;
};

class UpdateCheckTest : public ServicesFixture {
protected:
    ~UpdateCheckTest() override { stop(); }

    // The program as it starts against the test server (or another site); not its first run unless asked.
    MainWindow& start(bool firstRun = false, const std::wstring& site = {}) {
        stop();
        settings().setCommon(L"WebSite", site.empty() ? server.host() : site);
        if (!firstRun) settings().setCommon(L"Application_FirstRun", L"0");
        window = std::make_unique<MainWindow>();
        dialog = std::make_unique<MessageDialog>();
        answerer = std::make_unique<DialogAnswerer>(*dialog);
        window->show(SW_SHOWNORMAL);
        return *window;
    }
    void stop() {
        answerer.reset();
        dialog.reset();
        window.reset();
    }
    void offer(const std::string& version, const std::string& description) {
        server.answer(versionPage, {200, version});
        server.answer(infoPage, {200, description});
    }
    bool firstCheckDone() {
        return guitest::pumpUntil([&] { return window->updateCheck().firstCheckDone(); }, 30s);
    }
    void pressCheckUpdates() {
        const BarItemRef& button = window->menus().items().checkUpdatesButton;
        guitest::clickAt(button.bar()->handle(), guitest::centreOf(button.bar()->itemRect(button.index())));
    }
    bool dialogsShown(std::size_t count) {
        return guitest::pumpUntil([&] { return answerer->shown.size() >= count; }, 15s);
    }
    std::wstring address(const std::wstring& path) { return L"http://" + server.host() + path; }
    std::vector<std::wstring> opened() const {
        std::vector<std::wstring> files;
        for (const ShellRequest& r : shell.requests) files.push_back(r.file);
        return files;
    }

    HttpTestServer server;
    ShellRecorder shell;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MessageDialog> dialog;
    std::unique_ptr<DialogAnswerer> answerer;
};
}  // namespace

TEST_F(UpdateCheckTest, NoNewerVersionIsSilentAtTheStartAndSaidAfterAPress) {
    offer("1.0", "unused");
    start();
    ASSERT_TRUE(firstCheckDone());
    guitest::pumpFor(100ms);  // five looks of the answerer: a box would be seen
    EXPECT_TRUE(answerer->shown.empty()) << "the check at the start says nothing";
    EXPECT_EQ(server.targets(), (std::vector<std::string>{startNotice, checkNotice, versionPage}));

    pressCheckUpdates();
    ASSERT_TRUE(dialogsShown(1));
    EXPECT_EQ(answerer->shown[0].text, nothingNew);
    EXPECT_FALSE(answerer->shown[0].question);
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{startNotice, checkNotice, versionPage, checkNotice, versionPage}));
    for (const HttpTestServer::Request& r : server.requests())
        EXPECT_NE(r.headers.find("Cache-Control: no-cache"), std::string::npos) << r.target << "\n" << r.headers;
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedWithItsDescription) {
    offer("1.5", "a+b%0D");
    start();
    answerer->onShown = [&] { guitest::saveScreenshot(dialog->handle(), L"update-check-offer"); };
    ASSERT_TRUE(dialogsShown(1));
    answerer->onShown = nullptr;
    EXPECT_EQ(answerer->shown[0].text, L"发现新版本1.5\ra b\r\r您现在要下载新版本吗？");
    EXPECT_TRUE(answerer->shown[0].question);
    ASSERT_TRUE(firstCheckDone());
    EXPECT_EQ(opened(), std::vector<std::wstring>{address(L"/download/")});
    EXPECT_EQ(shell.requests[0].verb, L"Open");
    EXPECT_EQ(server.targets(), (std::vector<std::string>{startNotice, checkNotice, versionPage, infoPage}));

    // Declined, nothing opens. The description is GBK text; without one the question still comes.
    answerer->ok = false;
    offer("2", "%D0%C2%B0%E6");
    pressCheckUpdates();
    ASSERT_TRUE(dialogsShown(2));
    EXPECT_EQ(answerer->shown[1].text, L"发现新版本2\r新版\r您现在要下载新版本吗？");
    server.answer(infoPage, {500, "broken"});
    pressCheckUpdates();
    ASSERT_TRUE(dialogsShown(3));
    EXPECT_EQ(answerer->shown[2].text, L"发现新版本2\r\r您现在要下载新版本吗？");
    EXPECT_EQ(shell.requests.size(), 1u);
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(UpdateCheckTest, AnswersThatOfferNothing) {
    for (const char* version : {"0.9", "1.0\r\n", "1", " 1.0 "}) {
        SCOPED_TRACE(testing::PrintToString(version));
        server.answer(versionPage, {200, version});
        start();
        ASSERT_TRUE(firstCheckDone());
        pressCheckUpdates();
        ASSERT_TRUE(dialogsShown(1));
        EXPECT_EQ(answerer->shown.size(), 1u) << "nothing at the start";
        EXPECT_EQ(answerer->shown[0].text, nothingNew);
    }
    for (const std::string& target : server.targets()) EXPECT_NE(target, infoPage);
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_TRUE(reportedErrors.empty());
}

// A site that cannot be asked, or answers what no site of ours would, is no answer that nothing
// is new: a press says the check failed; the check at the start says nothing at all.
TEST_F(UpdateCheckTest, ACheckThatGetsNoUsableAnswerSaysSoOnlyWhenAsked) {
    HttpTestServer closed;
    closed.stop();
    struct Case {
        const char* what;
        Reply version;
        Reply info;
        std::size_t requests;  // of the two checks, on the test server
        std::wstring site;     // the test server when empty
    };
    const Case cases[] = {
        {"nothing listens", {}, {}, 0, closed.host()},
        {"the version page never answers", {200, "1.5", true}, {}, 5},
        {"not found", {404, "1.5"}, {}, 5},
        {"server error", {500, "2.0"}, {}, 5},
        {"an empty version page", {200, ""}, {}, 5},
        {"a word for a version", {200, "abc"}, {}, 5},
        {"a web page for a version", {200, "<html>1.5</html>"}, {}, 5},
        {"a version with more after it", {200, "1.5 beta"}, {}, 5},
        {"a description that is not percent-encoding", {200, "1.5"}, {200, "new%zzfeatures"}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer(versionPage, c.version);
        server.answer(infoPage, c.info);
        const std::size_t seen = server.requests().size();
        start(false, c.site);
        ASSERT_TRUE(firstCheckDone());
        guitest::pumpFor(100ms);  // five looks of the answerer: a box would be seen
        EXPECT_TRUE(answerer->shown.empty()) << "the check at the start stays silent";

        if (&c == cases) {
            // Answered a while after the picture is taken, once the box has drawn itself.
            answerer->wait = 600ms;
            answerer->onShown = [&] {
                guitest::pumpQueue();
                guitest::saveScreenshot(dialog->handle(), L"update-check-failed");
            };
        }
        pressCheckUpdates();
        ASSERT_TRUE(dialogsShown(1));
        EXPECT_EQ(answerer->shown[0].text, checkFailed);
        EXPECT_FALSE(answerer->shown[0].question);
        ASSERT_TRUE(guitest::pumpUntil([] { return backgroundWork().pending() == 0; }, 15s));
        guitest::pumpFor(100ms);  // no check runs or waits: a second box would be seen by now
        EXPECT_EQ(answerer->shown.size(), 1u);
        EXPECT_EQ(server.requests().size() - seen, c.requests);
    }
    EXPECT_TRUE(shell.requests.empty()) << "no download offered";
    EXPECT_TRUE(reportedErrors.empty()) << "no error box, and nothing in English";
}

TEST_F(UpdateCheckTest, AServerThatIsDownOrSilentEndsTheCheckAfterItsTimeOuts) {
    // Accepts every request and never answers: each waits out its time-out.
    for (const std::string& page : {startNotice, checkNotice, versionPage}) server.answer(page, {200, "", true});
    start();
    ASSERT_TRUE(firstCheckDone()) << "the time-outs end the waiting";
    EXPECT_TRUE(answerer->shown.empty());
    EXPECT_EQ(server.targets(), (std::vector<std::string>{startNotice, checkNotice, versionPage}));

    server.stop();
    start();
    ASSERT_TRUE(firstCheckDone());
    EXPECT_TRUE(answerer->shown.empty());
    pressCheckUpdates();
    ASSERT_TRUE(dialogsShown(1));
    EXPECT_EQ(answerer->shown[0].text, checkFailed);
    EXPECT_TRUE(reportedErrors.empty());
}

// The requests wait on the background work: the window goes on handling its messages meanwhile,
// at the start and after a press, and a press while a check waits joins it.
TEST_F(UpdateCheckTest, TheWindowKeepsWorkingWhileACheckWaitsForTheSite) {
    server.answer(versionPage, {200, "1.5", true});
    const auto versionAsked = [&] {
        const std::vector<std::string> targets = server.targets();
        return std::size_t(std::count(targets.begin(), targets.end(), versionPage));
    };
    int ticks = 0;
    Timer ticker([&] { ++ticks; });
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "after a press" : "at the start");
        if (pressed) pressCheckUpdates();
        else start();
        ASSERT_TRUE(guitest::pumpUntil([&] { return versionAsked() == (pressed ? 2u : 1u); }, 15s));
        ticks = 0;
        ticker.start(10);
        EXPECT_TRUE(guitest::pumpUntil([&] { return ticks >= 10; }, 5s));
        ticker.stop();
        // Still waiting for the version: the ticks came while the request was out.
        EXPECT_EQ(window->updateCheck().firstCheckDone(), pressed);
        EXPECT_TRUE(answerer->shown.empty());
        if (pressed) pressCheckUpdates();
        ASSERT_TRUE(firstCheckDone());
    }
    ASSERT_TRUE(dialogsShown(1));
    EXPECT_EQ(answerer->shown[0].text, checkFailed);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !window->updateCheck().checkDue() && backgroundWork().pending() == 0; }, 15s));
    guitest::pumpFor(100ms);  // no check runs or waits: a second box would be seen by now
    EXPECT_EQ(answerer->shown.size(), 1u) << "the second press joined the waiting check";
    EXPECT_EQ(versionAsked(), 2u);
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(UpdateCheckTest, ABadEscapeInTheDescriptionEndsTheCheckWithoutAQuestion) {
    offer("1.5", "new%zzfeatures");
    start();
    ASSERT_TRUE(firstCheckDone());
    guitest::pumpFor(100ms);  // five looks of the answerer: a box would be seen
    EXPECT_TRUE(reportedErrors.empty()) << "no error box at the start";
    EXPECT_TRUE(answerer->shown.empty()) << "no question";

    // The failed check let go: the next one runs.
    offer("1.5", "fixed");
    pressCheckUpdates();
    ASSERT_TRUE(dialogsShown(1));
    EXPECT_EQ(answerer->shown[0].text, L"发现新版本1.5\rfixed\r您现在要下载新版本吗？");
}

TEST_F(UpdateCheckTest, APressWhileTheStartCheckIsDueJoinsItAndOneWhileAQuestionIsOpenIsDropped) {
    offer("1.0", "");
    start();
    pressCheckUpdates();
    ASSERT_TRUE(firstCheckDone());
    ASSERT_TRUE(guitest::pumpUntil([&] { return !window->updateCheck().checkDue() && backgroundWork().pending() == 0; }, 15s));
    guitest::pumpFor(100ms);  // no check runs or waits: a box would be seen by now
    EXPECT_TRUE(answerer->shown.empty()) << "the check at the start stays silent";
    EXPECT_EQ(server.targets(), (std::vector<std::string>{startNotice, checkNotice, versionPage}));

    offer("1.5", "x");
    answerer->ok = false;
    // The menu is greyed while the dialog is up; a request that comes through all the same is dropped.
    answerer->onShown = [&] { window->menus().items().checkUpdatesButton->onClick(); };
    pressCheckUpdates();
    ASSERT_TRUE(dialogsShown(1));
    ASSERT_TRUE(guitest::pumpUntil([&] { return !window->updateCheck().checkDue() && backgroundWork().pending() == 0; }, 15s));
    guitest::pumpFor(100ms);  // no check runs or waits: a second box would be seen by now
    EXPECT_EQ(answerer->shown.size(), 1u);
    EXPECT_EQ(server.targets().size(), 6u);
}

TEST_F(UpdateCheckTest, TheFirstRunGreetsOnceWhateverTheAnswer) {
    offer("1.0", "");
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        stop();
        folder.writeFile(L"config\\system.ini", "");
        const std::size_t seen = server.requests().size();
        const std::size_t openedBefore = shell.requests.size();
        start(/*firstRun*/ true);
        answerer->ok = ok;
        std::wstring storedWhenAsked;
        answerer->onShown = [&] { storedWhenAsked = settings().common(L"Application_FirstRun"); };
        ASSERT_TRUE(dialogsShown(1));
        EXPECT_EQ(answerer->shown[0].text, texts().txtFirstRunAsk());
        EXPECT_TRUE(answerer->shown[0].question);
        EXPECT_EQ(storedWhenAsked, L"0") << "written before the question";
        ASSERT_TRUE(firstCheckDone());
        EXPECT_EQ(server.targets().at(seen), startNotice) << "after the answer";
        if (ok) EXPECT_EQ(opened().back(), address(L"/toptips"));
        else EXPECT_EQ(shell.requests.size(), openedBefore);

        // The next start does not ask.
        start(/*firstRun*/ true);
        ASSERT_TRUE(firstCheckDone());
        guitest::pumpFor(100ms);  // five looks of the answerer: a box would be seen
        EXPECT_TRUE(answerer->shown.empty());
        EXPECT_EQ(settings().common(L"Application_FirstRun"), L"0");
    }
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(UpdateCheckTest, AnOfferWaitsForTheAnswerToTheGreeting) {
    offer("1.5", "b");
    start(/*firstRun*/ true);
    answerer->ok = false;
    answerer->wait = 2500ms;  // past the time of the check
    ASSERT_TRUE(dialogsShown(2));
    EXPECT_EQ(answerer->shown[0].text, texts().txtFirstRunAsk());
    EXPECT_EQ(answerer->shown[1].text, L"发现新版本1.5\rb\r您现在要下载新版本吗？");
    EXPECT_EQ(server.targets(), (std::vector<std::string>{startNotice, checkNotice, versionPage, infoPage}));
}

TEST_F(UpdateCheckTest, TheHelpMenuOpensTheSitesPages) {
    MainWindow& w = start();
    const MainMenus::Items& items = w.menus().items();
    const BarItemRef& help = items.helpButton;
    for (const BarItemRef* item : {&items.topTipsItem, &items.helpItem, &items.homePageItem, &items.aboutItem}) {
        guitest::clickAt(help.bar()->handle(), guitest::centreOf(help.bar()->itemRect(help.index())));
        ASSERT_TRUE(item->menu()->isShown());
        guitest::clickAt(item->menu()->handle(), guitest::centreOf(item->menu()->itemRect(item->index())));
    }
    // The digest is reckoned in the background; the page opens when it is known.
    ASSERT_TRUE(guitest::pumpUntil([&] { return shell.requests.size() == 4; }, 15s));
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    const std::wstring md5 = md5HexOfFile(program).value();
    EXPECT_EQ(opened(), (std::vector<std::wstring>{address(L"/toptips"), address(L"/help"), address(L""),
                                                  address(L"/about?md5=" + md5)}));
    EXPECT_EQ(md5.size(), 32u);
    EXPECT_TRUE(reportedErrors.empty());
}
