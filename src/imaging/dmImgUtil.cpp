/*
 * Loads the wide frame through dmConfig, which must exist by then.
 */
#include "imaging/dmImgUtil.h"

#include "services/dmConfig.h"

TdmImgUtil* dmImgUtil = nullptr;

void TdmImgUtil::loadSkinFrames(const std::wstring&) {
    wideFrame = loadPicture(dmConfig->programFolder + L"Skin\\filew3.bmp");
}
