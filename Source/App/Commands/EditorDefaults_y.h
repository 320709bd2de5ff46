// The editor defaults of "Preferences.xml": the margin and text options of
// the editor node, the editor font, the indentation, code completion and
// XML formatting settings, read by the main window (and again after a
// confirmed preferences dialog) and handed to each editor it makes. The default copy of the settings fills what the
// user's copy lacks; an indentation width that is no positive number takes the default copy's width.
// Text wrap is applied only after loading. A changed font rebuilds the
// canvas of an editor whose window exists.
#pragma once

#include "Editor/Editor_xT.h"
#include "Editor/XMLCompletion_xI.h"

// Bits of the indentation options (bit n = value n).
enum class TyIndentationOption : uint8_t { ioAutoDetect, ioIndentOnEnter, ioSmartIndentOnEnter };
// Bits of the code completion options (bit n = value n): the editor's.
using TyXMLCompletionOption = TxXMLCompletionOption;

struct TyEditorDefaults {
  uint8_t MarginOptions = 0;
  // Text wrap included: documents load without it, and it is switched on
  // once the windows are open (ApplyRealTextWrap).
  TxTextOptions TextOptions = 0;
  String FontName;
  Integer FontSize = 0;  // points; 0: the editor's own font size
  uint8_t IndentationOptions = 0;
  bool IndentUsingSpaces = false;
  Integer IndentWidth = 4;
  uint16_t XMLCompletionOptions = 0;
  TyXMLFormattingOptions XMLFormattingOptions;
  TyXMLLayoutOptions XMLLayoutOptions;
};

// Reads the settings (the settings service must run).
TyEditorDefaults ReadEditorDefaults();
// Gives the editor every default except text wrap; call before loading.
void ApplyEditorDefaults(TxEditor& Editor, const TyEditorDefaults& Defaults);
// Adds text wrap when the defaults ask for it (after loading).
void ApplyRealTextWrap(TxEditor& Editor, const TyEditorDefaults& Defaults);
