#pragma once

// Message numbers, parameters and the flags that travel with them. The numbers are fixed
// (programs store and forward them as numbers), so code that forwards a mouse message as
// its number + 1024 keeps working.
//
// clang-format off
//   message             number  first parameter (WParam)      second parameter (LParam)
//   WM_CREATE                1  0                             CreateStruct*
//   WM_DESTROY               2  0                             0
//   WM_MOVE                  3  0                             client origin in parent: x low, y high
//   WM_SIZE                  5  SIZE_RESTORED/MINIMIZED/MAX.  client width low, height high
//   WM_ACTIVATE              6  1 active, 0 inactive          0
//   WM_SETFOCUS              7  window losing the focus       0
//   WM_KILLFOCUS             8  window getting the focus      0
//   WM_ENABLE               10  1 enabled, 0 disabled         0
//   WM_SETTEXT              12  0                             const char*
//   WM_PAINT                15  0                             0
//   WM_CLOSE                16  0                             0
//   WM_QUIT                 18  exit code                     0
//   WM_ERASEBKGND           20  FwDC (as an integer)          0
//   WM_SHOWWINDOW           24  1 shown, 0 hidden             0
//   WM_SETCURSOR            32  window under the pointer      hit area low, mouse message high
//   WM_KEYDOWN / KEYUP 256/257  virtual key                   0
//   WM_CHAR                258  character (byte)              0
//   WM_SYSKEYDOWN / UP 260/261  virtual key (Alt held)        0
//   WM_INITDIALOG          272  0                             the caller's init parameter
//   WM_COMMAND             273  command or control id         control window (0 from a menu)
//   WM_INITMENUPOPUP       279  FwMenu (as an integer)        position of the pop-up
//   WM_MOUSEMOVE .. WM_MBUTTONDBLCLK 512..521  MK_ key flags   client x low, y high (signed 16)
//   WM_MOUSEWHEEL          522  MK_ flags low, delta high     client x low, y high (signed 16)
//   WM_USER               1024  first private message number
// clang-format on

#include <cstdint>

#pragma GCC visibility push(default)
namespace fenwin {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

constexpr std::uint32_t WM_NULL = 0;
constexpr std::uint32_t WM_CREATE = 1;
constexpr std::uint32_t WM_DESTROY = 2;
constexpr std::uint32_t WM_MOVE = 3;
constexpr std::uint32_t WM_SIZE = 5;
constexpr std::uint32_t WM_ACTIVATE = 6;
constexpr std::uint32_t WM_SETFOCUS = 7;
constexpr std::uint32_t WM_KILLFOCUS = 8;
constexpr std::uint32_t WM_ENABLE = 10;
constexpr std::uint32_t WM_SETTEXT = 12;
constexpr std::uint32_t WM_PAINT = 15;
constexpr std::uint32_t WM_CLOSE = 16;
constexpr std::uint32_t WM_QUIT = 18;
constexpr std::uint32_t WM_ERASEBKGND = 20;
constexpr std::uint32_t WM_SHOWWINDOW = 24;
constexpr std::uint32_t WM_SETCURSOR = 32;
constexpr std::uint32_t WM_KEYDOWN = 256;
constexpr std::uint32_t WM_KEYUP = 257;
constexpr std::uint32_t WM_CHAR = 258;
constexpr std::uint32_t WM_SYSKEYDOWN = 260;
constexpr std::uint32_t WM_SYSKEYUP = 261;
constexpr std::uint32_t WM_INITDIALOG = 272;
constexpr std::uint32_t WM_COMMAND = 273;
constexpr std::uint32_t WM_INITMENUPOPUP = 279;
constexpr std::uint32_t WM_MOUSEFIRST = 512;
constexpr std::uint32_t WM_MOUSEMOVE = 512;
constexpr std::uint32_t WM_LBUTTONDOWN = 513;
constexpr std::uint32_t WM_LBUTTONUP = 514;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 515;
constexpr std::uint32_t WM_RBUTTONDOWN = 516;
constexpr std::uint32_t WM_RBUTTONUP = 517;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 518;
constexpr std::uint32_t WM_MBUTTONDOWN = 519;
constexpr std::uint32_t WM_MBUTTONUP = 520;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 521;
constexpr std::uint32_t WM_MOUSELAST = 521;
// The wheel turned: the high word of the first parameter is the signed turn, wheel_delta
// per notch, positive away from the user. Outside WM_MOUSEFIRST..WM_MOUSELAST, so code that
// forwards the mouse messages by range is not affected.
constexpr std::uint32_t WM_MOUSEWHEEL = 522;
constexpr int wheel_delta = 120;
constexpr std::uint32_t WM_USER = 1024;

// Kinds of WM_SIZE.
constexpr WParam SIZE_RESTORED = 0;
constexpr WParam SIZE_MINIMIZED = 1;
constexpr WParam SIZE_MAXIMIZED = 2;

// Button and key flags of the mouse messages.
constexpr WParam MK_LBUTTON = 0x0001;
constexpr WParam MK_RBUTTON = 0x0002;
constexpr WParam MK_SHIFT = 0x0004;
constexpr WParam MK_CONTROL = 0x0008;
constexpr WParam MK_MBUTTON = 0x0010;

// Hit areas of WM_SETCURSOR.
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTMENU = 5;
constexpr int HTBORDER = 18;

// Virtual keys (letters and digits are their upper-case characters).
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12; // Alt
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
constexpr int VK_F10 = 0x79;

// The two 16-bit halves of a parameter; the low and high words are signed, as mouse
// coordinates left of or above a capturing window's client area are negative.
constexpr LParam MAKELPARAM(int low, int high) {
    return LParam(std::uint32_t(std::uint16_t(low)) | (std::uint32_t(std::uint16_t(high)) << 16));
}
constexpr std::int16_t LOWORD(LParam value) {
    return std::int16_t(std::uint16_t(value & 0xFFFF));
}
constexpr std::int16_t HIWORD(LParam value) {
    return std::int16_t(std::uint16_t((value >> 16) & 0xFFFF));
}

} // namespace fenwin
#pragma GCC visibility pop
