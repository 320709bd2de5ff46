// The program's forms in the resource store after the whole start-up (the
// dialogs and the tool windows): each registered form is made and walked by
// the form translator, which offers its caption and its controls' texts
// (what the translators' template collects), and goes again. The template
// holds the main window's texts (menus, toolbar, the editor tabs' menu), and
// the shipped German catalogue translates every text it holds.
//
// TAVRIX_TEMPLATE_OUT=<file> writes the collected template there (UTF-8).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URL_y.h"
#include "Localization/FormTranslator_y.h"
#include "Localization/Localizer_y.h"
#include "Localization/PO_y.h"
#include "Localization/Resources_y.h"
#include "Platform/Gui/Controls_y.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"

namespace {

class CyOfferedTexts final : public CyObject, public virtual IyDFMTranslatorListener {
 public:
  String Caption;
  std::vector<String> Texts;
  bool TranslateDialogCaption(StringView Old, String&) override {
    Caption = String(Old);
    return false;
  }
  bool TranslateResource(StringView Old, String&) override {
    Texts.emplace_back(Old);
    return false;
  }
  bool TranslatePropertyValue(StringView Old, String&) override {
    Texts.emplace_back(Old);
    return false;
  }
};

TEST(ProgramResourceForms, EveryRegisteredFormIsMadeAndOffersItsTexts) {
  const Ref<CyResources> Store = New<CyResources>();
  std::set<String> Names;
  for (Integer I = 0; I < Store->getCount(); ++I) {
    const Ref<IyResource> R = Store->getResources(I);
    if (R->getType_() != TyResourceType::rtData) continue;
    const String Name = R->getName();
    Names.insert(Name);
    std::unique_ptr<TWinControl> Form = R->MakeForm();
    ASSERT_NE(Form, nullptr) << CharToUTF8Lenient(Name);
    const Ref<CyOfferedTexts> Offered = New<CyOfferedTexts>();
    TranslateFormAndActions(Form.get(), Offered);
    // A caption set only when a dialog shows is not offered, its controls'
    // texts are; a tool window offers its caption.
    EXPECT_FALSE(Offered->Caption.empty() && Offered->Texts.empty()) << CharToUTF8Lenient(Name) << ": nothing offered";
    if (Name == u"TGoToLineDialog") {
      EXPECT_EQ(Offered->Caption, u"Go To Line");
      EXPECT_NE(std::find(Offered->Texts.begin(), Offered->Texts.end(), u"Line:"), Offered->Texts.end());
    }
  }
  for (const char16_t* Expected : {u"TGoToLineDialog", u"TyServersDialog", u"TxFindDialog", u"TyXMLCatalogsDialog",
                                   u"TyFilesToolWindow", u"TyOutlineToolWindow", u"TyMainToolWindow"})
    EXPECT_EQ(Names.count(Expected), 1u) << CharToUTF8Lenient(Expected);
}

// The template holds the main window's menus and toolbar texts, and the
// German catalogue has a translation for every text of it.
TEST(ProgramResourceForms, TheTemplateHoldsTheMainWindowAndGermanTranslatesAllOfIt) {
  const Ref<CyPO> Template = New<CyPO>();
  GetLocalizer()->Collect(New<CyResources>(), Template);
  String S;
  for (const char16_t* Text : {u"File", u"View", u"Always on Top", u"Save", u"Close Others", u"Copy Path"})
    EXPECT_TRUE(Template->FindMsgStr(Text, S)) << CharToUTF8Lenient(Text);
  if (const char* Out = std::getenv("TAVRIX_TEMPLATE_OUT")) {
    void* Block = nullptr;
    Int64 Count = 0, Size = 0;
    {
      auto Stream = New<CyMemoryOutputStream>(Block, Count, Size);
      Template->WriteToOutputStream(Stream, 65001, opEmpty | opText);
    }
    std::ofstream(Out, std::ios::binary).write(static_cast<const char*>(Block), Count);
    free(Block);
  }
  const Ref<CyPO> German = New<CyPO>();
  German->Insert(Ref<IyURL>(New<CyURL>(CyPathSyntax::ToURLSyntax(AppLanguagesPath(false) + u"German.po"))));
  std::vector<String> Missing;
  for (Integer I = 1; I < Template->getCount(); ++I) {
    const String Id = Template->getMsgIDByIndex(I);
    if (!German->FindMsgStr(Id, S) || S.empty()) Missing.push_back(Id);
  }
  String List;
  for (const String& M : Missing) List += u"\n  " + M;
  EXPECT_TRUE(Missing.empty()) << Missing.size() << " texts without a German translation:" << CharToUTF8Lenient(List);
}

}  // namespace
