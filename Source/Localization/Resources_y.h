// The program's resources and their translation: a store of the two kinds
// of resource the user interface takes its texts from.
//
//   - Resource strings (System/ResourceStrings_y.h), kept in blocks of 16 by
//     identifier: block B holds the identifiers 16 × (B − 1) to 16 × B − 1,
//     a missing identifier is an empty entry.
//   - Forms, each registered by name with a maker (RegisterResourceForm):
//     the form's texts are read and replaced through the class registry's
//     property tables (Localization/FormTranslator_y.h).
//
// The store lists them (string blocks first, by block number, then the
// forms by name), reads a block's 16 entries, replaces entries, and commits
// every replacement at once (Commit): until then nothing anyone reads has
// changed. The resource translator walks a store with a listener: each
// non-empty block entry other than "-" is offered without its "&" to
// TranslateResource and replaced when the listener takes it; each form is
// made, walked by the form translator and released.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "Localization/FormTranslator_y.h"
#include "System/ResourceStrings_y.h"

enum class TyResourceType { rtData, rtString, rtUnknown };

// Makes one form of the program, not shown, for reading its texts.
using TyResourceFormMaker = std::function<std::unique_ptr<TWinControl>()>;
// Registers a form under Name (start-up); a name registered before raises
// "Duplicate resource %s".
void RegisterResourceForm(StringView Name, TyResourceFormMaker Maker);
void UnregisterAllResourceForms();

struct IyResourceBlock : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0AF6D40A-5115-48FC-8586-F5513DE27CDF}");
  // Index 0..15; other indexes raise "List index out of bounds (%d)".
  virtual String getValues(Integer Index) = 0;
  virtual void setValues(Integer Index, StringView Value) = 0;
  // The identifier of the entry at Index.
  virtual Integer getIdentifier(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyResourceBlock);

struct IyResource : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E78E3ADF-7C12-4FE7-8FC4-758FD1569CB2}");
  // The block number, or the form's name.
  virtual String getName() = 0;
  virtual TyResourceType getType_() = 0;
  // The block of a string resource (nil for a form).
  virtual Ref<IyResourceBlock> getAsResourceBlock() = 0;
  // Makes the form of a form resource (nil for a block).
  virtual std::unique_ptr<TWinControl> MakeForm() = 0;
};
Y_REGISTER_INTERFACE(IyResource);

struct IyResources : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{323AEEBC-1409-4D4C-B4B0-1F04B4D3C692}");
  virtual Integer getCount() = 0;
  virtual Ref<IyResource> getResources(Integer Index) = 0;
  // Every replaced entry, by identifier, in one piece; the store's pending
  // replacements are then empty. Entries replaced by their own text are
  // included.
  virtual std::map<Integer, String> Commit() = 0;
};
Y_REGISTER_INTERFACE(IyResources);

class CyResourceBlock;

class CyResources : public CyObject, public virtual IyResources {
 public:
  // A snapshot of the registered resource strings and forms.
  CyResources();
  Integer getCount() override;
  Ref<IyResource> getResources(Integer Index) override;
  std::map<Integer, String> Commit() override;

  // The entry's current text: replaced when a replacement is pending.
  String Value(Integer Identifier);
  void Replace(Integer Identifier, StringView Value) { _Pending[Identifier] = String(Value); }

 private:
  std::map<Integer, String> _Strings;
  std::vector<Integer> _Blocks;
  std::vector<std::pair<String, TyResourceFormMaker>> _Forms;
  std::map<Integer, String> _Pending;
};

struct IyResourcesTranslator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C944167C-1A25-4AF9-8416-C0BC3BD6C200}");
  virtual void Translate(const Ref<IyResources>& Resources, const Ref<IyDFMTranslatorListener>& Listener) = 0;
};
Y_REGISTER_INTERFACE(IyResourcesTranslator);

class CyResourcesTranslator : public CyObject, public virtual IyResourcesTranslator {
 public:
  void Translate(const Ref<IyResources>& Resources, const Ref<IyDFMTranslatorListener>& Listener) override;
};
