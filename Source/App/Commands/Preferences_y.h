// The values of "Preferences.xml": one value by node and name (the user's
// copy, else the default copy) and its writing, and the editor defaults of
// the application command object read from and written to their nodes. The
// preferences commands write what a confirmed dialog changed at once; the
// program's start hands the stored editor defaults to the command object.
// Main thread only, with the settings service running.
#pragma once

#include <initializer_list>

#include "System/Types_y.h"

struct IxFiles;

String ReadPreference(StringView XPath, StringView Name);
// Writing a name the node does not hold fails an assertion of this unit.
void WritePreference(StringView XPath, StringView Name, StringView Value);
inline StringView BooleanText(bool Value) { return Value ? u"true" : u"false"; }
// A preference's positive number of up to four digits; 0 for any other text.
Integer PreferencesPositive(StringView Text);
// The editor font confirmed in the font dialog (an empty name or a height
// of 0 keeps that part): written to "Preferences.xml" and given to the font
// manager's main font (the menus' font takes its height), which the main
// window writes back to the file when the program ends.
void StoreFontPreference(StringView Name, Integer Height);

// The nodes of the editor defaults and the names of each option set's
// flags, in bit order (bit 0 first).
inline constexpr StringView EditorPreferencesNode = u"VX:preferences/VX:editor";
inline constexpr StringView MarginPreferencesNode = u"VX:preferences/VX:editor/VX:margin";
inline constexpr StringView IndentationPreferencesNode = u"VX:preferences/VX:indentation";
inline constexpr StringView CompletionPreferencesNode = u"VX:preferences/VX:xml_completion";
inline constexpr StringView FormattingPreferencesNode = u"VX:preferences/VX:xml_formatting";
inline constexpr std::initializer_list<StringView> MarginPreferenceNames = {u"indent_guides", u"line_numbers",
                                                                            u"visible"};
inline constexpr std::initializer_list<StringView> TextPreferenceNames = {
    u"block_undo_redo",     u"folding",
    u"hyperlink_detection", u"text_wrap",
    u"whitespace_visible",  u"xml_navigator_visible",
    u"automatic_validation"};
inline constexpr std::initializer_list<StringView> IndentationPreferenceNames = {
    u"auto_detect", u"auto_indent_on_enter", u"auto_smart_indent_on_enter"};
inline constexpr std::initializer_list<StringView> CompletionPreferenceNames = {
    u"xml_completion",
    u"add_closing_tag",
    u"auto_close_tag",
    u"add_mandatory_attributes",
    u"add_mandatory_elements",
    u"learn_structure",
    u"xpath_completion",
    u"xslt_completion_add_default_namespaces",
    u"xslt_completion_add_output_namespace"};
inline constexpr std::initializer_list<StringView> FormattingPreferenceNames = {
    u"clear_whitespace_only_elements", u"format_attributes", u"format_empty_elements", u"format_text",
    u"remove_whitespace_only_lines"};
inline constexpr std::initializer_list<StringView> LayoutPreferenceNames = {
    u"attributes_inline", u"empty_element_add_space_before_slash", u"empty_element_expand", u"preserve_verbatim",
    u"text_inline"};

// The flags of Names under XPath: bit n set when the n-th value is "true".
uint32_t ReadPreferenceFlags(StringView XPath, std::initializer_list<StringView> Names);
void WritePreferenceFlags(StringView XPath, std::initializer_list<StringView> Names, uint32_t Bits);

// The command object's twelve editor defaults from "Preferences.xml" (the
// navigators and error bars follow their text options; an indentation width
// that is no positive number keeps the command object's), and back.
void LoadEditorDefaults(IxFiles& Files);
void StoreEditorDefaults(IxFiles& Files);
