#include "support/ServicesFixture.h"

#include "services/Services.h"
#include "services/Settings.h"

ServicesFixture::ServicesFixture()
    : programPath(folder / L"TidewrenExplorer.exe"),
      previousReporter_(setErrorReporter([this](const std::wstring& m) { reportedErrors.push_back(m); })) {
    folder.makeFolder(L"config");
    // The icon service's thumbnail frame, which every installation has.
    folder.makeFolder(L"Skin");
    CopyFileW((std::wstring(TIDEWREN_INSTALLATION_RELATIVE) + L"\\Skin\\filew3.bmp").c_str(), (folder / L"Skin\\filew3.bmp").c_str(),
              FALSE);
    restart();
}

ServicesFixture::~ServicesFixture() {
    services_.reset();
    setErrorReporter(previousReporter_);
    // A main window the test closed asked the program's loop to end: the next test in this
    // process must not find that request (a dialog's loop would end on it at once).
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

void ServicesFixture::keepShownWindowsQuiet() {
    settings().setCommon(L"Application_FirstRun", L"0");
    settings().setCommon(L"WebSite", L"127.0.0.1:9");
}

void ServicesFixture::restart() {
    services_.reset();
    services_ = std::make_unique<AppServices>(programPath);
}
