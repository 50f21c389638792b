#include "services/Services.h"

#include <cassert>

namespace {
const Settings* settingsService = nullptr;
const TextTable* textsService = nullptr;
AppLog* appLogService = nullptr;
OptionSwitches* switchesService = nullptr;
WorkPool* workService = nullptr;

template <class Service>
Service& published(Service* service) {
    assert(service && "a service used before the start-up published it");
    return *service;
}
}  // namespace

const Settings& settings() { return published(settingsService); }
const TextTable& texts() { return published(textsService); }
AppLog& appLog() { return published(appLogService); }
OptionSwitches& switches() { return published(switchesService); }
WorkPool& backgroundWork() { return published(workService); }

void publishSettings(const Settings* service) { settingsService = service; }
void publishTexts(const TextTable* service) { textsService = service; }
void publishAppLog(AppLog* service) { appLogService = service; }
void publishSwitches(OptionSwitches* service) { switchesService = service; }
void publishBackgroundWork(WorkPool* service) { workService = service; }
