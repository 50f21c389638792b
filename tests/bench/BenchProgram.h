#pragma once
#include <string>

#include "platform/Win.h"

// The program folder the benchmarks start the services on: base\program\ with config\ and the
// icon service's page picture, taken from the built installation beside the benchmark.
inline std::wstring benchProgramFolder(const std::wstring& base) {
    const std::wstring program = base + L"\\program\\";
    CreateDirectoryW(base.c_str(), nullptr);
    CreateDirectoryW(program.c_str(), nullptr);
    CreateDirectoryW((program + L"config").c_str(), nullptr);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring bench = self;
    CreateDirectoryW((program + L"Skin").c_str(), nullptr);
    CopyFileW((bench.substr(0, bench.rfind(L'\\')) + L"\\..\\..\\dist\\Skin\\filew3.bmp").c_str(),
              (program + L"Skin\\filew3.bmp").c_str(), FALSE);
    return program;
}
