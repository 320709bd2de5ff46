/*
 * Extends the action framework with a large image list, wide-text items and a step that runs
 * before each TActionW. That step goes through a replaceable hook, so this code needs no knowledge
 * of editors. RegisterActionClasses makes TActionW creatable by name, with its two text properties
 * reachable as strings.
 */
#include "Controls/Menus/ActionManagerW_y.h"

#include "Controls/ClassRegistry_y.h"
#include "Platform/Actions/ActionBars_y.h"
#include "System/CaseTables_y.h"
#include "System/Exceptions_y.h"

bool IsAccelW(WORD CharCode, StringView Caption) {
  String S;
  for (size_t I = 0; I < Caption.size(); ++I) {
    if (Caption[I] == '&' && I + 1 < Caption.size() && Caption[I + 1] == '&') {
      ++I;
      continue;
    }
    S += Caption[I];
  }
  const size_t P = S.find(u'&');
  // "A && &Bc" becomes "A  &Bc", so 'b' matches and 'B' does not. A caption without a marker, or
  // with the marker as its last character, has no accelerator.
  if (P == String::npos || P + 1 >= S.size()) return false;
  return CaseLower(S[P + 1]) == CharCode;
}

void TActionManagerW::setLargeImages(TCustomImageList* List) {
  // Setting the same list again returns here, which spares the bars a needless rebuild.
  if (List == _LargeLink.Images()) return;
  _LargeLink.SetImages(List);
  for (Integer I = 0; I < ActionBarCount(); ++I)
    if (TCustomActionBar* Bar = ActionBars(I).ActionBar) Bar->RecreateControls();
}

static TySVGImageList* AsSVGList(TCustomImageList* L) {
  if (!L) return nullptr;
  auto* S = dynamic_cast<TySVGImageList*>(L);
  if (!S) throw Exception(u"Invalid class typecast");
  return S;
}

TySVGImageList* TActionManagerW::getLargeSVGImageList() { return AsSVGList(getLargeImages()); }
TySVGImageList* TActionManagerW::getSmallSVGImageList() { return AsSVGList(Images()); }

std::unique_ptr<TActionClientItem> TActionManagerW::NewClientItem(TActionClientItem* ParentItem) {
  return std::make_unique<TActionClientItemW>(ParentItem);
}

namespace {
std::function<void()> CancelHook;
}

void SetCancelEditorModeHook(std::function<void()> Hook) { CancelHook = std::move(Hook); }

void CancelActiveEditorMode() {
  if (!CancelHook) return;
  try {
    CancelHook();
  } catch (...) {
    // No active document or no editor: nothing to hide.
  }
}

bool TActionW::Execute() {
  // Must come before the base call, so that the completion is gone by the time the action's own
  // code runs.
  CancelActiveEditorMode();
  return TAction::Execute();
}

void RegisterActionClasses() {
  if (FindClass(u"TActionW")) return;
  TyClassInfo A;
  A.Name = u"TActionW";
  // The object travels as an untyped pointer that the property functions cast straight back to
  // TActionW, so it has to be created as exactly that type.
  A.Create = [](TWinControl*) -> void* { return new TActionW(); };
  auto Str = [](StringView Name, std::function<String(TActionW&)> Get, std::function<void(TActionW&, StringView)> Set) {
    TyPropInfo P;
    P.Name = String(Name);
    P.Kind = TTypeKind::tkString;
    P.TypeName = u"string";
    P.Get = [Get](void* O) { return Get(*static_cast<TActionW*>(O)); };
    P.Set = [Set](void* O, StringView V) { Set(*static_cast<TActionW*>(O), V); };
    return P;
  };
  A.Properties.push_back(Str(
      u"CaptionW", [](TActionW& W) { return W.getCaptionW(); }, [](TActionW& W, StringView V) { W.setCaptionW(V); }));
  A.Properties.push_back(Str(
      u"HintW", [](TActionW& W) { return W.getHintW(); }, [](TActionW& W, StringView V) { W.setHintW(V); }));
  RegisterClass(std::move(A));
}
