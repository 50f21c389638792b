#pragma once
#include <memory>
#include <string>

#include "platform/Ole.h"

class TdmLang;
class TdmConfig;
class TdmStringUtil;
class TdmLog;
class TdmFileUtil;
class TdmImgUtil;
class TdmImg_Main;
class TdmMain;

// OLE for the user-interface thread, then the service modules in their fixed order (each
// may use only those before it while it is created), published through their global
// pointers; freed in reverse.
class ServiceModules {
public:
    // programPath: the program's own file; its folder is the program folder.
    explicit ServiceModules(const std::wstring& programPath);
    ~ServiceModules();
    ServiceModules(const ServiceModules&) = delete;
    ServiceModules& operator=(const ServiceModules&) = delete;

private:
    OleApartment ole_;
    std::unique_ptr<TdmLang> lang_;
    std::unique_ptr<TdmConfig> config_;
    std::unique_ptr<TdmStringUtil> stringUtil_;
    std::unique_ptr<TdmLog> log_;
    std::unique_ptr<TdmFileUtil> fileUtil_;
    std::unique_ptr<TdmImgUtil> imgUtil_;
    std::unique_ptr<TdmImg_Main> imgMain_;
    std::unique_ptr<TdmMain> main_;
};
