/*
 * Serves the shell's extra-large image list, asked for anew on each call, as the wide list too.
 */
#include "imaging/IconService.h"
#include <shellapi.h>
#include <shlobj.h>
#include <commoncontrols.h>
HIMAGELIST IconService::extraLargeList() const { HIMAGELIST l = nullptr; SHGetImageList(SHIL_EXTRALARGE, __uuidof(IImageList), (void**)&l); return l; }
HIMAGELIST IconService::wideList() const { return extraLargeList(); }
IconService& iconService() { static IconService s; return s; }
