/*
 * Keeps one shared print notifier, made on first request from the registered factory, or from a
 * silent one otherwise.
 */
#include "Controls/PrintPageNotifier_y.h"

namespace {

class CyQuietPrintPageNotifier final : public CyObject, public virtual IyPrintPageNotifier {
 public:
  void setFileNameLabel(StringView) override {}
  void setPrinterNameLabel(StringView) override {}
  void Show() override {}
  void Repaint() override {}
  void Hide() override {}
  // Cancel is left untouched, so the caller's own value stands.
  void PrintPageEvent(TxObject*, Integer, bool, bool&) override {}
  void AbortPrintEvent(TxObject*) override {}
  void EndPrintEvent(TxObject*) override {}
};

struct TyPrintPageNotifierSlot {
  std::function<Ref<IyPrintPageNotifier>()> Factory;
  Ref<IyPrintPageNotifier> Notifier;
};

// A function-local static exists from its first use, so a factory can be registered during
// start-up whatever the initialisation order.
TyPrintPageNotifierSlot& PrintPageNotifierSlot() {
  static TyPrintPageNotifierSlot Slot;
  return Slot;
}

}  // namespace

Ref<IyPrintPageNotifier> GetPrintPageNotifier() {
  TyPrintPageNotifierSlot& S = PrintPageNotifierSlot();
  if (!S.Notifier) S.Notifier = S.Factory ? S.Factory() : nullptr;
  // This also catches a factory that returns null, so callers always get an object.
  if (!S.Notifier) S.Notifier = New<CyQuietPrintPageNotifier>();
  return S.Notifier;
}

void SetPrintPageNotifierFactory(std::function<Ref<IyPrintPageNotifier>()> Factory) {
  TyPrintPageNotifierSlot& S = PrintPageNotifierSlot();
  S.Factory = std::move(Factory);
  S.Notifier = nullptr;
}
