/*
 * Makes the services in declaration order, so later initialisers can already call settings() and
 * imageCompositor().
 */
#include "app/AppServices.h"

AppServices::AppServices(const std::wstring& programPath)
    : settings_(programPath), log_(settings().programFolder()), switches_(settings()),
      iconService_(settings().programFolder(), imageCompositor()) {
    appLog().write(L"初始化系统文件工具...");
    appLog().write(L"初始化系统文件工具完成！");
}
