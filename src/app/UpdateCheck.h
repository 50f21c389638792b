#pragma once
#include <string>

#include "platform/Timer.h"

// The program's dealings with its product web site: the update check (silently once after the
// start, and on request), the greeting of the first run with its offer of the top tips, the
// notices that the program started and that it checks for updates, and the site's pages that
// the help menu opens. The site's host is the text table's txtWebSite.
class UpdateCheck {
public:
    UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // The greeting comes 1000 ms and the silent check 1888 ms from now.
    void start();
    // A check 1888 ms from now; a check already due or running takes the request in.
    void requestCheck();
    // An update check has ended; from then on a check also says when there is nothing new.
    bool firstCheckDone() const { return firstCheckDone_; }

    void openHelp() const;
    void openTopTips() const;
    void openHomePage() const;
    // The about page learns which build it is about from the digest of the program's file.
    void openAbout() const;

private:
    void greet();
    void check();

    Timer greetingTimer_;
    Timer checkTimer_;
    bool checking_ = false;
    bool greeting_ = false;
    bool firstCheckDone_ = false;
};

// "http://" + the site's host + path.
std::wstring siteAddress(const std::wstring& path);
