/*
 * Turns the preferences document into one plain record of editor defaults and later pushes that
 * record into an editor. Reading opens the settings block once, keeps it locked for the whole read
 * and goes node by node. Boolean settings are packed into bit sets by their place in a list of
 * names, so the order of those lists must agree with the option types that the editor tests.
 * Applying has two stages: everything except text wrap before a document is loaded, then wrap
 * alone.
 */
#include "App/Commands/EditorDefaults_y.h"

#include <initializer_list>
#include <utility>

#include "App/Commands/Preferences_y.h"
#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"

namespace {

// One node of "Preferences.xml": its settings by name, the user's copy
// first, the default copy for a value the node does not hold.
class TyPreferencesNode {
 public:
  TyPreferencesNode(const Ref<IySettingsBlock>& Block, StringView XPath)
      : _Block(Block), _XPath(XPath), _Node(Block->Open(XPath)) {}

  String Text(StringView Name) {
    CyXMLDOMNodeObject Object(_Node);
    Integer Where = -1;
    // A value that is present but empty is returned as it stands; only a name that is not found
    // falls back to the default copy.
    if (Object.Find(Name, Where)) return Object.getValues(Where);
    return Default(Name);
  }
  String Default(StringView Name) {
    // The default is addressed by the full path: for the font node and "size" that is
    // "VX:preferences/VX:font/VX:size". Its text is stored encoded and has to be decoded before
    // use.
    return CyMSXMLHexDecoder::Decode(_Block->GetDefaultSettingAsString(_XPath + u"/VX:" + String(Name)));
  }
  // Only the exact text "true" is true.
  bool Flag(StringView Name) { return Text(Name) == u"true"; }
  // The set of the flags named in bit order.
  uint32_t Flags(std::initializer_list<StringView> Names) {
    uint32_t Bits = 0, Bit = 1;
    for (StringView N : Names) {
      if (Flag(N)) Bits |= Bit;
      // The bit moves on for a false flag too, so a name's place alone fixes its value: of three
      // names with only the last two true, the result is 2 + 4 = 6. A name inserted in the middle
      // would shift all later ones.
      Bit <<= 1;
    }
    return Bits;
  }
  // A positive decimal number, else the default copy's, else Fallback.
  Integer Positive(StringView Name, Integer Fallback) {
    // Both texts are fetched before the first is tested. A user's "0" with a default of "2" gives
    // 2.
    for (const String& T : {Text(Name), Default(Name)})
      if (const Integer V = PreferencesPositive(T); V > 0) return V;
    return Fallback;
  }

 private:
  Ref<IySettingsBlock> _Block;
  String _XPath;
  Ref<IXMLDOMNode> _Node;
};

}  // namespace

TyEditorDefaults ReadEditorDefaults() {
  const Ref<IySettingsBlock> Block = GetSettings()->Open(u"Preferences.xml", false);
  // Declared after Block and so destroyed before it: the lock ends while the block is still held.
  TySettingsBlockLock Guard(Block);
  TyEditorDefaults D;
  TyPreferencesNode Margin(Block, u"VX:preferences/VX:editor/VX:margin");
  D.MarginOptions = static_cast<uint8_t>(Margin.Flags({u"indent_guides", u"line_numbers", u"visible"}));
  TyPreferencesNode Editor(Block, u"VX:preferences/VX:editor");
  D.TextOptions = static_cast<TxTextOptions>(
      Editor.Flags({u"block_undo_redo", u"folding", u"hyperlink_detection", u"text_wrap", u"whitespace_visible",
                    u"xml_navigator_visible", u"automatic_validation"}));
  TyPreferencesNode Font(Block, u"VX:preferences/VX:font");
  D.FontName = Font.Text(u"name");
  // The fallback 0 means "no size given", which ApplyEditorDefaults takes as leaving the editor's
  // font size alone.
  D.FontSize = Font.Positive(u"size", 0);
  TyPreferencesNode Indentation(Block, u"VX:preferences/VX:indentation");
  D.IndentationOptions =
      static_cast<uint8_t>(Indentation.Flags({u"auto_detect", u"auto_indent_on_enter", u"auto_smart_indent_on_enter"}));
  D.IndentUsingSpaces = Indentation.Flag(u"indent_using_spaces");
  D.IndentWidth = Indentation.Positive(u"indent_width", 4);
  TyPreferencesNode Completion(Block, u"VX:preferences/VX:xml_completion");
  // Nine names reach bit 8 (value 256), which would be lost in the eight bits that suffice for the
  // margin and indentation sets.
  D.XMLCompletionOptions = static_cast<uint16_t>(
      Completion.Flags({u"xml_completion", u"add_closing_tag", u"auto_close_tag", u"add_mandatory_attributes",
                        u"add_mandatory_elements", u"learn_structure", u"xpath_completion",
                        u"xslt_completion_add_default_namespaces", u"xslt_completion_add_output_namespace"}));
  TyPreferencesNode Formatting(Block, u"VX:preferences/VX:xml_formatting");
  D.XMLFormattingOptions = TyXMLFormattingOptions::FromBits(
      Formatting.Flags({u"clear_whitespace_only_elements", u"format_attributes", u"format_empty_elements",
                        u"format_text", u"remove_whitespace_only_lines"}));
  // The same node feeds a second set, whose bits are counted from 1 again.
  D.XMLLayoutOptions =
      TyXMLLayoutOptions::FromBits(Formatting.Flags({u"attributes_inline", u"empty_element_add_space_before_slash",
                                                     u"empty_element_expand", u"preserve_verbatim", u"text_inline"}));
  return D;
}

void ApplyEditorDefaults(TxEditor& Editor, const TyEditorDefaults& D) {
  Editor.setMarginOptions(D.MarginOptions);
  Editor.setTextOptions(D.TextOptions & static_cast<TxTextOptions>(~TextOptionBit(TxTextOption::toTextWrap)));
  // A copy, not a reference: it must keep the old name and height for the comparison after the two
  // setters.
  const TFont Before(Editor.Font());
  if (!D.FontName.empty()) Editor.Font().setName(D.FontName);
  if (D.FontSize > 0) Editor.Font().setHeight(D.FontSize);
  // The font says nothing when it changes: an editor whose window (and
  // canvas) exists already would keep measuring and painting with the old
  // font until the next zoom rebuilt the canvas.
  if (Editor.HandleAllocated() &&
      (Editor.Font().getName() != Before.getName() || Editor.Font().getHeight() != Before.getHeight()))
    Editor.Perform(CM_FONTCHANGED, 0, 0);
  Editor.setIndentationOptions(D.IndentationOptions);
  Editor.setIndentUsingSpaces(D.IndentUsingSpaces);
  Editor.setIndentWidth(D.IndentWidth);
  Editor.setXMLCompletionOptions(D.XMLCompletionOptions);
  Editor.setXMLFormattingOptions(D.XMLFormattingOptions);
  Editor.setXMLLayoutOptions(D.XMLLayoutOptions);
}

void ApplyRealTextWrap(TxEditor& Editor, const TyEditorDefaults& D) {
  const TxTextOptions Wrap = TextOptionBit(TxTextOption::toTextWrap);
  // Added to the editor's present options, so changes made since ApplyEditorDefaults survive.
  // Without the wrap bit in the defaults nothing is switched off.
  if (D.TextOptions & Wrap) Editor.setTextOptions(Editor.getTextOptions() | Wrap);
}
