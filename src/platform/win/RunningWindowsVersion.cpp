/*
 * Gathers what Windows reports about its version, edition and processor into WindowsVersionFacts,
 * from which windowsVersionKindOf picks the code.
 */
#include "platform/win/RunningWindowsVersion.h"

#include "core/WindowsVersion.h"
#include "platform/win/Win.h"

std::uint8_t runningWindowsVersionKind() {
    OSVERSIONINFOEXW info{};
    // Must be set before the call: the size tells GetVersionExW that the longer structure was
    // passed.
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) return 0;
#pragma GCC diagnostic pop
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    WindowsVersionFacts facts;
    facts.major = info.dwMajorVersion;
    facts.minor = info.dwMinorVersion;
    facts.productType = info.wProductType;
    facts.suiteMask = info.wSuiteMask;
    facts.processorArchitecture = system.wProcessorArchitecture;
    facts.serverR2 = GetSystemMetrics(SM_SERVERR2) != 0;
    return windowsVersionKindOf(facts);
}
