#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppServices.h"
#include "platform/win/ErrorReport.h"
#include "support/TempFolder.h"

// A program folder of its own (with config\ and Skin\filew3.bmp, as an installation has them)
// and the program's services started on it. Errors that would reach the error box are collected instead.
class ServicesFixture : public testing::Test {
protected:
    ServicesFixture();
    ~ServicesFixture() override;

    // The services again, as at a new start of the program.
    void restart();
    // A shown main window greets a first run and checks for updates: neither, and the web site
    // is a local port where nothing listens.
    void keepShownWindowsQuiet();

    TempFolder folder;
    std::wstring programPath;
    std::vector<std::wstring> reportedErrors;

private:
    ErrorReporter previousReporter_;
    std::unique_ptr<AppServices> services_;
};
