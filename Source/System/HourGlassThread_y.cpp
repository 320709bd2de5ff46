#include "System/HourGlassThread_y.h"

#include <algorithm>
#include <utility>

#include "System/UserInterfaceHost_y.h"

using namespace std::chrono_literals;

THourGlassThread::THourGlassThread() : _Thread([this] { Execute(); }) {}

THourGlassThread::~THourGlassThread() { Stop(); }

void THourGlassThread::Stop() {
  Signal(StopEvent);
  if (_Thread.joinable() && _Thread.get_id() != std::this_thread::get_id()) _Thread.join();
}

// An event signalled while the thread waits is taken by that wait at once;
// events signalled while it does not wait (or after that wait was handed
// one) queue up and reach it in the order they came, so an end followed by
// a begin is never taken as a begin followed by an end.
void THourGlassThread::Signal(int Event) {
  std::lock_guard<std::mutex> L(_Lock);
  if (_Waiting && _Delivered == TimedOut) {
    _Delivered = Event;
    _Signalled.notify_all();
  } else if (_Pending.empty() || _Pending.back() != Event) {
    _Pending.push_back(Event);
  }
}

int THourGlassThread::WaitForEvents(std::chrono::milliseconds Timeout) {
  std::unique_lock<std::mutex> L(_Lock);
  if (!_Pending.empty()) {
    const auto Stop = std::find(_Pending.begin(), _Pending.end(), int(StopEvent));
    if (Stop != _Pending.end()) {
      _Pending.erase(Stop);
      return StopEvent;
    }
    const int Event = _Pending.front();
    _Pending.pop_front();
    return Event;
  }
  _Waiting = true;
  _Delivered = TimedOut;
  _Signalled.wait_for(L, Timeout, [this] { return _Delivered != TimedOut; });
  _Waiting = false;
  return std::exchange(_Delivered, TimedOut);
}

void THourGlassThread::Execute() {
  enum class TyState { Idle, Delay, Shown } State = TyState::Idle;
  for (;;) {
    switch (State) {
      case TyState::Idle:
        switch (WaitForEvents(100ms)) {
          case StopEvent:
            return;
          case BeginEvent:
            State = TyState::Delay;
            break;
          default:
            break;
        }
        break;
      case TyState::Delay:
        switch (WaitForEvents(500ms)) {
          case StopEvent:
            return;
          case BeginEvent:
          case EndEvent:
            State = TyState::Idle;
            break;
          default:
            UserInterfaceHost().SetBusyCursor(true);
            State = TyState::Shown;
            break;
        }
        break;
      case TyState::Shown:
        switch (WaitForEvents(100ms)) {
          case StopEvent:
            return;
          case EndEvent:
            State = TyState::Idle;
            break;
          default:
            break;
        }
        break;
    }
  }
}

THourGlassThread& HourGlassThread() {
  static THourGlassThread Thread;
  return Thread;
}
