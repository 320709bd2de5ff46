// JSON routes and addresses of the edited document. The editor and the XPath
// evaluator exchange selections of a JSON document as routes (one "?" step
// per level: an array item's position counted from 1, or an object member's
// key as written without its quotes, escapes not decoded; the top value's
// route is empty); the outline uses addresses (the head and tail line and
// line position of a value). The expert converts between the two by walking
// the JSON tree of the editor's whole text.
//
// The tree is parsed once per state of the text: the expert keeps it with
// the document's unique current ID and parses again only after the text
// changed, so caret moves in a large document cost a walk, not a parse.
// Main thread.
#pragma once

#include <vector>

#include "Editor/Editor_xT.h"
#include "Editor/JSONAddress_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Sync/SyncControl_y.h"
#include "XMLProcessor/JOMProcessor_y.h"
#include "XMLViews/JSONRoute_y.h"

struct IyEditorJSONExpert : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C91999AB-8E4B-4AE8-9BEF-54F1EA637929}");
  // The route of the first value in document order whose head is the
  // address's head (a container before its members); the empty route (the
  // top value's) when no value begins there. Always true.
  virtual bool JSONAddressToJSONRoute(const Ref<IyJSONAddress>& JSONAddress, Ref<IyJSONRoute>& JSONRoute) = 0;
  // The address of the value the route leads to. Always true when it
  // returns; a route that does not fit the text (a key that is not there, a
  // position that is not a decimal number or lies outside its array, steps
  // left at a scalar) raises EJSONRouteMismatch.
  virtual bool JSONRouteToJSONAddress(const Ref<IyJSONRoute>& JSONRoute, Ref<IyJSONAddress>& JSONAddress) = 0;
};
Y_REGISTER_INTERFACE(IyEditorJSONExpert);

// A route that leads to no value of the current text, typically because the
// document changed after a view took the route.
class EJSONRouteMismatch : public QuillException {
 public:
  using QuillException::QuillException;
};

// The JSON tree of an editor's current text, parsed again only when the
// document or its stamp changed. It holds the markup document it parsed, so
// a new document can never be taken for the old one.
class TyEditorJSONTree {
 public:
  Ref<IyJSONArray> Of(TxEditor& Editor);
  Integer getParseCount() const { return _ParseCount; }

 private:
  Ref<IxMarkupDocument> _Document;
  Int64 _SyncID = -1;
  Ref<IyJSONMemory> _Memory;
  Ref<IyJSONArray> _Root;
  Integer _ParseCount = 0;
};

class CyEditorJSONExpert final : public CyObject, public virtual IyEditorJSONExpert {
 public:
  // Editor is not owned and must outlive the expert.
  explicit CyEditorJSONExpert(TxEditor* Editor) : _Editor(Editor) {}
  bool JSONAddressToJSONRoute(const Ref<IyJSONAddress>& JSONAddress, Ref<IyJSONRoute>& JSONRoute) override;
  bool JSONRouteToJSONAddress(const Ref<IyJSONRoute>& JSONRoute, Ref<IyJSONAddress>& JSONAddress) override;

  // The route of the first value below Value (itself included) whose head
  // is at (HeadLine, HeadLinepos); false when there is none.
  static bool FindJSONRoute(const Ref<IyJSONValue>& Value, Integer HeadLine, Integer HeadLinepos, String& Route);
  // Follows Parts (each step's text, "?" removed) from Value, the root of
  // OpenJSONTree whose member 0 the first part "1" names.
  static Ref<IyJSONAddress> FindJSONAddress(const std::vector<String>& Parts, const Ref<IyJSONValue>& Value);
  // The two conversions over a tree from OpenJSONTree.
  static Ref<IyJSONRoute> RouteOfAddress(const Ref<IyJSONArray>& Root, const Ref<IyJSONAddress>& JSONAddress);
  static Ref<IyJSONAddress> AddressOfRoute(const Ref<IyJSONArray>& Root, const Ref<IyJSONRoute>& JSONRoute);
  // How many times the text was parsed, for tests and benchmarks.
  Integer getParseCount() const { return _Tree.getParseCount(); }

 private:
  TxEditor* _Editor;
  TyEditorJSONTree _Tree;
};

// The conversions the editor's sync control uses for JSON documents, for
// whichever editor it asks about; the tree of the last editor is kept while
// its text is unchanged. Main thread.
class CyEditorJSONRoutes final : public CyObject, public virtual IyEditorJSONRoutes {
 public:
  Ref<IyJSONAddress> JSONRouteToJSONAddress(TxEditor& Editor, const Ref<IyJSONRoute>& JSONRoute) override;
  Ref<IyJSONRoute> JSONAddressToJSONRoute(TxEditor& Editor, const Ref<IyJSONAddress>& JSONAddress) override;
  Integer getParseCount() const { return _Tree.getParseCount(); }

 private:
  TyEditorJSONTree _Tree;
};
