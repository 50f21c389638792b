#pragma once
#include <memory>
#include <string>
#include <utility>

#include "imaging/IconService.h"
#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "imaging/SmallIcons.h"
#include "platform/win/Ole.h"
#include "platform/win/WorkPool.h"
#include "services/AppLog.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "services/TextTable.h"

// OLE for the user-interface thread, the pool of background work, then the process-wide services in their fixed order
// (each may use only those before it while it is made), each published for its accessor;
// withdrawn and freed in reverse.
class AppServices {
public:
    // programPath: the program's own file; its folder is the program folder.
    explicit AppServices(const std::wstring& programPath);
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

private:
    // Owns one service and publishes it while it lives.
    template <class Service, auto publish>
    class Published {
    public:
        template <class... Args>
        explicit Published(Args&&... args) : service_(std::forward<Args>(args)...) {
            publish(&service_);
        }
        ~Published() { publish(nullptr); }
        Published(const Published&) = delete;
        Published& operator=(const Published&) = delete;

    private:
        Service service_;
    };

    OleApartment ole_;
    Published<WorkPool, publishBackgroundWork> work_;
    Published<TextTable, publishTexts> texts_;
    Published<Settings, publishSettings> settings_;
    Published<AppLog, publishAppLog> log_;
    Published<OptionSwitches, publishSwitches> switches_;
    Published<ImageCompositor, publishImageCompositor> compositor_;
    Published<SmallIcons, publishSmallIcons> smallIcons_;
    Published<IconService, publishIconService> iconService_;
};
