#include "pane/ItemLook.h"

#include "core/Paths.h"
#include "core/VisitLogText.h"
#include "files/FileUtil.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"

namespace {
constexpr unsigned clearTooltipsMs = 1589;

// Dates, not formatted texts: a short date without leading zeros would miss days 1 to 9.
bool isLocalDay(const FILETIME& time, const SYSTEMTIME& day) {
    SYSTEMTIME utc, local;
    if (!FileTimeToSystemTime(&time, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return false;
    return local.wYear == day.wYear && local.wMonth == day.wMonth && local.wDay == day.wDay;
}
}  // namespace

bool touchedToday(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(extendedLengthPath(path).c_str(), GetFileExInfoStandard, &data)) return false;
    SYSTEMTIME today;
    GetLocalTime(&today);
    return isLocalDay(data.ftLastWriteTime, today) || isLocalDay(data.ftCreationTime, today) ||
           isLocalDay(data.ftLastAccessTime, today);
}

ItemLook::ItemLook(ShellList& list, std::function<int(const std::wstring& path)> visitCount,
                   std::function<void()> onPointerAway)
    : list_(list),
      visitCount_(std::move(visitCount)),
      onPointerAway_(std::move(onPointerAway)),
      clearTimer_([this] { clearTooltips(); }) {
    clearTimer_.start(clearTooltipsMs);
}

void markVisits(const ShellList& list, int row, ShellList::ItemLook& look,
                const std::function<VisitMark(const std::wstring& path)>& rule) {
    if (!switches().isOn(OptionSwitches::Switch::VisitColouring)) return;
    const std::wstring path = list.itemPath(row);
    if (path.empty()) return;
    const VisitMark mark = rule(path);
    if (mark.background) look.background = COLORREF(*mark.background);
    if (mark.bold) look.fontStyle = ShellList::ItemLook::Bold;
}

void ItemLook::markItem(int row, ShellList::ItemLook& look) const {
    markVisits(list_, row, look,
               [this](const std::wstring& path) { return paneVisitMark(visitCount_(path), touchedToday(path)); });
}

void addFileTip(const ShellList& list, int row, std::wstring& tip) {
    const std::wstring folder = list.path();
    if (folder.empty()) return;
    const std::wstring full = withTrailingBackslash(folder) + list.displayName(row);
    if (fileutil::fileExists(full)) tip += L"\t\r" + fileutil::typeAndSizeTip(full);
}

void ItemLook::clearTooltips() {
    list_.hideToolTipWhenAway(switches().isOn(OptionSwitches::Switch::ListTips));
    if (!list_.pointerInside()) onPointerAway_();
}
