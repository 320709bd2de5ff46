// Drag and drop of the system's controls: the events a drop target reports,
// the drop target of a control, the drop source of a drag and the routine
// that runs a drag of clip data.
//
// A drop target reads the drag's data once, at DragEnter, through the
// format registry (ClipData_y.h) and reports text events when it yields no
// URLs, URL events otherwise. The effect: with Ctrl held a copy if the
// source allows it, else a move if the source allows it, else none; URLs are
// always copied (Ctrl is added for them). Link effects are never chosen,
// Shift plays no part. A callback that is not assigned refuses. Data that no
// format can read refuses the drag quietly: no event, effect none, no error
// crosses the drag loop.
//
// The drag loop is the platform's (Platform/Gui/DragDrop_y.h, which tests
// replace with SetDragLoop). Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "Controls/ClipData_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/DragDrop_y.h"

enum TyDragDropActionType { daCancel, daCopy, daMove };
enum TyDragDropEventType {
  ddDragEnterText,
  ddDragEnterURLs,
  ddDragLeaveText,
  ddDragLeaveURLs,
  ddDragOverText,
  ddDragOverURLs,
  ddDropText,
  ddDropURLs
};

struct IyDragDropEvent : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C18E5B03-94D2-4A7F-8E36-0B7D25F1A964}");
  virtual TyDragDropActionType getActionType() = 0;
  virtual TyDragDropEventType getEventType() = 0;
};
Y_REGISTER_INTERFACE(IyDragDropEvent);

// Events with a position (client coordinates of the control) and a text.
#define Y_DRAG_TEXT_EVENT(Name, Guid)            \
  struct Name : virtual IyDragDropEvent {        \
    static constexpr TGUID IID = MakeGUID(Guid); \
    virtual Integer getX() = 0;                  \
    virtual Integer getY() = 0;                  \
    virtual String getText() = 0;                \
  };                                             \
  Y_REGISTER_INTERFACE(Name)
// Events with a position and URLs.
#define Y_DRAG_URLS_EVENT(Name, Guid)            \
  struct Name : virtual IyDragDropEvent {        \
    static constexpr TGUID IID = MakeGUID(Guid); \
    virtual Integer getX() = 0;                  \
    virtual Integer getY() = 0;                  \
    virtual TyArrayOfString getURLs() = 0;       \
  };                                             \
  Y_REGISTER_INTERFACE(Name)

Y_DRAG_TEXT_EVENT(IyDragEnterTextEvent, "{5A0C2E71-8B39-4F16-A2D4-6E91C73B08F5}");
Y_DRAG_TEXT_EVENT(IyDragOverTextEvent, "{91D7F4A2-0C65-4B83-9E1A-D25B8F3C4E60}");
Y_DRAG_TEXT_EVENT(IyDropTextEvent, "{C4B81E3D-72A9-4F05-86DB-1A3E9F70C52B}");
Y_DRAG_URLS_EVENT(IyDragEnterURLsEvent, "{2F6A9C18-D4E7-4B30-A951-87C0E2D6B34A}");
Y_DRAG_URLS_EVENT(IyDragOverURLsEvent, "{E83B05D6-19FA-4C72-B4E8-5D60A1F93C27}");
Y_DRAG_URLS_EVENT(IyDropURLsEvent, "{7D14C9A0-6E2B-4A58-93F1-C0B85E47D21F}");
#undef Y_DRAG_TEXT_EVENT
#undef Y_DRAG_URLS_EVENT

struct IyDragLeaveTextEvent : virtual IyDragDropEvent {
  static constexpr TGUID IID = MakeGUID("{A36E0F52-B81C-4D97-8A2F-4C19E6D07B83}");
};
Y_REGISTER_INTERFACE(IyDragLeaveTextEvent);
struct IyDragLeaveURLsEvent : virtual IyDragDropEvent {
  static constexpr TGUID IID = MakeGUID("{0E9B4D27-F35A-4C81-B6E0-92D7A1C58F46}");
};
Y_REGISTER_INTERFACE(IyDragLeaveURLsEvent);

// One class per event type; the positioned ones hold action, position and
// text or URLs, set once.
template <class I, TyDragDropEventType Type>
class CyDragPositionEvent : public CyObject, public virtual I {
 public:
  CyDragPositionEvent(TyDragDropActionType Action, Integer X, Integer Y) : _ActionType(Action), _X(X), _Y(Y) {}
  TyDragDropActionType getActionType() override { return _ActionType; }
  TyDragDropEventType getEventType() override { return Type; }
  Integer getX() override { return _X; }
  Integer getY() override { return _Y; }

 private:
  TyDragDropActionType _ActionType;
  Integer _X, _Y;
};

template <class I, TyDragDropEventType Type>
class CyDragTextEvent final : public CyDragPositionEvent<I, Type> {
 public:
  CyDragTextEvent(TyDragDropActionType Action, Integer X, Integer Y, String Text)
      : CyDragPositionEvent<I, Type>(Action, X, Y), _Text(std::move(Text)) {}
  String getText() override { return _Text; }

 private:
  String _Text;
};

template <class I, TyDragDropEventType Type>
class CyDragURLsEvent final : public CyDragPositionEvent<I, Type> {
 public:
  CyDragURLsEvent(TyDragDropActionType Action, Integer X, Integer Y, TyArrayOfString URLs)
      : CyDragPositionEvent<I, Type>(Action, X, Y), _URLs(std::move(URLs)) {}
  TyArrayOfString getURLs() override { return _URLs; }

 private:
  TyArrayOfString _URLs;
};

template <class I, TyDragDropEventType Type>
class CyDragLeaveEvent final : public CyObject, public virtual I {
 public:
  TyDragDropActionType getActionType() override { return daCancel; }
  TyDragDropEventType getEventType() override { return Type; }
};

using CyDragEnterTextEvent = CyDragTextEvent<IyDragEnterTextEvent, ddDragEnterText>;
using CyDragOverTextEvent = CyDragTextEvent<IyDragOverTextEvent, ddDragOverText>;
using CyDropTextEvent = CyDragTextEvent<IyDropTextEvent, ddDropText>;
using CyDragEnterURLsEvent = CyDragURLsEvent<IyDragEnterURLsEvent, ddDragEnterURLs>;
using CyDragOverURLsEvent = CyDragURLsEvent<IyDragOverURLsEvent, ddDragOverURLs>;
using CyDropURLsEvent = CyDragURLsEvent<IyDropURLsEvent, ddDropURLs>;
using CyDragLeaveTextEvent = CyDragLeaveEvent<IyDragLeaveTextEvent, ddDragLeaveText>;
using CyDragLeaveURLsEvent = CyDragLeaveEvent<IyDragLeaveURLsEvent, ddDragLeaveURLs>;

struct IyDropTarget;
using TyDropTargetDragDropEvent =
    std::function<void(IyDropTarget* Sender, IyDragDropEvent* DragDropEvent, bool& Accept)>;

struct IyDropTarget : virtual IyObject, public IDropTarget {
  static constexpr TGUID IID = MakeGUID("{47A9D2E6-1B35-4C80-A7F4-E3968C0B5D21}");
  virtual TyDropTargetDragDropEvent getOnDragDrop() = 0;
  virtual void setOnDragDrop(TyDropTargetDragDropEvent OnDragDrop) = 0;
  // Passes one event to the callback; unassigned refuses.
  virtual void DragDrop(IyDragDropEvent* DragDropEvent, bool& Accept) = 0;
};
Y_REGISTER_INTERFACE(IyDropTarget);

class CyDropTarget : public CyObject, public virtual IyDropTarget {
 public:
  explicit CyDropTarget(TWinControl* WinControl) : _WinControl(WinControl) {}
  HRESULT DragEnter(IDataObject* DataObject, DWORD KeyState, TPoint Point, DWORD& Effect) override;
  HRESULT DragOver(DWORD KeyState, TPoint Point, DWORD& Effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* DataObject, DWORD KeyState, TPoint Point, DWORD& Effect) override;
  TyDropTargetDragDropEvent getOnDragDrop() override { return _OnDragDrop; }
  void setOnDragDrop(TyDropTargetDragDropEvent OnDragDrop) override { _OnDragDrop = std::move(OnDragDrop); }
  void DragDrop(IyDragDropEvent* DragDropEvent, bool& Accept) override;
  // The effect for the key state among the allowed ones.
  virtual DWORD ChooseEffect(DWORD KeyState, DWORD Effect);
  TWinControl* getWinControl() const { return _WinControl; }
  // What the current drag carries (nil before the first, empty when it
  // could not be read).
  Ref<IyClipData> getClipData() const { return _ClipData; }

 private:
  // Runs one positioned event; answers the effect (none when refused).
  DWORD Deliver(bool Enter, bool Drop, DWORD KeyState, TPoint Point, DWORD Effect);
  Ref<IyClipData> _ClipData;
  bool _Readable = false;
  TWinControl* _WinControl;
  TyDropTargetDragDropEvent _OnDragDrop;
};

// The data object and drop source of one drag of clip data.
class CyDropSource final : public CyObject, public IDataObject, public IDropSource {
 public:
  explicit CyDropSource(const Ref<IyClipData>& ClipData) : _ClipData(ClipData) {}
  HRESULT GetData(const tagFORMATETC& Format, tagSTGMEDIUM& Medium) override;
  HRESULT QueryGetData(const tagFORMATETC& Format) override;
  std::vector<tagFORMATETC> EnumFormatEtc() override;
  // Escape cancels; the left button released drops.
  HRESULT QueryContinueDrag(bool EscapePressed, DWORD KeyState) override;
  HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  Ref<IyClipData> _ClipData;
};

// Runs a drag of the clip data (copy and move allowed); answers what the
// drop did.
TyDragDropActionType DoDragDropClipData(IyClipData* ClipData);

// The drag of a control's own content, from the button press to the end
// of the drag: idle → pending (the press lay on draggable data; the mouse
// is captured) → during (the left button alone moved past the drag
// threshold; the drag loop runs) → idle (after the drag, or on a release
// while pending; the capture is released on every way out).
class TyOLEActiveDragDrop {
 public:
  // Nothing while any window has the capture. Collect fills new clip data
  // with what lies under (X, Y); with text or a URL the drag is pending
  // and the mouse captured for Window.
  void StartPending(HWND Window, Integer X, Integer Y, const std::function<void(IyClipData*)>& Collect);
  using TyStartEvent = std::function<void(Integer X, Integer Y, IyClipData* ClipData)>;
  using TyEndEvent = std::function<void(Integer X, Integer Y, IyClipData* ClipData, TyDragDropActionType Action)>;
  // A move to (X, Y) (−1: past the threshold in that direction): false
  // when nothing is pending, else true (the move is consumed). Past the
  // threshold it runs the drag: OnStart, the drag loop, OnEnd, then
  // OnEndPending (also when the drag fails). Alive expires with the
  // control: when the control went during the nested loop, nothing of it
  // is touched afterwards.
  bool Check(Integer X, Integer Y, const std::weak_ptr<int>& Alive, const TyStartEvent& OnStart,
             const TyEndEvent& OnEnd, const std::function<void(Integer X, Integer Y)>& OnEndPending);
  // Ends a pending drag: the clip data goes, the capture is released.
  void EndPending();
  bool getPending() const { return _Pending; }
  bool getDuring() const { return _During; }

 private:
  Ref<IyClipData> _ClipData;
  bool _During = false;
  bool _Pending = false;
  Integer _X = -1, _Y = -1;
};

// The control base's target of a window (nil when none).
Ref<IyDropTarget> RegisteredDropTarget(HWND Window);
