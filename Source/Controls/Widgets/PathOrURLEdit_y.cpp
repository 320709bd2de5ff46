/*
 * Hosts a text edit that takes a file or folder path or URL, typed or dropped. One acceptance test
 * serves both routes: it decides whether a drag may drop here and whether the painter underlines
 * the text as an error. Registration exposes the two accept switches as properties.
 */
#include "Controls/Widgets/PathOrURLEdit_y.h"

#include "Controls/ClassRegistry_y.h"
#include "IO/URL_y.h"

TPathOrURLEditW::TPathOrURLEditW(TWinControl* Owner) : TWinControlWrapper(Owner) {}

TWinControl* TPathOrURLEditW::CreateWinControl() {
  _EditW = new TEditW(this);
  _EditW->SetParent(this);
  _EditW->getTextPainters()->Append(New<CyPathOrURLEditWPainter>(this));
  _EditW->setOnDragDropEvent(
      [this](TWinControlW* Sender, IyDragDropEvent* Event, bool& Accept) { DragDropEvent(Sender, Event, Accept); });
  _EditW->OnSize = [this](TWinControlW* Sender) { SizeEvent(Sender); };
  return _EditW;
}

// Anything thrown while parsing counts as not accepted, so half-typed text cannot raise an
// exception out of painting or a drag.
bool TPathOrURLEditW::IsAccepted(StringView PathOrURL) {
  try {
    Ref<IyURL> URL = New<CyURL>(PathOrURLToURL(PathOrURL));
    return (_AcceptFiles && URL->getIsFile()) || (_AcceptFolders && URL->getIsFolder());
  } catch (...) {
    return false;
  }
}

void TPathOrURLEditW::DragDropEvent(TWinControlW*, IyDragDropEvent* Event, bool& Accept) {
  switch (Event->getEventType()) {
    case ddDragOverURLs: {
      const TyArrayOfString URLs = Query<IyDragOverURLsEvent>(Event)->getURLs();
      // Only the first URL is tested, and it is also the one a drop inserts; further URLs are
      // ignored.
      Accept = Event->getActionType() == daCopy && !URLs.empty() && IsAccepted(URLs[0]);
      return;
    }
    case ddDropURLs: {
      const TyArrayOfString URLs = Query<IyDropURLsEvent>(Event)->getURLs();
      if (!URLs.empty()) _EditW->setText(URLToPathOrURL(URLs[0]));
      return;
    }
    default:
      return;
  }
}

void TPathOrURLEditW::SizeEvent(TWinControlW*) {
  // The height follows the hosted edit; the inequality test ends the resizing once both agree.
  if (_EditW && _EditW->Height() != Height()) TWinControlWrapper::SetBounds(Left(), Top(), Width(), _EditW->Height());
}

void CyPathOrURLEditWPainter::PaintText(StringView Text, TyArrayOfColor&, TyArrayOfColor&,
                                        TyArrayOfFontStyles& Styles) {
  // With four entries in Styles, 0 to 2 gain the underline on top of their existing styles and
  // entry 3 is cleared below. Styles must not be empty.
  if (_PathOrURLEditW->GetEnabled() && !Text.empty() && !_PathOrURLEditW->IsAccepted(Text))
    for (size_t I = 0; I + 1 < Styles.size(); ++I)
      Styles[I] = static_cast<TFontStyles>(Styles[I] | EditWErrorUnderlineStyle);
  Styles.back() = 0;
}

void RegisterPathOrURLEdit() {
  if (FindClass(u"TPathOrURLEditW")) return;
  TyClassInfo I = ControlClassInfo<TPathOrURLEditW>(u"TPathOrURLEditW", u"");
  // Made by name, it needs its hosted edit at once.
  I.Create = [](TWinControl* Owner) -> void* {
    auto* C = new TPathOrURLEditW(Owner);
    C->Construct();
    return C;
  };
  for (const bool Files : {true, false}) {
    TyPropInfo P;
    P.Name = Files ? u"AcceptFiles" : u"AcceptFolders";
    P.Kind = TTypeKind::tkEnumeration;
    P.TypeName = u"Boolean";
    P.ValueNames = {u"False", u"True"};
    // Files is captured by value because the accessors outlive this loop pass.
    P.Get = [Files](void* O) {
      auto* C = static_cast<TPathOrURLEditW*>(O);
      return String((Files ? C->getAcceptFiles() : C->getAcceptFolders()) ? u"True" : u"False");
    };
    P.Set = [Files](void* O, StringView V) {
      auto* C = static_cast<TPathOrURLEditW*>(O);
      // Any other spelling, such as "TRUE", sets False.
      const bool B = V == u"True" || V == u"true" || V == u"1";
      if (Files) C->setAcceptFiles(B);
      else C->setAcceptFolders(B);
    };
    I.Properties.push_back(std::move(P));
  }
  RegisterClass(std::move(I));
}
