#include "services/Services.h"

#include <cstdio>
#include <cstdlib>

namespace {
const Settings* settingsService = nullptr;
const TextTable* textsService = nullptr;
AppLog* appLogService = nullptr;
OptionSwitches* switchesService = nullptr;
WorkPool* workService = nullptr;

// Checked in every build: a service used before the start-up published it is a fault of the
// program, and going on would only crash somewhere less telling.
template <class Service>
Service& published(Service* service, const char* name) {
    if (!service) {
        std::fprintf(stderr, "The service %s was used before the start-up published it.\n", name);
        std::abort();
    }
    return *service;
}
}  // namespace

const Settings& settings() { return published(settingsService, "settings()"); }
const TextTable& texts() { return published(textsService, "texts()"); }
AppLog& appLog() { return published(appLogService, "appLog()"); }
OptionSwitches& switches() { return published(switchesService, "switches()"); }
WorkPool& backgroundWork() { return published(workService, "backgroundWork()"); }

void publishSettings(const Settings* service) { settingsService = service; }
void publishTexts(const TextTable* service) { textsService = service; }
void publishAppLog(AppLog* service) { appLogService = service; }
void publishSwitches(OptionSwitches* service) { switchesService = service; }
void publishBackgroundWork(WorkPool* service) { workService = service; }
