#include "app/UpdateCheck.h"

#include <utility>

#include "app/MessageDialog.h"
#include "core/SettingValue.h"
#include "core/UpdateOffer.h"
#include "files/FileUtil.h"
#include "platform/HttpClient.h"
#include "platform/TextFile.h"
#include "services/SettingKeys.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "services/TextTable.h"

namespace {
constexpr unsigned greetingDelayMs = 1000, checkDelayMs = 1888;

// The site counts starts and checks from these; what it answers is of no use.
void notifySite(const std::wstring& path) { httpGet(siteAddress(path)); }

// Gives the flag its value when the scope ends, also by an error.
struct SetOnExit {
    bool& flag;
    bool value;
    ~SetOnExit() { flag = value; }
};
}  // namespace

std::wstring siteAddress(const std::wstring& path) { return L"http://" + texts().txtWebSite() + path; }

UpdateCheck::UpdateCheck() : greetingTimer_([this] { greet(); }), checkTimer_([this] { check(); }) {}

void UpdateCheck::start() {
    greetingTimer_.startOnce(greetingDelayMs);
    checkTimer_.startOnce(checkDelayMs);
}

void UpdateCheck::requestCheck() {
    if (!checking_ && !checkTimer_.running()) checkTimer_.startOnce(checkDelayMs);
}

void UpdateCheck::greet() {
    if (settingToBool(settings().common(settingkeys::firstRun), true)) {
        // Written before asking, so that the question never comes twice, however it ends.
        settings().setCommon(settingkeys::firstRun, L"0");
        greeting_ = true;
        const SetOnExit asked{greeting_, false};
        if (askConfirm(texts().txtFirstRunAsk())) openTopTips();
    }
    notifySite(L"/upgrade/checkversionl.php");
}

void UpdateCheck::check() {
    // One question at a time: the check waits for the answer to the greeting.
    if (greeting_) {
        checkTimer_.startOnce(checkDelayMs);
        return;
    }
    checking_ = true;
    const SetOnExit ended{checking_, false};
    const SetOnExit done{firstCheckDone_, true};

    notifySite(L"/upgrade/checkversionu.php");
    const std::string version = httpGet(siteAddress(L"/upgrade/version.php"));
    if (!newerVersionOffered(version, texts().appVersionNumber())) {
        if (firstCheckDone_) showInformation(texts().txtNoNewVersion());
        return;
    }
    const std::wstring description = fromGbk(decodeFormText(httpGet(siteAddress(L"/upgrade/info.php"))));
    if (askConfirm(texts().txtFoundNewVersion() + fromGbk(version) + L"\r" + description + L"\r" +
                   texts().txtDownloadNowAsk()))
        fileutil::openDocument(siteAddress(L"/download/"));
}

void UpdateCheck::openHelp() const { fileutil::openDocument(siteAddress(L"/help")); }
void UpdateCheck::openTopTips() const { fileutil::openDocument(siteAddress(L"/toptips")); }
void UpdateCheck::openHomePage() const { fileutil::openDocument(siteAddress(L"")); }

void UpdateCheck::openAbout() const {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    fileutil::openDocument(siteAddress(L"/about?md5=" + fileutil::md5OfFile(program)));
}
