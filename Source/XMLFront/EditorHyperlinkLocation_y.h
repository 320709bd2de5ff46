// A place a hyperlink of the edited text names: a URL and, optionally, a
// range in it. Positions are 1-based lines and lineposes; -1 in all four
// means no particular place (the target is opened as a whole).
//
// For the clicked span of a link the URL is the edited document's, Line and
// Line2 are the line, Linepos the link's first character and Linepos2 the
// position just after its last one. Immutable once made; any thread.
#pragma once

#include "IO/URL_y.h"

struct IyEditorHyperlinkLocation : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4E7B2A91-C35D-4F08-9A6E-1D2B8C7F3E45}");
  virtual Ref<IyURL> getURL() = 0;
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
  virtual Integer getLine2() = 0;
  virtual Integer getLinepos2() = 0;
};
Y_REGISTER_INTERFACE(IyEditorHyperlinkLocation);

class CyEditorHyperlinkLocation final : public CyObject, public virtual IyEditorHyperlinkLocation {
 public:
  CyEditorHyperlinkLocation(const Ref<IyURL>& URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2)
      : _URL(URL), _Line(Line), _Linepos(Linepos), _Line2(Line2), _Linepos2(Linepos2) {}
  Ref<IyURL> getURL() override { return _URL; }
  Integer getLine() override { return _Line; }
  Integer getLinepos() override { return _Linepos; }
  Integer getLine2() override { return _Line2; }
  Integer getLinepos2() override { return _Linepos2; }

 private:
  Ref<IyURL> _URL;
  Integer _Line, _Linepos, _Line2, _Linepos2;
};
