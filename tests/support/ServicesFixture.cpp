#include "support/ServicesFixture.h"

ServicesFixture::ServicesFixture()
    : programPath(folder / L"TidewrenExplorer.exe"),
      previousReporter_(setErrorReporter([this](const std::wstring& m) { reportedErrors.push_back(m); })) {
    folder.makeFolder(L"config");
    restart();
}

ServicesFixture::~ServicesFixture() {
    modules_.reset();
    setErrorReporter(previousReporter_);
}

void ServicesFixture::restart() {
    modules_.reset();
    modules_ = std::make_unique<ServiceModules>(programPath);
}
