// The editor defaults and the workspace options. Each setter (but the
// workspace options', which the main window applies) stores the value and
// pushes it to every open document, painting suspended meanwhile; pages
// opened later take the stored value from the loads.
#include "App/Commands/Files_y.h"

namespace {

// Stores Value into Field and hands it to every document through Set,
// painting suspended (resumed also when a document raises).
template <class TyValue, class TySet>
void StoreAndPush(TxFiles& Files, TyValue& Field, const TyValue& Value, TySet Set) {
  // The field is set before any document is told and is not put back on a failure. If the second
  // of three documents raises, the field and the first document have the new value, and the third
  // keeps its old one.
  Field = Value;
  Files.BeginNoPaint();
  try {
    // File indexes run from 1 to getCount() inclusive. There is no test for an unchanged value, so
    // setting the same value again still reaches every document; with none open, only the field
    // changes.
    for (Integer I = 1; I <= Files.getCount(); ++I) Set(*Files.getFiles(I), Value);
  } catch (...) {
    // Pairs with the BeginNoPaint above before the exception goes on to the caller; without it
    // painting would stay suspended.
    Files.EndNoPaint();
    throw;
  }
  Files.EndNoPaint();
}

}  // namespace

// Like the other getters here, answers the stored default and asks no document, so it also works
// when nothing is open.
TxIndentationOptions TxFiles::getIndentationOptions() { return _IndentationOptions; }
void TxFiles::setIndentationOptions(TxIndentationOptions Value) {
  // Field and value must have the same type, as both decide TyValue; the lambda only names the
  // IxFile setter to call.
  StoreAndPush(*this, _IndentationOptions, Value,
               [](IxFile& F, TxIndentationOptions V) { F.setIndentationOptions(V); });
}

TxMarginOptions TxFiles::getMarginOptions() { return _MarginOptions; }
void TxFiles::setMarginOptions(TxMarginOptions Value) {
  StoreAndPush(*this, _MarginOptions, Value, [](IxFile& F, TxMarginOptions V) { F.setMarginOptions(V); });
}

TxTextOptions TxFiles::getTextOptions() { return _TextOptions; }
void TxFiles::setTextOptions(TxTextOptions Value) {
  StoreAndPush(*this, _TextOptions, Value, [](IxFile& F, TxTextOptions V) { F.setTextOptions(V); });
}

TxWorkspaceOptions TxFiles::getWorkspaceOptions() { return _WorkspaceOptions; }
// Bypasses StoreAndPush, so no document is called and painting is not suspended.
void TxFiles::setWorkspaceOptions(TxWorkspaceOptions Value) { _WorkspaceOptions = Value; }

TxXMLCompletionOptions TxFiles::getXMLCompletionOptions() { return _XMLCompletionOptions; }
void TxFiles::setXMLCompletionOptions(TxXMLCompletionOptions Value) {
  StoreAndPush(*this, _XMLCompletionOptions, Value,
               [](IxFile& F, TxXMLCompletionOptions V) { F.setXMLCompletionOptions(V); });
}

TyXMLFormattingOptions TxFiles::getXMLFormattingOptions() { return _XMLFormattingOptions; }
void TxFiles::setXMLFormattingOptions(TyXMLFormattingOptions Value) {
  StoreAndPush(*this, _XMLFormattingOptions, Value,
               [](IxFile& F, TyXMLFormattingOptions V) { F.setXMLFormattingOptions(V); });
}

String TxFiles::getXMLFormattingTextDefault() { return _XMLFormattingTextDefault; }
void TxFiles::setXMLFormattingTextDefault(StringView Value) {
  // The conversion to String is needed: a StringView beside a String field would leave TyValue
  // ambiguous and not compile. The temporary lives until StoreAndPush returns, so the lambda can
  // take it by reference for each document.
  StoreAndPush(*this, _XMLFormattingTextDefault, String(Value),
               [](IxFile& F, const String& V) { F.setXMLFormattingTextDefault(V); });
}

String TxFiles::getXMLFormattingTextPreserve() { return _XMLFormattingTextPreserve; }
void TxFiles::setXMLFormattingTextPreserve(StringView Value) {
  StoreAndPush(*this, _XMLFormattingTextPreserve, String(Value),
               [](IxFile& F, const String& V) { F.setXMLFormattingTextPreserve(V); });
}

TyXMLLayoutOptions TxFiles::getXMLLayoutOptions() { return _XMLLayoutOptions; }
void TxFiles::setXMLLayoutOptions(TyXMLLayoutOptions Value) {
  StoreAndPush(*this, _XMLLayoutOptions, Value, [](IxFile& F, TyXMLLayoutOptions V) { F.setXMLLayoutOptions(V); });
}

bool TxFiles::getIsXMLElementNavigatorVisible() { return _IsXMLElementNavigatorVisible; }
void TxFiles::setIsXMLElementNavigatorVisible(bool Value) {
  StoreAndPush(*this, _IsXMLElementNavigatorVisible, Value,
               [](IxFile& F, bool V) { F.setIsXMLElementNavigatorVisible(V); });
}

bool TxFiles::getIsXMLErrorBarVisible() { return _IsXMLErrorBarVisible; }
void TxFiles::setIsXMLErrorBarVisible(bool Value) {
  StoreAndPush(*this, _IsXMLErrorBarVisible, Value, [](IxFile& F, bool V) { F.setIsXMLErrorBarVisible(V); });
}

// LoadTemplateWithSchema also reads this and the indent width, to set up its dialog before showing
// it.
bool TxFiles::getIndentUsingSpaces() { return _IndentUsingSpaces; }
void TxFiles::setIndentUsingSpaces(bool Value) {
  StoreAndPush(*this, _IndentUsingSpaces, Value, [](IxFile& F, bool V) { F.setIndentUsingSpaces(V); });
}

Integer TxFiles::getIndentWidth() { return _IndentWidth; }
void TxFiles::setIndentWidth(Integer Value) {
  StoreAndPush(*this, _IndentWidth, Value, [](IxFile& F, Integer V) { F.setIndentWidth(V); });
}
