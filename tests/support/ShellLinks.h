#pragma once
#include <string>

#include <shlobj.h>

#include "platform/win/ComPtr.h"
#include "platform/shell/IdList.h"

// Writes a shortcut to the computer, a shell object with an id list and no path.
inline HRESULT writeComputerLink(const std::wstring& file) {
    PIDLIST_ABSOLUTE raw = nullptr;
    if (const HRESULT hr = SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &raw); FAILED(hr)) return hr;
    const IdList computer(raw);
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> persist;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid());
    if (SUCCEEDED(hr)) hr = link->SetIDList(computer.get());
    if (SUCCEEDED(hr)) hr = link->QueryInterface(IID_IPersistFile, persist.putVoid());
    if (SUCCEEDED(hr)) hr = persist->Save(file.c_str(), TRUE);
    return hr;
}
