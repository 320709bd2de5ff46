// The run-time completion tests' fixture: a headless editor over a real
// file, the element and attribute whose value holds the marked place, the
// popup's captions after the table's Complete and the target of a
// Ctrl+click there.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "Completion/Popup_y.h"
#include "Completion/XMLHyperlinkDetector_y.h"
#include "Completion/XMLRuntimeCodeCompletor_y.h"
#include "CompletionSupport.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "XMLProcessor/Redirector_y.h"

constexpr const char* RccXS = "Q{http://www.w3.org/2001/XMLSchema}";
constexpr const char* RccXSL = "Q{http://www.w3.org/1999/XSL/Transform}";

class RuntimeCompletionFixture : public ::testing::Test {
 protected:
  String Put(const std::string& Name, const std::string& Text) {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    RedirectorInstance()->RemoveFromCache(New<CyURL>(StringView(URLOf(Name))));
    return URLOf(Name);
  }
  String URLOf(const std::string& Name) { return UTF8ToChar("file://" + (Dir / Name).string()); }
  // An editor over the file Name holding Marked without its "^"; the
  // element and attribute whose value holds the "^" (linked below their
  // ancestors); the attribute's value becomes the text before the "^".
  bool Open(const std::string& Name, const std::string& Marked) {
    std::string Text = Marked;
    const size_t At = Text.find('^');
    Integer Line = 1, Linepos = 1;
    CutCaretMark(Text, Line, Linepos);
    Text += Closing(Text);
    Editor = MakeCompletionEditor(UTF8ToChar(Text), New<CyURL>(StringView(Put(Name, Text))));
    Ref<IyEditorHyperlinkLocation> Source;
    if (!CyXMLHyperlinkDetector::GetElementAttribute(*Editor, Line, Linepos, true, Root, Element, Attribute, Source))
      return false;
    const size_t Quote = Text.find_last_of("\"'", At - 1);
    Attribute->setValue(UTF8ToChar(Text.substr(Quote + 1, At - Quote - 1)));
    return true;
  }
  // The end tags of the elements Text leaves open (the caret's element
  // knows its ancestors in a well-formed document only).
  static std::string Closing(const std::string& Text) {
    std::vector<std::string> Open;
    static const std::regex Tag("<(/?)([A-Za-z_][-.:\\w]*)[^>]*?(/?)>");
    for (std::sregex_iterator It(Text.begin(), Text.end(), Tag), End; It != End; ++It) {
      if ((*It)[1].length()) {
        if (!Open.empty()) Open.pop_back();
      } else if (!(*It)[3].length()) {
        Open.push_back((*It)[2].str());
      }
    }
    std::string R;
    while (!Open.empty()) {
      R += "</" + Open.back() + ">";
      Open.pop_back();
    }
    return R;
  }
  Ref<IyXMLRuntimeCodeCompletor> Find() { return XMLRuntimeCodeCompletorsTable().Find(*Editor, Element, Attribute); }
  // The popup's captions after Complete, joined by ",".
  std::string Offered(bool* Found = nullptr) {
    GetCompletionPopup()->getPopupItems()->Clear();
    Ref<IyXSLTElements> Set;
    TPoint Offset{5, 5};
    const bool F = XMLRuntimeCodeCompletorsTable().Complete(*Editor, Element, Attribute, Set, Offset);
    if (Found) *Found = F;
    EXPECT_EQ(Offset.X, 0);
    std::string R;
    const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
    for (Integer I = 0; I < Items->getCount(); ++I)
      R += (I ? "," : "") + CharToUTF8Lenient(Items->getItems(I)->getCaptionW(0));
    return R;
  }
  // Ctrl+click at the marked place of the file Name holding Marked (the
  // text as it stands, nothing closed): the target as "file:line:linepos"
  // (the file's name relative to the folder), or "none".
  std::string LinkTarget(const std::string& Name, const std::string& Marked) {
    std::string Text = Marked;
    Integer Line = 1, Linepos = 1;
    CutCaretMark(Text, Line, Linepos);
    const Ref<TxEditor> E = MakeCompletionEditor(UTF8ToChar(Text), New<CyURL>(StringView(Put(Name, Text))));
    Ref<IyEditorHyperlinkLocation> S, T;
    if (!New<CyXMLHyperlinkDetector>()->Detect(*E, Line, Linepos, S, T)) return "none";
    std::string URL = CharToUTF8Lenient(T->getURL()->getToStr());
    const std::string Base = "file://" + Dir.String() + "/";
    if (URL.rfind(Base, 0) == 0) URL = URL.substr(Base.size());
    return URL + ":" + std::to_string(T->getLine()) + ":" + std::to_string(T->getLinepos());
  }
  // The line of the file Name whose text holds Needle (from 1).
  Integer LineOf(const std::string& Name, const std::string& Needle) {
    std::ifstream In(Dir / Name);
    std::string Text;
    for (Integer L = 1; std::getline(In, Text); ++L)
      if (Text.find(Needle) != std::string::npos) return L;
    return -1;
  }
  TyTempFolder Dir;
  Ref<TxEditor> Editor;
  // Root holds the chain down to Element: without it the element's parent
  // is gone.
  Ref<IxXMLNode> Root, Element, Attribute;
};
