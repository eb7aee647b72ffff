// Basic types of the platform interface the program is written against. Handles and
// indices are never cut to 16 bits: LPARAM and LRESULT are 64-bit, and MAKELONG packs
// two 32-bit halves. Where a rule needs 16-bit arithmetic, the caller converts there.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using UINT = unsigned int;
using DWORD = uint32_t;
using LONG = int32_t;
using ATOM = WORD;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HANDLE = void*;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

struct WindowHandle;
using HWND = WindowHandle*;
struct InstanceHandle;
using HINSTANCE = InstanceHandle*;

#define CALLBACK
using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

constexpr LPARAM MAKELONG(uint32_t low, uint32_t high)
{
    return static_cast<LPARAM>((static_cast<uint64_t>(high) << 32) | low);
}
constexpr uint32_t LOWORD(LPARAM value) { return static_cast<uint32_t>(value); }
constexpr uint32_t HIWORD(LPARAM value) { return static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32); }
