/*
 * Checks the string stack, which keeps its values in a string list: the top is the list's last
 * item, getText runs from bottom to top and getTextReverse from top to bottom.
 */
#include <gtest/gtest.h>

#include "Collections/Fast/FastStack_y.h"
#include "System/Exceptions_y.h"

namespace {

TEST(FastStringStack, PushPopAndTexts) {
  Ref<IyFastStringStack> S = New<CyFastStringStack>();
  EXPECT_EQ(0, S->getCount());
  EXPECT_EQ(u"", S->getText(u"/"));
  EXPECT_EQ(u"", S->getTextReverse(u"/"));
  EXPECT_EQ(u"", S->getToStr());

  for (const char16_t* V : {u"a", u"b", u"c"}) S->Push(V);
  EXPECT_EQ(3, S->getCount());
  EXPECT_EQ(u"c", S->getCurrent());
  EXPECT_EQ(u"a/b/c/", S->getText(u"/"));
  EXPECT_EQ(u"c/b/a/", S->getTextReverse(u"/"));
  EXPECT_EQ(u"abc", S->getText(u""));
  EXPECT_EQ(u"a, b, c, ", S->getToStr());

  S->Pop();
  S->Pop();
  S->Push(u"");
  S->Push(u"x");
  EXPECT_EQ(u"a//x/", S->getText(u"/"));
}

TEST(FastStringStack, RunPushes) {
  const Char Run[] = u"abcd";
  Ref<IyFastStringStack> S = New<CyFastStringStack>();
  // A null run of zero or negative length is accepted and pushes an empty string, so the count
  // still rises by one for each call.
  S->Push(nullptr, 0);
  S->Push(nullptr, -1);
  S->Push(Run, 3);
  EXPECT_EQ(3, S->getCount());
  EXPECT_EQ(u"//abc/", S->getText(u"/"));
}

TEST(FastStringStack, ClonesAreIndependentAndAGivenListIsShared) {
  Ref<IyFastStringStack> S = New<CyFastStringStack>();
  S->Push(u"a");
  Ref<IyFastStringStack> C = S->Clone();
  C->Push(u"b");
  S->Pop();
  EXPECT_EQ(u"a/b/", C->getText(u"/"));
  EXPECT_EQ(0, S->getCount());

  Ref<IyFastStringList> L = New<CyFastStringList>(TyArrayOfString{u"x", u"y"});
  // The stack works on the given list itself, so pushing z makes L three long. Clone, in contrast,
  // separates the two stacks.
  Ref<IyFastStringStack> T = New<CyFastStringStack>(L);
  EXPECT_EQ(u"y", T->getCurrent());
  T->Push(u"z");
  EXPECT_EQ(3, L->getCount());
  EXPECT_EQ(u"z", L->getValues(2));
}

// Popping or reading an empty stack raises, and the stack remains usable afterwards.
TEST(FastStringStack, EmptyStackRaisesInsteadOfReadingOutside) {
  Ref<IyFastStringStack> S = New<CyFastStringStack>();
  EXPECT_THROW(S->Pop(), CyNilObjectException);
  EXPECT_THROW(S->getCurrent(), CyNilObjectException);
  S->Push(u"a");
  EXPECT_EQ(u"a", S->getCurrent());
}

}  // namespace
