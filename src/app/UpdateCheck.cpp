#include "app/UpdateCheck.h"

#include <optional>
#include <utility>

#include "app/MessageDialog.h"
#include "core/SettingValue.h"
#include "core/UpdateOffer.h"
#include "files/FileUtil.h"
#include "platform/win/HttpClient.h"
#include "platform/win/TextFile.h"
#include "services/Services.h"
#include "services/SettingKeys.h"
#include "services/Settings.h"
#include "services/TextTable.h"

namespace {
constexpr unsigned greetingDelayMs = 1000, checkDelayMs = 1888;
using Priority = WorkPool::Priority;

// Gives the flag its value when the scope ends, also by an error.
struct SetOnExit {
    bool& flag;
    bool value;
    ~SetOnExit() { flag = value; }
};
}  // namespace

std::wstring siteAddress(const std::wstring& path) { return L"http://" + texts().txtWebSite() + path; }

UpdateCheck::UpdateCheck()
    : greetingTimer_([this] { greet(); }), checkTimer_([this] { check(); }), work_(backgroundWork()) {}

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
    // The site counts starts from this notice; what it answers is of no use.
    greeting_ = work_.submit(
        Priority::Later, [address = siteAddress(L"/upgrade/checkversionl.php")](const StopToken&) { httpGet(address); },
        [this] { greeting_ = false; });
}

void UpdateCheck::check() {
    // One question at a time, and the start's notice before the check's: the check waits for
    // the greeting to end.
    if (greeting_) {
        checkTimer_.startOnce(checkDelayMs);
        return;
    }
    if (checking_) return;
    checking_ = true;
    const bool asked = work_.submit(
        firstCheckDone_ ? Priority::Now : Priority::Later,
        [checkNotice = siteAddress(L"/upgrade/checkversionu.php"), versionPage = siteAddress(L"/upgrade/version.php"),
         infoPage = siteAddress(L"/upgrade/info.php"),
         ownVersion = texts().appVersionNumber()](const StopToken& stop) {
            return askSite(checkNotice, versionPage, infoPage, ownVersion, stop);
        },
        [this](const Answer& answer) { onAnswer(answer); });
    if (!asked) checking_ = false;
}

UpdateCheck::Answer UpdateCheck::askSite(const std::wstring& checkNotice, const std::wstring& versionPage,
                                         const std::wstring& infoPage, double ownVersion, const StopToken& stop) {
    using Outcome = Answer::Outcome;
    // The site counts checks from this notice; what it answers is of no use.
    httpGet(checkNotice);
    if (stop.stopRequested()) return {};
    const std::optional<std::string> version = httpGet(versionPage);
    if (!version || !versionNumber(*version)) return {};
    if (!newerVersionOffered(*version, ownVersion)) return {Outcome::nothingNew};
    if (stop.stopRequested()) return {};
    // An offer stands without its description; a description the site garbled tells of a
    // broken site, and a broken site offers nothing.
    std::string description;
    if (const std::optional<std::string> info = httpGet(infoPage)) {
        const std::optional<std::string> decoded = decodeFormText(*info);
        if (!decoded) return {};
        description = *decoded;
    }
    return {Outcome::offered, *version, fromGbk(description)};
}

void UpdateCheck::onAnswer(const Answer& answer) {
    const SetOnExit ended{checking_, false};
    const SetOnExit done{firstCheckDone_, true};
    // The check at the start speaks only of an offer.
    switch (answer.outcome) {
    case Answer::Outcome::failed:
        if (firstCheckDone_) showInformation(texts().txtUpdateCheckFailed());
        return;
    case Answer::Outcome::nothingNew:
        if (firstCheckDone_) showInformation(texts().txtNoNewVersion());
        return;
    case Answer::Outcome::offered:
        if (askConfirm(texts().txtFoundNewVersion() + fromGbk(answer.version) + L"\r" + answer.description + L"\r" +
                       texts().txtDownloadNowAsk()))
            fileutil::openDocument(siteAddress(L"/download/"));
        return;
    }
}

void UpdateCheck::openHelp() const { fileutil::openDocument(siteAddress(L"/help")); }
void UpdateCheck::openTopTips() const { fileutil::openDocument(siteAddress(L"/toptips")); }
void UpdateCheck::openHomePage() const { fileutil::openDocument(siteAddress(L"")); }

void UpdateCheck::openAbout() {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    work_.submit(
        Priority::Now, [program = std::wstring(program)](const StopToken&) { return fileutil::md5OfFile(program); },
        [](const std::wstring& md5) { fileutil::openDocument(siteAddress(L"/about?md5=" + md5)); });
}
