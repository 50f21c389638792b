#pragma once

class AppLog;
class OptionSwitches;
class Settings;
class TextTable;
class WorkPool;

// The process-wide services, one instance each. The program's start-up publishes them in its
// order and withdraws them at its end; asking for one that is not published is a bug.
const Settings& settings();
const TextTable& texts();
AppLog& appLog();
OptionSwitches& switches();
// The one pool of background work; parts hold a WorkOwner of it.
WorkPool& backgroundWork();

// For the start-up alone; null withdraws the service.
void publishSettings(const Settings* service);
void publishTexts(const TextTable* service);
void publishAppLog(AppLog* service);
void publishSwitches(OptionSwitches* service);
void publishBackgroundWork(WorkPool* service);
