// The key-to-paint measure of the benchmarks on a real display: an event's
// latency from sending it through the X server to the moment its effect is
// on the server (the editor's state changed, then a watch on a thread of
// its own sees the server's pixels of the window changed), the first paint
// check and the percentiles.
#pragma once

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <QTimer>
#include <thread>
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

// The rows of R out of a grab of the whole window (Width pixels a row).
inline std::vector<uint8_t> Part(const std::vector<uint8_t>& Whole, size_t Width, const xcb_rectangle_t& R) {
  std::vector<uint8_t> P;
  for (int Y = R.y; Y < R.y + R.height; ++Y) {
    const size_t From = (size_t(Y) * Width + size_t(R.x)) * 4, Length = size_t(R.width) * 4;
    if (From + Length > Whole.size()) return {};
    P.insert(P.end(), Whole.begin() + From, Whole.begin() + From + Length);
  }
  return P;
}

// Watches one window's pixels on the server from a thread of its own, with
// a connection of its own: the server reports each drawing into the window
// (the DAMAGE extension, each request's rectangle, drawing into the
// window's children too); once armed with the pixels shown before an
// event, the thread reads back what each report covers and notes the time
// the first changed pixels were there, then wakes the main thread's loop.
// The program's main thread does none of the reading: its paints follow
// one another as they would with nobody watching. The thread runs at idle
// priority, on the X server's core when TAVRIX_BENCH_XCORE names one (the
// instrument beside the server, off the program's core).
class TyPaintWatch {
 public:
  explicit TyPaintWatch(xcb_window_t Window) : _Window(Window), _C(xcb_connect(nullptr, nullptr)) {
    const xcb_query_extension_reply_t* X =
        xcb_connection_has_error(_C) ? nullptr : xcb_get_extension_data(_C, &xcb_damage_id);
    if (!X || !X->present) return;
    _Event = X->first_event + XCB_DAMAGE_NOTIFY;
    free(xcb_damage_query_version_reply(_C, xcb_damage_query_version(_C, 1, 1), nullptr));
    xcb_damage_create(_C, xcb_generate_id(_C), Window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    free(xcb_get_input_focus_reply(_C, xcb_get_input_focus(_C), nullptr));
    _Ok = true;
    _Thread = std::thread([this] { Run(); });
  }
  ~TyPaintWatch() {
    _Stop = true;
    if (_Thread.joinable()) _Thread.join();
    xcb_disconnect(_C);
  }
  TyPaintWatch(const TyPaintWatch&) = delete;
  TyPaintWatch& operator=(const TyPaintWatch&) = delete;
  bool Ok() const { return _Ok; }
  // From now on, the first drawing that changes the window's pixels from
  // Shown (a grab of the whole window, Width pixels a row) is noted.
  void Arm(std::vector<uint8_t> Shown, size_t Width) {
    std::lock_guard<std::mutex> L(_Lock);
    _Shown = std::move(Shown);
    _Width = Width;
    _ChangedAt.reset();
    _Armed = true;
    ++_Generation;
  }
  // When the pixels changed after Arm, if they did yet.
  std::optional<std::chrono::steady_clock::time_point> ChangedAt() {
    std::lock_guard<std::mutex> L(_Lock);
    return _ChangedAt;
  }

 private:
  void Run() {
    if (const char* Core = std::getenv("TAVRIX_BENCH_XCORE")) {
      cpu_set_t Set;
      CPU_ZERO(&Set);
      CPU_SET(std::atoi(Core), &Set);
      pthread_setaffinity_np(pthread_self(), sizeof Set, &Set);
    }
    // Only when the core has nothing else to run: a watch that took the
    // core from the server at each report made it serve the program's
    // queued drawing one request per read-back, and saw the changed pixels
    // later than they were drawn. Reading after the server's batch sees
    // them at most that batch late, never early.
    sched_param Idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &Idle);
    pollfd P{xcb_get_file_descriptor(_C), POLLIN, 0};
    while (!_Stop) {
      if (poll(&P, 1, 50) <= 0) continue;
      int X1 = 1 << 30, Y1 = 1 << 30, X2 = -1, Y2 = -1;
      while (xcb_generic_event_t* E = xcb_poll_for_event(_C)) {
        if ((E->response_type & 0x7F) == _Event) {
          const xcb_rectangle_t& A = reinterpret_cast<xcb_damage_notify_event_t*>(E)->area;
          X1 = std::min<int>(X1, A.x), Y1 = std::min<int>(Y1, A.y);
          X2 = std::max<int>(X2, A.x + A.width), Y2 = std::max<int>(Y2, A.y + A.height);
        }
        free(E);
      }
      if (xcb_connection_has_error(_C)) return;
      if (X2 <= X1 || Y2 <= Y1) continue;
      // The read-back runs outside the lock, so the main thread's look at
      // the result never waits for it; one that began before the latest
      // Arm counts for nothing.
      uint64_t Generation = 0;
      {
        std::lock_guard<std::mutex> L(_Lock);
        if (!_Armed) continue;
        Generation = _Generation;
      }
      const xcb_rectangle_t R{int16_t(X1), int16_t(Y1), uint16_t(X2 - X1), uint16_t(Y2 - Y1)};
      const std::vector<uint8_t> Now = Grab(R);
      const auto Seen = std::chrono::steady_clock::now();
      std::lock_guard<std::mutex> L(_Lock);
      if (!_Armed || Generation != _Generation || Now == Part(_Shown, _Width, R)) continue;
      _ChangedAt = Seen;
      _Armed = false;
      WakeEventLoop();
    }
  }
  std::vector<uint8_t> Grab(const xcb_rectangle_t& R) {
    std::vector<uint8_t> Pixels;
    xcb_get_image_reply_t* I = xcb_get_image_reply(
        _C, xcb_get_image(_C, XCB_IMAGE_FORMAT_Z_PIXMAP, _Window, R.x, R.y, R.width, R.height, ~0u), nullptr);
    if (!I) return Pixels;
    const uint8_t* Data = xcb_get_image_data(I);
    Pixels.assign(Data, Data + xcb_get_image_data_length(I));
    free(I);
    return Pixels;
  }

  xcb_window_t _Window;
  xcb_connection_t* _C;
  uint8_t _Event = 0;
  bool _Ok = false;
  std::atomic<bool> _Stop{false};
  std::mutex _Lock;
  std::vector<uint8_t> _Shown;
  size_t _Width = 0;
  bool _Armed = false;
  uint64_t _Generation = 0;
  std::optional<std::chrono::steady_clock::time_point> _ChangedAt;
  std::thread _Thread;
};

// TAVRIX_BENCH_KEY_LOG=FILE appends each measured event's send and paint
// times (seconds on the monotonic clock, which perf record -k
// CLOCK_MONOTONIC uses), a line each, so that a profile can be cut to the
// events' own windows.
inline void LogKey(std::chrono::steady_clock::time_point From, std::chrono::steady_clock::time_point To) {
  static FILE* const Log = [] {
    const char* Path = std::getenv("TAVRIX_BENCH_KEY_LOG");
    return Path ? std::fopen(Path, "a") : nullptr;
  }();
  if (!Log) return;
  auto Seconds = [](std::chrono::steady_clock::time_point T) {
    return std::chrono::duration<double>(T.time_since_epoch()).count();
  };
  std::fprintf(Log, "%.6f %.6f\n", Seconds(From), Seconds(To));
  std::fflush(Log);
}

// Serves the application as its own event loop does, waiting for events
// between passes, until Done or Limit; false at Limit. A loop that spun
// instead would hold the core the program's threads share, and the thread
// that reads the server's events would wait for the spin's slice to end
// before it could hand the key over.
template <class FDone>
bool ServeUntil(std::chrono::steady_clock::time_point Limit, FDone Done) {
  QTimer Wake;
  Wake.setSingleShot(true);
  Wake.start(std::max<int>(
      1, int(std::chrono::ceil<std::chrono::milliseconds>(Limit - std::chrono::steady_clock::now()).count())));
  bool Reached = false;
  RunLoopUntil([&] { return (Reached = Done()) || std::chrono::steady_clock::now() > Limit; });
  return Reached;
}

// Sends one event and answers its latency in milliseconds: until the
// editor's state changed (-1 when it did not within two seconds), then
// until the window's pixels on the server changed (-2 when they did not),
// as the window's watch saw them (the whole window read once before the
// send, then what the server reports drawn). StateMs, when given, gets the
// first part: the send until the editor's state changed.
template <class FSend>
double Latency(TxEditor& E, BenchDisplay::TyFakeInput& In, xcb_window_t Window, FSend Send, double* StateMs = nullptr) {
  static std::map<xcb_window_t, std::unique_ptr<TyPaintWatch>> Watches;
  std::unique_ptr<TyPaintWatch>& Watch = Watches[Window];
  if (!Watch) Watch = std::make_unique<TyPaintWatch>(Window);
  if (!Watch->Ok()) return -2;
  const auto Before = EditorState(E);
  Watch->Arm(In.Grab(Window), In.Width(Window));
  const auto T0 = std::chrono::steady_clock::now();
  Send();
  const auto Limit = T0 + std::chrono::seconds(2);
  if (!ServeUntil(Limit, [&] { return EditorState(E) != Before; })) return -1;
  if (StateMs) *StateMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count();
  if (!ServeUntil(Limit, [&] { return Watch->ChangedAt().has_value(); })) return -2;
  const auto T1 = *Watch->ChangedAt();
  LogKey(T0, T1);
  return std::chrono::duration<double, std::milli>(T1 - T0).count();
}

inline double Percentile(std::vector<double> V, double P) {
  std::sort(V.begin(), V.end());
  const size_t I = std::min(V.size() - 1, static_cast<size_t>(P * static_cast<double>(V.size() - 1) + 0.5));
  return V[I];
}

}  // namespace BenchKeyLatency
