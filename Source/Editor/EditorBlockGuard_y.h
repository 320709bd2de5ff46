// A block update of the editor that closes on every way out; while an
// exception is already leaving, a failing close is swallowed so that the
// first error is the one reported.
#pragma once

#include <exception>

#include "Editor/Editor_xT.h"

class TyEditorBlockGuard {
 public:
  TyEditorBlockGuard(TxEditor& Editor, TxEditorBlockUpdates Updates, StringView Name = u"")
      : _Editor(Editor), _Updates(Updates) {
    if (_Updates) _Editor.BeginBlockUpdate(_Updates, Name);
  }
  ~TyEditorBlockGuard() noexcept(false) {
    if (!_Updates) return;
    if (std::uncaught_exceptions() > _Uncaught) {
      try {
        _Editor.EndBlockUpdate(_Updates);
      } catch (...) {
        // An exception is under way: it is the one that passes on.
      }
    } else {
      _Editor.EndBlockUpdate(_Updates);
    }
  }
  TyEditorBlockGuard(const TyEditorBlockGuard&) = delete;
  TyEditorBlockGuard& operator=(const TyEditorBlockGuard&) = delete;

 private:
  TxEditor& _Editor;
  TxEditorBlockUpdates _Updates;
  int _Uncaught = std::uncaught_exceptions();
};

// A paint bracket of a canvas (nil: none); a failing close is swallowed.
class TyCanvasPaintGuard {
 public:
  explicit TyCanvasPaintGuard(const Ref<IxCanvas>& Canvas) : _Canvas(Canvas) {
    if (_Canvas) _Canvas->BeginPaint(0, true, nullptr);
  }
  ~TyCanvasPaintGuard() {
    if (!_Canvas) return;
    try {
      _Canvas->EndPaint(true, nullptr);
    } catch (...) {
      // Teardown never raises: the paint ends with the guard.
    }
  }
  TyCanvasPaintGuard(const TyCanvasPaintGuard&) = delete;
  TyCanvasPaintGuard& operator=(const TyCanvasPaintGuard&) = delete;

 private:
  Ref<IxCanvas> _Canvas;
};
