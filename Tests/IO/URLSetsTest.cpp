#include <gtest/gtest.h>

#include "IO/TestFileSystem.h"
#include "IO/URLs_y.h"
#include "System/Quill_y.h"

namespace {

TEST(URLSets, KeepTheFirstOfEqualMembers) {
  RegisterTestFileSystems();
  FileSystems()->setFileSystems(u"x-nocase://", New<CyTestFileSystem>(false));
  Ref<IyURLs> Local = New<CyURLs>(TyArrayOfString{u"file:///A.xml", u"file:///a.xml", u"file:///./A.xml"});
  EXPECT_EQ(Local->getText(u"|"), u"file:///A.xml|file:///a.xml");
  Ref<IyURLs> NoCase = New<CyURLs>(TyArrayOfString{u"x-nocase://h/A.xml", u"x-nocase://h/a.xml"});
  EXPECT_EQ(NoCase->getToStr(), u"x-nocase://h/A.xml");
  Ref<IyURLs> Web = New<CyURLs>(TyArrayOfString{u"http://server/b.xml", u"http://server/A.xml"});
  EXPECT_EQ(Web->getToStr(), u"http://server/A.xml http://server/b.xml");
  Integer Where = -1;
  EXPECT_TRUE(Web->Find(New<CyURL>(u"http://server/b.xml"), Where));
  EXPECT_EQ(Where, 1);
  EXPECT_FALSE(Web->Find(New<CyURL>(u"http://server/a.xml"), Where));
  EXPECT_EQ(Where, 1);
  Web->Remove(New<CyURL>(u"http://server/A.xml"));
  Web->Remove(New<CyURL>(u"http://server/none.xml"));
  EXPECT_EQ(Web->getCount(), 1);
  EXPECT_EQ(Web->getURLs(0)->getToStr(), u"http://server/b.xml");
}

TEST(URLSets, EmptySetsAndConstructors) {
  RegisterTestFileSystems();
  Ref<IyURLs> Empty = New<CyURLs>();
  Integer Where = -1;
  EXPECT_FALSE(Empty->Find(New<CyURL>(u"file:///a.xml"), Where));
  EXPECT_EQ(Where, 0);
  EXPECT_EQ(Empty->getText(u", "), u"");
  EXPECT_EQ(New<CyURLs>(u"file:///x/../a.xml")->getToStr(), u"file:///a.xml");
  EXPECT_EQ(New<CyURLs>(Ref<IyURL>(New<CyURL>(u"file:///b.xml")))->getCount(), 1);
  try {
    New<CyURLs>(TyArrayOfString{u"file:///a.xml", u"file:///a b.xml"});
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The URL is not valid (file:///a b.xml).");
  }
}

TEST(PathSets, SortedWithCaseAndShownQuoted) {
  RegisterTestFileSystems();
  Ref<IyPaths> Paths = New<CyPaths>(TyArrayOfString{u"/b.xml", u"/a b.xml", u"/B.xml", u"/./b.xml"});
  EXPECT_EQ(Paths->getCount(), 3);
  EXPECT_EQ(Paths->getToStr(), u"\"/B.xml\" \"/a b.xml\" \"/b.xml\"");
  Paths->Add(New<CyPath>(u"/a b.xml"));
  EXPECT_EQ(Paths->getCount(), 3);
  EXPECT_EQ(Paths->getLocalURLs(1)->getAsURL()->getToStr(), u"file:///a%20b.xml");
  EXPECT_EQ(Paths->getPaths(0)->getToStr(), u"/B.xml");
  Ref<IyURLs> URLs = New<CyURLs>(Paths);
  EXPECT_EQ(URLs->getText(u" "), u"file:///B.xml file:///a%20b.xml file:///b.xml");
  EXPECT_EQ(New<CyPaths>()->getToStr(), u"");
  try {
    New<CyPaths>(TyArrayOfString{u"/a.xml", u"relative.xml"});
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"Path not valid: \"relative.xml\".");
  }
}

}  // namespace
