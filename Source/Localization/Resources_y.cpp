/*
 * Serves a snapshot of the registered strings and forms through small handles made anew on each
 * call, and walks such a store with a listener. Block handles hold no text: they turn an index
 * into an identifier and ask the store. Replacements gather in a pending map, which reads consult
 * first, until Commit folds them into the snapshot. Forms registered after a store is built are
 * not in it.
 */
#include "Localization/Resources_y.h"

#include <mutex>

#include "Localization/PO_y.h"
#include "System/Exceptions_y.h"

namespace {

// A function-local static is built on first use, so forms can be registered during static
// initialisation whatever the order of the source files.
std::vector<std::pair<String, TyResourceFormMaker>>& Forms() {
  static std::vector<std::pair<String, TyResourceFormMaker>> F;
  return F;
}

constexpr Integer BlockSize = 16;

// Blocks count from 1: identifiers 0 to 15 give block 1, 16 gives block 2. CyResourceBlockOf
// reverses this, block 2 starting at (2 - 1) * 16 = 16.
Integer BlockOf(Integer Identifier) { return Identifier / BlockSize + 1; }

String DecimalText(Integer N) {
  std::string S = std::to_string(N);
  return String(S.begin(), S.end());
}

class CyStringBlockResource;

class CyResourceBlockOf : public CyObject, public virtual IyResourceBlock {
 public:
  CyResourceBlockOf(CyResources* Resources, const Ref<IyResources>& Keep, Integer Block)
      : _Resources(Resources), _Keep(Keep), _First((Block - 1) * BlockSize) {}
  String getValues(Integer Index) override { return _Resources->Value(getIdentifier(Index)); }
  void setValues(Integer Index, StringView Value) override { _Resources->Replace(getIdentifier(Index), Value); }
  Integer getIdentifier(Integer Index) override {
    if (Index < 0 || Index >= BlockSize) throw EStringListError(u"List index out of bounds (%d)", {Index});
    return _First + Index;
  }

 private:
  CyResources* _Resources;
  // Keeps the store alive for as long as the block is held; _Resources is a plain pointer and does
  // not.
  Ref<IyResources> _Keep;
  Integer _First;
};

class CyResourceOf : public CyObject, public virtual IyResource {
 public:
  CyResourceOf(CyResources* Resources, const Ref<IyResources>& Keep, Integer Block)
      : _Resources(Resources), _Keep(Keep), _Block(Block) {}
  // The maker also tells the two kinds apart, so it must not be empty: without one the object
  // answers as a string block.
  CyResourceOf(String Name, TyResourceFormMaker Maker) : _Name(std::move(Name)), _Maker(std::move(Maker)) {}
  String getName() override { return _Maker ? _Name : DecimalText(_Block); }
  TyResourceType getType_() override { return _Maker ? TyResourceType::rtData : TyResourceType::rtString; }
  Ref<IyResourceBlock> getAsResourceBlock() override {
    if (_Maker) return nullptr;
    return New<CyResourceBlockOf>(_Resources, _Keep, _Block);
  }
  std::unique_ptr<TWinControl> MakeForm() override { return _Maker ? _Maker() : nullptr; }

 private:
  CyResources* _Resources = nullptr;
  Ref<IyResources> _Keep;
  Integer _Block = 0;
  String _Name;
  TyResourceFormMaker _Maker;
};

}  // namespace

void RegisterResourceForm(StringView Name, TyResourceFormMaker Maker) {
  for (const auto& F : Forms())
    if (F.first == Name) throw QuillException(u"Duplicate resource %s", {Name});
  Forms().emplace_back(String(Name), std::move(Maker));
}

void UnregisterAllResourceForms() { Forms().clear(); }

CyResources::CyResources() {
  for (const TyResourceString& R : RegisteredResourceStrings()) {
    _Strings[R.Identifier] = String(R.Text);
    Integer B = BlockOf(R.Identifier);
    // Only the last block is compared, so a block is listed once only if its strings come
    // together: 3, 15, 16 give blocks 1 and 2.
    if (_Blocks.empty() || _Blocks.back() != B) _Blocks.push_back(B);
  }
  _Forms = Forms();
  std::sort(_Forms.begin(), _Forms.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
}

Integer CyResources::getCount() { return static_cast<Integer>(_Blocks.size() + _Forms.size()); }

Ref<IyResource> CyResources::getResources(Integer Index) {
  if (Index < 0 || Index >= getCount()) throw EStringListError(u"List index out of bounds (%d)", {Index});
  size_t I = static_cast<size_t>(Index);
  // With 3 blocks, indexes 0 to 2 are blocks and index 3 is the first form.
  if (I < _Blocks.size()) return New<CyResourceOf>(this, Ref<IyResources>(this), _Blocks[I]);
  const auto& F = _Forms[I - _Blocks.size()];
  return New<CyResourceOf>(F.first, F.second);
}

String CyResources::Value(Integer Identifier) {
  if (auto P = _Pending.find(Identifier); P != _Pending.end()) return P->second;
  auto S = _Strings.find(Identifier);
  return S == _Strings.end() ? String() : S->second;
}

std::map<Integer, String> CyResources::Commit() {
  std::map<Integer, String> Done;
  Done.swap(_Pending);
  // Keeps the new texts readable through Value now that the pending map is empty.
  for (const auto& [Id, Text] : Done) _Strings[Id] = Text;
  return Done;
}

void CyResourcesTranslator::Translate(const Ref<IyResources>& Resources, const Ref<IyDFMTranslatorListener>& Listener) {
  Integer N = Resources->getCount();
  for (Integer I = 0; I < N; ++I) {
    Ref<IyResource> R = Resources->getResources(I);
    switch (R->getType_()) {
      case TyResourceType::rtString: {
        Ref<IyResourceBlock> B = R->getAsResourceBlock();
        for (Integer E = 0; E < BlockSize; ++E) {
          String Value = B->getValues(E);
          if (Value.empty() || Value == u"-") continue;
          String New;
          // The catalogue refuses "&" in a msgid, so the text is looked up without it; a declined
          // entry keeps its own.
          if (Listener->TranslateResource(RemoveAmpersands(Value), New)) B->setValues(E, New);
        }
        break;
      }
      case TyResourceType::rtData: {
        // Commit returns strings only, so texts the listener puts on this form do not reach it.
        std::unique_ptr<TWinControl> Form = R->MakeForm();
        // The form's texts with its menus', toolbars' and buttons' actions.
        TranslateFormAndActions(Form.get(), Listener);
        break;
      }
      case TyResourceType::rtUnknown:
        break;
    }
  }
}
