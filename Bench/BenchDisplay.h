// The main of the benchmarks on a real display: an X server of their own
// (Xvfb), the application on Qt's xcb platform, made after the program's
// start-up and stopped first at shut-down (before the layers it paints
// with), then the server stopped.
#pragma once

#include <sched.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "../Tests/Support/XvfbServer.h"
#include "BenchMain.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/Startup_y.h"

namespace BenchDisplay {

// The bench's own connection to the server, for XTest input and for
// reading a window's pixels back.
class TyFakeInput {
 public:
  TyFakeInput() : _C(xcb_connect(nullptr, nullptr)) {
    const xcb_setup_t* Setup = xcb_get_setup(_C);
    _Root = xcb_setup_roots_iterator(Setup).data->root;
    _Min = Setup->min_keycode;
    const uint8_t Count = static_cast<uint8_t>(Setup->max_keycode - Setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* M =
        xcb_get_keyboard_mapping_reply(_C, xcb_get_keyboard_mapping(_C, _Min, Count), nullptr);
    if (M) {
      const xcb_keysym_t* Syms = xcb_get_keyboard_mapping_keysyms(M);
      _PerCode = M->keysyms_per_keycode;
      _Syms.assign(Syms, Syms + static_cast<size_t>(Count) * _PerCode);
      free(M);
    }
  }
  ~TyFakeInput() { xcb_disconnect(_C); }
  // The key code whose first level is Sym (0 when none).
  uint8_t Code(xcb_keysym_t Sym) const {
    for (size_t I = 0; _PerCode && I < _Syms.size(); I += _PerCode)
      if (_Syms[I] == Sym) return static_cast<uint8_t>(_Min + I / _PerCode);
    return 0;
  }
  void Key(uint8_t Code, bool Down) { Send(Down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, Code, 0, 0); }
  void Button(uint8_t Button, bool Down) { Send(Down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, Button, 0, 0); }
  void MoveTo(int16_t X, int16_t Y) { Send(XCB_MOTION_NOTIFY, 0, X, Y); }
  // The top-level windows the server shows now (the root's viewable
  // children: without a window manager, popups and forms alike).
  std::vector<xcb_window_t> ViewableTopLevels() {
    std::vector<xcb_window_t> Shown;
    xcb_query_tree_reply_t* T = xcb_query_tree_reply(_C, xcb_query_tree(_C, _Root), nullptr);
    if (!T) return Shown;
    const xcb_window_t* Children = xcb_query_tree_children(T);
    std::vector<xcb_get_window_attributes_cookie_t> Asked;
    for (int I = 0; I < xcb_query_tree_children_length(T); ++I)
      Asked.push_back(xcb_get_window_attributes(_C, Children[I]));
    for (size_t I = 0; I < Asked.size(); ++I) {
      xcb_get_window_attributes_reply_t* A = xcb_get_window_attributes_reply(_C, Asked[I], nullptr);
      if (A && A->map_state == XCB_MAP_STATE_VIEWABLE) Shown.push_back(Children[I]);
      free(A);
    }
    free(T);
    return Shown;
  }
  // The window's pixels as the server holds them (empty when unreadable).
  std::vector<uint8_t> Grab(xcb_window_t W) {
    xcb_get_geometry_reply_t* G = xcb_get_geometry_reply(_C, xcb_get_geometry(_C, W), nullptr);
    if (!G) return {};
    const uint16_t Width = G->width, Height = G->height;
    free(G);
    return Grab(W, 0, 0, Width, Height);
  }
  // The window's width in pixels (0 when unreadable).
  uint16_t Width(xcb_window_t W) {
    xcb_get_geometry_reply_t* G = xcb_get_geometry_reply(_C, xcb_get_geometry(_C, W), nullptr);
    const uint16_t Result = G ? G->width : 0;
    free(G);
    return Result;
  }
  // The pixels of a rectangle of the window (32 bits each, rows of Width;
  // empty when unreadable, a rectangle outside the window among them).
  std::vector<uint8_t> Grab(xcb_window_t W, int16_t X, int16_t Y, uint16_t Width, uint16_t Height) {
    std::vector<uint8_t> Pixels;
    xcb_get_image_reply_t* I =
        xcb_get_image_reply(_C, xcb_get_image(_C, XCB_IMAGE_FORMAT_Z_PIXMAP, W, X, Y, Width, Height, ~0u), nullptr);
    if (!I) return Pixels;
    const uint8_t* Data = xcb_get_image_data(I);
    Pixels.assign(Data, Data + xcb_get_image_data_length(I));
    free(I);
    return Pixels;
  }

 private:
  void Send(uint8_t Type, uint8_t Detail, int16_t X, int16_t Y) {
    xcb_test_fake_input(_C, Type, Detail, XCB_CURRENT_TIME, Type == XCB_MOTION_NOTIFY ? _Root : XCB_NONE, X, Y, 0);
    xcb_flush(_C);
  }
  xcb_connection_t* _C;
  xcb_window_t _Root = 0;
  uint8_t _Min = 0, _PerCode = 0;
  std::vector<xcb_keysym_t> _Syms;
};

// Whether the control's window is shown and exposed on the server.
inline bool Exposed(TWinControl* C) {
  return C && C->HandleAllocated() && C->Handle()->Widget->isVisible() && C->Handle()->Widget->windowHandle() &&
         C->Handle()->Widget->windowHandle()->isExposed();
}

// Serves the application until Done (false after five seconds).
inline bool RunUntil(const std::function<bool()>& Done) {
  const auto Limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > Limit) return false;
    ProcessGuiEvents();
  }
  return true;
}

inline TyXvfbServer& Server() {
  static TyXvfbServer S;
  return S;
}

inline char* ProgramName(const char* Name = nullptr) {
  static char Buffer[64] = "bench";
  if (Name) std::snprintf(Buffer, sizeof Buffer, "%s", Name);
  return Buffer;
}

inline void StartGui() {
  static int Argc = 1;
  static char* Argv[] = {ProgramName(), nullptr};
  StartGuiApplication(Argc, Argv, TyGuiStartOptions());
  OnShutdown([] { StopGuiApplication(); });
}

inline int Run(int argc, char** argv, const char* Program) {
  ProgramName(Program);
  if (!Server().Start("1024x768x24")) {
    std::fprintf(stderr, "%s: Xvfb did not start\n", Program);
    return 1;
  }
  // TAVRIX_BENCH_XCORE=N runs the server on core N, as a display server
  // runs beside the program on a machine of several cores; without it the
  // server inherits the benchmark's cores.
  if (const char* Core = std::getenv("TAVRIX_BENCH_XCORE")) {
    cpu_set_t Set;
    CPU_ZERO(&Set);
    CPU_SET(std::atoi(Core), &Set);
    if (sched_setaffinity(Server().Pid(), sizeof Set, &Set) != 0)
      std::fprintf(stderr, "%s: the X server could not be moved to core %s\n", Program, Core);
  }
  setenv("DISPLAY", Server().Display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("WAYLAND_DISPLAY");
  const int Result = BenchInputs::RunBenchmarks(argc, argv, StartGui);
  Server().Stop();
  return Result;
}

}  // namespace BenchDisplay
