#pragma once
#include <string>

#include "platform/win/Timer.h"
#include "platform/win/WorkPool.h"

// The program's dealings with its product web site: the update check (silently once after the
// start, and on request), the greeting of the first run with its offer of the top tips, the
// notices that the program started and that it checks for updates, and the site's pages that
// the help menu opens. The site's host is the text table's txtWebSite. Every request runs on
// the background work; the dialogs come when the answers are in.
class UpdateCheck {
public:
    UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // The greeting comes 1000 ms and the silent check 1888 ms from now.
    void start();
    // A check 1888 ms from now; a check already due or running takes the request in.
    void requestCheck();
    // An update check has ended; from then on a check also says when there is nothing new,
    // and when the site could not be asked.
    bool firstCheckDone() const { return firstCheckDone_; }
    // A check waits for its delay to pass.
    bool checkDue() const { return checkTimer_.running(); }

    void openHelp() const;
    void openTopTips() const;
    void openHomePage() const;
    // The about page learns which build it is about from the digest of the program's file,
    // reckoned in the background; the page opens when it is known.
    void openAbout();

private:
    // What the site's version and description pages told.
    struct Answer {
        enum class Outcome { failed, nothingNew, offered } outcome = Outcome::failed;
        std::string version;       // as the site wrote it, when offered
        std::wstring description;  // decoded, when offered
    };
    static Answer askSite(const std::wstring& checkNotice, const std::wstring& versionPage,
                          const std::wstring& infoPage, double ownVersion, const StopToken& stop);

    void greet();
    void check();
    void onAnswer(const Answer& answer);

    Timer greetingTimer_;
    Timer checkTimer_;
    bool checking_ = false;
    // From the greeting's question until its notice has gone out: the check waits meanwhile.
    bool greeting_ = false;
    bool firstCheckDone_ = false;
    // Goes first: no answer arrives for a part that is gone.
    WorkOwner work_;
};

// "http://" + the site's host + path.
std::wstring siteAddress(const std::wstring& path);
