// Resource strings: the fixed texts of the user interface, each declared once
// with its identifier and its English text, and read through LoadResString.
//
//   inline constexpr TyResourceString rsSaveChanges{1001, u"Save changes?"};
//   MessageBoxOK(LoadResString(rsSaveChanges), tmbQuestion);
//
// Each layer keeps its resource strings in one table that the start-up
// registers (RegisterResourceStrings); the resource store of the
// localization layer lists them in blocks of 16 by identifier (the block of
// an identifier is Identifier / 16 + 1, its place Identifier % 16).
//
// The look-up seam: when the program runs translated, the start-up installs
// a look-up (SetResourceTextLookup) that answers the translation of a text.
// LoadResString never asks it for an empty text or for "-" (a menu
// separator); it asks with the text's "&" removed, and falls back to the
// program's own text (with its "&") when the look-up has no translation or
// an empty one. Safe on any thread.
#pragma once

#include <memory>
#include <vector>

#include "System/Types_y.h"

struct TyResourceString {
  Integer Identifier;
  StringView Text;
};

// Registers a table; an identifier registered before raises QuillException
// "Duplicate resource identifier %d" and registers nothing of the table.
void RegisterResourceStrings(const TyResourceString* Table, size_t Count);
void UnregisterAllResourceStrings();
// Every registered resource string, ascending by identifier.
std::vector<TyResourceString> RegisteredResourceStrings();

class IResourceTextLookup {
 public:
  virtual ~IResourceTextLookup() = default;
  // The translation of Text (which holds no "&"); false when there is none.
  // Called from any thread.
  virtual bool FindTranslation(StringView Text, String& Translation) = 0;
};
// Installs the look-up (nil: the program's own texts); answers the one
// installed before.
std::shared_ptr<IResourceTextLookup> SetResourceTextLookup(std::shared_ptr<IResourceTextLookup> Lookup);
std::shared_ptr<IResourceTextLookup> ResourceTextLookup();

// The text of a resource string: translated when a look-up is installed and
// has a non-empty translation, else the English text.
String LoadResString(const TyResourceString& ResourceString);
// The same rule for a text that is not registered.
String LoadResText(StringView Text);
