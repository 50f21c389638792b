#include "support/ServicesFixture.h"

ServicesFixture::ServicesFixture()
    : programPath(folder / L"TidewrenExplorer.exe"),
      previousReporter_(setErrorReporter([this](const std::wstring& m) { reportedErrors.push_back(m); })) {
    folder.makeFolder(L"config");
    restart();
}

ServicesFixture::~ServicesFixture() {
    services_.reset();
    setErrorReporter(previousReporter_);
}

void ServicesFixture::restart() {
    services_.reset();
    services_ = std::make_unique<AppServices>(programPath);
}
