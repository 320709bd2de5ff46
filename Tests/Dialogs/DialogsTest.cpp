// The dialog registry: caption decoding, one form per slot made and set up
// once, the border check of the kinds, and the release at shut-down.
#include <gtest/gtest.h>

#include "Dialogs/Dialogs_xT.h"
#include "System/Exceptions_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"

namespace {

TEST(DialogRegistry, DecodesNumberedCaptions) {
  const struct {
    std::u16string In, Out;
  } Cases[] = {
      {u"#72#105", u"Hi"}, {u"Preferences", u"Preferences"},
      {u"#", u""},         {u"", u""},
      {u"#72#", u"H"},     {u"#8364", u"\u20AC"},
      {u"a#72", u"a#72"},  {u"#65536#66", u""},  // 16 bits wrap: 65536 is 0, which ends the title
  };
  for (const auto& C : Cases) EXPECT_EQ(DecodeDialogCaption(C.In), C.Out) << std::string(C.In.begin(), C.In.end());
}

class TyRegistryProbe : public TyDialogWindow {
 public:
  explicit TyRegistryProbe(TWinControl* Owner) : TyDialogWindow(Owner) {
    SetBorderStyle(bsDialog);
    SetText(u"#72#105");
  }
};
class TyRegistrySizeableProbe : public TyRegistryProbe {
 public:
  using TyRegistryProbe::TyRegistryProbe;
};
class TyRegistryBadProbe : public TyDialogWindow {
 public:
  explicit TyRegistryBadProbe(TWinControl* Owner) : TyDialogWindow(Owner) { SetBorderStyle(bsSizeable); }
};

TEST(DialogRegistry, MakesEachDialogOnceAndSetsItUpOnlyThen) {
  ReleaseDialogs();
  int Created = 0, Calls = 0;
  auto Get = [&] {
    return ObtainDialog<TyRegistryProbe>(
        DialogKindFrame, [&](TyRegistryProbe&) { ++Created; }, [&](TyRegistryProbe&) { ++Calls; });
  };
  TyRegistryProbe* First = Get();
  EXPECT_EQ(First->Text(), u"Hi");
  EXPECT_EQ(First->BorderStyle(), bsDialog);
  // A caption set after the making is not decoded again by a later call.
  First->SetText(u"#65");
  TyRegistryProbe* Second = Get();
  EXPECT_EQ(Second, First);
  EXPECT_EQ(Second->Text(), u"#65");
  EXPECT_EQ(Created, 1);
  EXPECT_EQ(Calls, 2);
  EXPECT_EQ(DialogCount(), 1);

  TyRegistrySizeableProbe* Sizeable = ObtainDialog<TyRegistrySizeableProbe>(DialogKindSizeable);
  EXPECT_NE(static_cast<TForm*>(Sizeable), static_cast<TForm*>(First));
  EXPECT_EQ(Sizeable->BorderStyle(), bsSizeable);

  ReleaseDialogs();
  EXPECT_EQ(DialogCount(), 0);
  EXPECT_EQ(Get()->Text(), u"Hi") << "made and set up again after the release";
  EXPECT_EQ(Created, 2);
  ReleaseDialogs();
}

TEST(DialogRegistry, AFormMadeWithTheWrongBorderFailsTheCheckAndIsNotKept) {
  ReleaseDialogs();
  EXPECT_THROW(ObtainDialog<TyRegistryBadProbe>(DialogKindFrame), EAssertionFailed);
  EXPECT_THROW(ObtainDialog<TyRegistryProbe>(DialogKindSingle), EAssertionFailed);
  EXPECT_EQ(DialogCount(), 0);
}

}  // namespace
