// The program's forms in the resource store after the whole start-up (the
// dialogs and the tool windows): each registered form is made and walked by
// the form translator, which offers its caption and its controls' texts
// (what the translators' template collects), and goes again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Localization/FormTranslator_y.h"
#include "Localization/Resources_y.h"
#include "Platform/Gui/Controls_y.h"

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
    TranslateForm(Form.get(), Offered);
    // A caption set only when a dialog shows is not offered, its controls'
    // texts are; a tool window offers its caption.
    EXPECT_FALSE(Offered->Caption.empty() && Offered->Texts.empty()) << CharToUTF8Lenient(Name) << ": nothing offered";
    if (Name == u"TGoToLineDialog") {
      EXPECT_EQ(Offered->Caption, u"Go To Line");
      EXPECT_NE(std::find(Offered->Texts.begin(), Offered->Texts.end(), u"Line:"), Offered->Texts.end());
    }
  }
  for (const char16_t* Expected : {u"TGoToLineDialog", u"TyServersDialog", u"TxFindDialog", u"TyXMLCatalogsDialog",
                                   u"TyFilesToolWindow", u"TyOutlineToolWindow"})
    EXPECT_EQ(Names.count(Expected), 1u) << CharToUTF8Lenient(Expected);
}

}  // namespace
