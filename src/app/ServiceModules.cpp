/*
 * Builds the service modules one after another and takes them down in reverse. createModule fills
 * a global pointer and runs the module's creation handler if it has one; destroyModule clears that
 * pointer again. The unique_ptr members own the modules, while the globals merely point at them.
 */
#include "app/ServiceModules.h"

#include "app/dmMain.h"
#include "core/StringUtil.h"
#include "files/dmFileUtil.h"
#include "imaging/dmImgMain.h"
#include "imaging/dmImgUtil.h"
#include "platform/ErrorReport.h"
#include "services/dmConfig.h"
#include "services/dmLang.h"
#include "services/dmLog.h"

namespace {
// Publishes the module, then runs its creation handler; a failure there is shown and
// start-up goes on with the next module.
template <class Module, class... Args>
std::unique_ptr<Module> createModule(Module*& global, Args&&... args) {
    auto module = std::make_unique<Module>(std::forward<Args>(args)...);
    global = module.get();
    if constexpr (requires { module->DataModuleCreate(); }) runGuarded([&] { module->DataModuleCreate(); });
    return module;
}
}  // namespace

// The members are initialised in the order the class declares them, so a new order has to be made
// in the header as well.
ServiceModules::ServiceModules(const std::wstring& programPath)
    : lang_(createModule(dmLang)),
      config_(createModule(dmConfig, programPath)),
      stringUtil_(createModule(dmStringUtil)),
      log_(createModule(dmLog)),
      fileUtil_(createModule(dmFileUtil)),
      imgUtil_(createModule(dmImgUtil)),
      imgMain_(createModule(dmImg_Main)),
      main_(createModule(dmMain)) {}

namespace {
template <class Module>
void destroyModule(Module*& global, std::unique_ptr<Module>& module) {
    // Cleared first, so code run by the module's destructor finds null rather than a
    // half-destroyed object.
    global = nullptr;
    module.reset();
}
}  // namespace

ServiceModules::~ServiceModules() {
    destroyModule(dmMain, main_);
    destroyModule(dmImg_Main, imgMain_);
    destroyModule(dmImgUtil, imgUtil_);
    destroyModule(dmFileUtil, fileUtil_);
    destroyModule(dmLog, log_);
    destroyModule(dmStringUtil, stringUtil_);
    destroyModule(dmConfig, config_);
    destroyModule(dmLang, lang_);
}
