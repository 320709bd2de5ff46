// The key-to-paint measure of the benchmarks on a real display: an event's
// latency from sending it through the X server to the moment its effect is
// on the server (the editor's state changed, then the window's pixels read
// back differ), the first paint check and the percentiles.
#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <vector>

#include "BenchDisplay.h"
#include "Editor/Editor_xT.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/EventLoop_y.h"

namespace BenchKeyLatency {

// True when most of the pixels (32-bit, blue first) are the text
// background: the editor's paint has reached the server.
inline bool PaintedOnServer(const std::vector<uint8_t>& Pixels) {
  size_t White = 0;
  for (size_t I = 0; I + 3 < Pixels.size(); I += 4)
    White += Pixels[I] == 0xFF && Pixels[I + 1] == 0xFF && Pixels[I + 2] == 0xFF;
  return White > Pixels.size() / 8;
}

// What an event may change: text, caret and scroll position.
inline auto EditorState(TxEditor& E) {
  return std::make_tuple(E.getMarkupDocument()->getUniqueCurrentID(), E.getLine(), E.getLinepos(), E.getWindowTop(),
                         E.getWindowLeft());
}

// Sends one event and answers its latency in milliseconds: until the
// editor's state changed (-1 when it did not within two seconds), then
// until the window's pixels on the server changed (-2 when they did not).
template <class FSend>
double Latency(TxEditor& E, BenchDisplay::TyFakeInput& In, xcb_window_t Window, FSend Send) {
  const auto Before = EditorState(E);
  const std::vector<uint8_t> Shown = In.Grab(Window);
  const auto T0 = std::chrono::steady_clock::now();
  Send();
  const auto Limit = T0 + std::chrono::seconds(2);
  while (EditorState(E) == Before) {
    if (std::chrono::steady_clock::now() > Limit) return -1;
    ProcessGuiEvents();
  }
  while (In.Grab(Window) == Shown) {
    if (std::chrono::steady_clock::now() > Limit) return -2;
    ProcessGuiEvents();
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count();
}

inline double Percentile(std::vector<double> V, double P) {
  std::sort(V.begin(), V.end());
  const size_t I = std::min(V.size() - 1, static_cast<size_t>(P * static_cast<double>(V.size() - 1) + 0.5));
  return V[I];
}

}  // namespace BenchKeyLatency
