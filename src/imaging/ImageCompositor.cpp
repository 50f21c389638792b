#include "imaging/ImageCompositor.h"

void ImageCompositor::loadFrames(const std::wstring& programFolder) {
    wideFrame_ = loadPicture(programFolder + L"Skin\\filew3.bmp");
}
