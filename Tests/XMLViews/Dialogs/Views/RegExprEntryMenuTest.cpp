// The token menu of the find and replace dialogs over a combo box view:
// which list each option and box gets, and where the caret lands.
#include <gtest/gtest.h>

#include <string>

#include "Controls/Form_y.h"
#include "XMLViews/Dialogs/RegExprEntryMenu_y.h"

namespace {

// ASCII cases only: enough to name the failing row.
std::string EntryCaseText(const char16_t* S) { return std::string(S, S + std::char_traits<char16_t>::length(S)); }

class RegExprEntryMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    View = new TyComboBoxView(&Form);
    View->Construct();
    View->SetParent(&Form);
    View->SetBounds(8, 8, 240, 24);
    Menu.setComboBoxView(View);
  }
  // The entry whose caption starts with Token and a tab.
  TRegExprEntryMenuItem* Entry(StringView Token) {
    Menu.Build();
    for (Integer I = 0; I < Menu.Items().ItemCount(); ++I) {
      auto* A = dynamic_cast<TRegExprEntryMenuItem*>(Menu.Items().Items(I)->Action());
      if (A && A->getCaptionW().starts_with(String(Token) + u"\t")) return A;
    }
    return nullptr;
  }
  std::vector<String> Tokens() {
    Menu.Build();
    std::vector<String> R;
    for (Integer I = 0; I < Menu.Items().ItemCount(); ++I) {
      const String C = Menu.Items().Items(I)->Caption();
      R.push_back(C.substr(0, C.find(u'\t')));
    }
    return R;
  }
  TyForm Form{nullptr};
  TyComboBoxView* View = nullptr;
  TRegExprEntryMenu Menu{&Form};
};

TEST_F(RegExprEntryMenu, EachOptionAndBoxGetsItsOwnList) {
  using V = std::vector<String>;
  EXPECT_EQ(Tokens(), (V{u"\\n", u"\\t"})) << "option off";
  Menu.setRegExpr(true);
  const V Search = Tokens();
  ASSERT_EQ(Search.size(), 24u);
  EXPECT_EQ(Search[5], u"-");
  EXPECT_EQ(Search[12], u"[xyz]");
  EXPECT_EQ(Entry(u"{m,}")->getTextToInsert(), Entry(u"{m,n}")->getTextToInsert());
  Menu.setMenuType(mtReplace);
  EXPECT_EQ(Tokens(), (V{u"\\n", u"\\t", u"\\xhh", u"\\x{hhhh}", u"-", u"\\1", u"\\2", u"\\3", u"$1", u"$2", u"$3"}));
  // Back to the option off: the plain list again, for either box.
  Menu.setRegExpr(false);
  EXPECT_EQ(Tokens(), (V{u"\\n", u"\\t"}));
}

TEST_F(RegExprEntryMenu, AnEntryReplacesTheSelectionAndLeavesTheCaretAtItsMark) {
  Menu.setRegExpr(true);
  struct Case {
    const char16_t *Token, *Text;
    Integer Caret;
  };
  // "abcdef" with "cd" selected.
  for (const Case& C : {Case{u"[xyz]", u"ab[]ef", 3}, Case{u"\\xhh", u"ab\\xef", 4}, Case{u"\\w", u"ab\\wef", 4},
                        Case{u"{m,n}", u"ab{,}ef", 3}}) {
    View->getComboBoxW()->SetTextAndSelection(u"abcdef", 2, 2);
    TRegExprEntryMenuItem* E = Entry(C.Token);
    ASSERT_NE(E, nullptr) << EntryCaseText(C.Token);
    E->Execute();
    EXPECT_EQ(View->getCurrentText(), C.Text) << EntryCaseText(C.Token);
    EXPECT_EQ(View->getSelectionStart(), C.Caret) << EntryCaseText(C.Token);
    EXPECT_EQ(View->getSelectionLength(), 0) << EntryCaseText(C.Token);
  }
  // With the option off the escapes are inserted as their two characters.
  Menu.setRegExpr(false);
  View->getComboBoxW()->SetTextAndSelection(u"x", 1, 0);
  Entry(u"\\t")->Execute();
  EXPECT_EQ(View->getCurrentText(), u"x\\t");
  EXPECT_EQ(View->getSelectionStart(), 3);
}

}  // namespace
