#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "Markup/MarkupSelection_xT.h"
#include "Markup/MarkupTestSupport.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "XML/XMLErr_y.h"

using V = std::vector<String>;

namespace {

Ref<IyURL> FileURL(const std::filesystem::path& P) { return New<CyURL>(UTF8ToCharStrict("file://" + P.string())); }

}  // namespace

TEST(MarkupLoad, URLLoadSaveAndReload) {
  TyTempFolder Dir;
  const auto Path = Dir / "a.xml";
  std::ofstream(Path, std::ios::binary) << "\xEF\xBB\xBF<a>\r\n  <b/>\r\n</a>";
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection();
  String Error;
  ASSERT_TRUE(D->LoadURL__PARALLEL__(FileURL(Path), Error, nullptr)) << CharToUTF8Lenient(Error);
  EXPECT_EQ((V{u"<a>", u"  <b/>", u"</a>"}), Lines(D));
  EXPECT_EQ(u"\r\n", D->getNL());
  EXPECT_TRUE(D->getFiletype()->getBOM());
  EXPECT_TRUE(D->getFiletype()->getURLIsReal());
  EXPECT_FALSE(D->getIsDirty());
  EXPECT_FALSE(D->getIsReadOnly());
  EXPECT_FALSE(D->CheckReloadFromURLNeeded());
  // A marker and a selection on line 2 survive editing, saving and reload.
  const Ref<IxMarkupMarkers> M = D->CreateMarkupMarkers();
  const Ref<IxMarkupMarker> Marker = M->CreateMarker(3, 2, 7, 2, true, nullptr);
  S->MoveTo(At(D, 2, 3), At(D, 2, 5));
  D->setText(At(D, 1, 1), At(D, 1, 1), u"<?xml version=\"1.0\"?>\r\n");
  EXPECT_EQ("3,3", Pos(Marker->getMPMin()));
  ASSERT_TRUE(D->Save(Error)) << CharToUTF8Lenient(Error);
  EXPECT_FALSE(D->getIsDirty());
  std::ifstream In(Path, std::ios::binary);
  const std::string Saved((std::istreambuf_iterator<char>(In)), {});
  EXPECT_EQ("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<a>\r\n  <b/>\r\n</a>", Saved);
  // Another program writes the file: a reload is needed once.
  std::ofstream(Path, std::ios::binary) << "<c/>";
  struct timespec Times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  utimensat(AT_FDCWD, Path.c_str(), Times, 0);
  EXPECT_TRUE(D->CheckReloadFromURLNeeded());
  EXPECT_TRUE(D->ResetReloadFromURLNeeded());
  EXPECT_FALSE(D->CheckReloadFromURLNeeded());
  ASSERT_TRUE(D->LoadURL__PARALLEL__(FileURL(Path), Error, nullptr));
  EXPECT_EQ(V{u"<c/>"}, Lines(D));
  EXPECT_EQ("1,1", Pos(S->getMarkupPoint2()));
  EXPECT_EQ("1,1", Pos(Marker->getMPMax()));
  EXPECT_FALSE(S->CanUndo());
  EXPECT_FALSE(D->getIsDirty());
  // The selection and the marker stay usable on the new text.
  S->setText(u"x");
  EXPECT_EQ(V{u"x<c/>"}, Lines(D));
}

TEST(MarkupLoad, FailuresReportAndKeepTheDocument) {
  TyTempFolder Dir;
  const Ref<IxMarkupDocument> D = NewDocument(u"keep");
  D->setText(At(D, 1, 1), At(D, 1, 1), u"k");
  String Error;
  EXPECT_FALSE(D->LoadURL__PARALLEL__(FileURL(Dir / "missing.xml"), Error, nullptr));
  EXPECT_NE(String::npos, Error.find(u"Cannot open the file."));
  EXPECT_EQ(V{u"kkeep"}, Lines(D));
  EXPECT_TRUE(D->getIsDirty());
  EXPECT_TRUE(D->getMarkupSnapshots()->CanExec(edUndo));
  Error.clear();
  // A character the encoding cannot hold fails before anything is written.
  D->setText(At(D, 1, 1), At(D, 1, 1), u"\u20AC");
  EXPECT_FALSE(D->SaveAs(FileURL(Dir / "b.txt"), false, USASCIIEncoding(), u"\n", Error));
  EXPECT_NE(String::npos, Error.find(u"Cannot save the file."));
  EXPECT_TRUE(D->getIsDirty());
}

TEST(MarkupLoad, StateOfTheOtherLoads) {
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  const Ref<IyURL> U = New<CyURL>(u"file:///x/a.xml");
  ASSERT_TRUE(D->LoadText__PARALLEL__(U, true, u"a\nb"));
  EXPECT_EQ(u"\n", D->getNL());
  EXPECT_FALSE(D->getFiletype()->getBOM());
  EXPECT_EQ(idXML, D->getFiletype()->getID());
  // A later text load keeps the file type's URL whatever URL is given.
  ASSERT_TRUE(D->LoadText__PARALLEL__(New<CyURL>(u"file:///y.xml"), true, u"c"));
  EXPECT_EQ(u"file:///x/a.xml", D->getFiletype()->getURL()->getToStr());
  D->setNL(u"\r");
  ASSERT_TRUE(D->LoadBinary__PARALLEL__(U, u"00 01\r\n02"));
  EXPECT_EQ(u"\r", D->getNL());
  EXPECT_TRUE(D->getIsBinary());
  EXPECT_TRUE(D->getIsReadOnly());
  EXPECT_EQ(idBinary, D->getFiletype()->getID());
  EXPECT_FALSE(D->CreateMarkupSelection()->CanCreateBookmark(1));
  D->setNL(u"\r\n");
  EXPECT_EQ(u"\r\n", D->getNL());
  EXPECT_THROW(D->setNL(u"x"), EAssertionFailed);
  EXPECT_EQ(u"\r\n", D->getNL());
}

TEST(MarkupMarkers, OrderAndHotMarker) {
  // Declared first: the markers tell their last change while they are
  // released at the end of the test.
  int Changes = 0;
  const Ref<IxMarkupDocument> D = NewDocument(u"1\n2\n3\n4\n5\n6\n7 abcdefghijklmnop\n8\n9\n10\n11");
  const Ref<IxMarkupMarkers> M = D->CreateMarkupMarkers();
  M->setOnChange([&](IxObject*) { ++Changes; });
  M->DestroyAllMarkers();
  EXPECT_EQ(1, Changes);
  EXPECT_FALSE(M->getHotMarker(At(D, 1, 1)));
  const Ref<IxMarkupMarker> B = M->CreateMarker(1, 10, 2, 10, true, nullptr);
  EXPECT_EQ(B.get(), M->getHotMarker(At(D, 1, 1)).get());
  const Ref<IxMarkupMarker> A = M->CreateMarker(1, 2, 2, 2, true, nullptr);
  const Ref<IxMarkupMarker> Hidden = M->CreateMarker(1, 4, 2, 4, false, nullptr);
  EXPECT_EQ(3, M->getCount());
  EXPECT_EQ(A.get(), M->getMarkersByIndex(1).get());
  EXPECT_EQ(Hidden.get(), M->getMarkersByIndex(2).get());
  EXPECT_EQ(Hidden.get(), M->getMarkers(Hidden->getGUID()).get());
  EXPECT_EQ(A.get(), M->getHotMarker(At(D, 5, 1)).get());  // 3 against 5
  EXPECT_EQ(B.get(), M->getHotMarker(At(D, 6, 1)).get());  // 4 against 4
  const Ref<IxMarkupMarker> C = M->CreateMarker(1, 7, 4, 7, true, nullptr);
  const Ref<IxMarkupMarker> E = M->CreateMarker(12, 7, 14, 7, true, nullptr);
  EXPECT_EQ(E.get(), M->getHotMarker(At(D, 7, 8)).get());
  EXPECT_EQ(C.get(), M->getHotMarker(At(D, 7, 7)).get());
  EXPECT_EQ(E.get(), M->getHotMarker(At(D, 7, 13)).get());
  // Markers without a location sit at the first position.
  const Ref<IxMarkupMarker> N = M->CreateMarker(-1, -1, -1, -1, true, nullptr);
  EXPECT_EQ("1,1", Pos(N->getMPMax()));
  // Text inserted in front moves a marker on the same line.
  D->setText(At(D, 7, 1), At(D, 7, 1), u"xyz");
  EXPECT_EQ("7,15", Pos(E->getMPMin()));
  EXPECT_EQ("7,17", Pos(E->getMPMax()));
  const Integer Before = D->getMarkupSelections()->getCount();
  M->DestroyAllMarkers();
  EXPECT_EQ(0, M->getCount());
  EXPECT_EQ(Before - 6 + 6 - 0, D->getMarkupSelections()->getCount());  // callers still hold them
}

TEST(MarkupMarkers, SameRangeOrdersByReasonThenGUID) {
  const Ref<IxMarkupDocument> D = NewDocument(u"abc");
  const Ref<IxMarkupMarkers> M = D->CreateMarkupMarkers();
  const Ref<IyXMLErr> Late = New<CyXMLErr>(nullptr, nullptr, u"zeta");
  const Ref<IyXMLErr> Early = New<CyXMLErr>(nullptr, nullptr, u"alpha");
  const Ref<IxMarkupMarker> Z = M->CreateMarker(1, 1, 2, 1, true, Late);
  const Ref<IxMarkupMarker> A = M->CreateMarker(1, 1, 2, 1, true, Early);
  EXPECT_EQ(2, M->getCount());
  EXPECT_EQ(A.get(), M->getMarkersByIndex(1).get());
  EXPECT_EQ(Z.get(), M->getMarkersByIndex(2).get());
  dynamic_cast<TxMarkupMarkers*>(M.get())->Insert(A);
  EXPECT_EQ(2, M->getCount());
  EXPECT_NE(0, A->CompareToObject(Ref<IyObject>(New<CyGUID>())));
}

// A document that never had a newline text (a new one) saves its lines with
// CR LF instead of running them together.
TEST(MarkupLoad, SaveWithoutNewlineTextKeepsLinesApart) {
  TyTempFolder Dir;
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  D->setText(D->getBeginOfDocument(), D->getBeginOfDocument(), u"a\nb");
  String Error;
  ASSERT_TRUE(D->SaveAs(FileURL(Dir / "n.txt"), false, UTF8Encoding(), u"", Error)) << CharToUTF8Lenient(Error);
  std::ifstream In(Dir / "n.txt", std::ios::binary);
  EXPECT_EQ("a\r\nb", std::string((std::istreambuf_iterator<char>(In)), {}));
  EXPECT_EQ(u"\r\n", D->getNL());
  EXPECT_FALSE(D->getIsDirty());
}

// Every load starts a fresh history: nothing to undo and nothing to redo,
// even when an undo had just made something to redo.
TEST(MarkupLoad, ALoadClearsBothSidesOfTheHistory) {
  TyTempFolder Dir;
  const auto Path = Dir / "a.xml";
  std::ofstream(Path, std::ios::binary) << "<a/>";
  const std::pair<const char*, std::function<bool(const Ref<IxMarkupDocument>&)>> Loads[] = {
      {"text", [](auto& D) { return D->LoadText__PARALLEL__(nullptr, false, u"t"); }},
      {"binary", [](auto& D) { return D->LoadBinary__PARALLEL__(nullptr, u"00"); }},
      {"file",
       [&Path](auto& D) {
         String Error;
         return D->LoadURL__PARALLEL__(FileURL(Path), Error, nullptr);
       }},
  };
  for (const auto& [Name, Load] : Loads) {
    SCOPED_TRACE(Name);
    const Ref<IxMarkupDocument> D = NewDocument(u"abc");
    const Ref<IxMarkupSelection> S = D->CreateMarkupSelection();
    D->setText(At(D, 1, 1), At(D, 1, 1), u"x");
    D->setText(At(D, 1, 1), At(D, 1, 1), u"y");
    S->Undo(false);
    ASSERT_TRUE(S->CanRedo());
    ASSERT_TRUE(S->CanUndo());
    ASSERT_TRUE(Load(D));
    EXPECT_FALSE(S->CanRedo());
    EXPECT_FALSE(S->CanUndo());
  }
}

// A document whose URL only names where it would go (a template, a new
// document) never asks to be reloaded when a file of that name changes.
TEST(MarkupLoad, OnlyARealURLAsksForAReload) {
  TyTempFolder Dir;
  const auto Path = Dir / "a.xml";
  std::ofstream(Path, std::ios::binary) << "<a/>";
  for (const bool Real : {false, true}) {
    SCOPED_TRACE(Real);
    const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
    ASSERT_TRUE(D->LoadText__PARALLEL__(FileURL(Path), Real, u"<b/>"));
    struct timespec Times[2] = {{0, UTIME_OMIT}, {Real ? 2000000000 : 1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Times, 0), 0);
    EXPECT_EQ(D->CheckReloadFromURLNeeded(), Real);
  }
}
