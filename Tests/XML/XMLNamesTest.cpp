/*
 * Pins down which characters and names XML accepts and how prefixed, expanded and plain names turn
 * into one another. Character classes exist both as look-up tables and as sets of blocks, and the
 * two are held against each other. Name checks are tested with tables of short texts. The
 * conversions between name forms take a prefix mapping object filled beforehand, in which the
 * empty prefix stands for the default namespace.
 */
#include <gtest/gtest.h>

#include "System/Quill_y.h"
#include "XML/XMLCharacterSet_y.h"
#include "XML/XMLNames_y.h"

namespace {

// The look-up tables agree with the set objects on every code unit.
TEST(XMLCharacters, TablesMatchTheSets) {
  // The same sets object comes back on each call, so the references taken here can be compared by
  // identity below.
  Ref<IyXML105thCharacterSets> Sets = XML105thCharacterSets();
  Ref<IyXMLCharacterSet> CharSet = Sets->getChar(), White = Sets->getWhitespaceChar(), Start = Sets->getNameStartChar(),
                         Name = Sets->getNameChar();
  // The counter is wider than a code unit; a 16-bit one would wrap from 65535 to 0 and the loop
  // would not end.
  for (uint32_t C = 0; C < 65536; ++C) {
    const Char Ch = static_cast<Char>(C);
    // ASSERT stops at the first code unit that differs, instead of reporting up to 65536 of them.
    ASSERT_EQ(CharSet->IsMember(Ch), CyXML105th::IsChar(Ch)) << C;
    ASSERT_EQ(White->IsMember(Ch), CyXML105th::IsWhitespaceChar(Ch)) << C;
    ASSERT_EQ(Start->IsMember(Ch), CyXML105th::IsNameStartChar(Ch)) << C;
    ASSERT_EQ(Name->IsMember(Ch), CyXML105th::IsNameChar(Ch)) << C;
  }
  // Built once and kept; NameChar begins with the blocks of NameStartChar.
  EXPECT_EQ(CharSet.get(), Sets->getChar().get());
  EXPECT_EQ(Start->getBlocks(0).get(), Name->getBlocks(0).get());
  // The count is of blocks, not of characters.
  EXPECT_EQ(Start->getCount() + 6, Name->getCount());
  EXPECT_EQ(Sets.get(), XML105thCharacterSets().get());
}

TEST(XMLCharacters, ClassesAtTheirEdges) {
  struct TyCase {
    Char Ch;
    bool IsChar, IsStart, IsName, IsWhite;
  };
  // The rows sit where classes part: 0x00B7 may continue a name but not start one, 0x00D7 and
  // 0x037E are legal characters outside names, and surrogates are no characters when tested as
  // single code units.
  const TyCase Cases[] = {
      {0x0009, true, false, false, true},   {0x000B, false, false, false, false}, {0x0020, true, false, false, true},
      {u':', true, true, true, false},      {u'-', true, false, true, false},     {u'1', true, false, true, false},
      {0x00B7, true, false, true, false},   {0x00D7, true, false, false, false},  {0x037E, true, false, false, false},
      {0xD800, false, false, false, false}, {0xDFFF, false, false, false, false}, {0xE000, true, false, false, false},
      {0xFFFD, true, true, true, false},    {0xFFFE, false, false, false, false}};
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(static_cast<int>(C.Ch));
    EXPECT_EQ(C.IsChar, CyXML105th::IsChar(C.Ch));
    EXPECT_EQ(C.IsStart, CyXML105th::IsNameStartChar(C.Ch));
    EXPECT_EQ(C.IsName, CyXML105th::IsNameChar(C.Ch));
    EXPECT_EQ(C.IsWhite, CyXML105th::IsWhitespaceChar(C.Ch));
  }
}

TEST(XMLCharacters, SetsOfBlocks) {
  Ref<IyXMLCharacterSet> Digits = New<CyXMLCharacterSet>(u'0', u'9');
  Ref<IyXMLCharacterSet> X = New<CyXMLCharacterSet>(u'x');
  // The braces clear all flags, so just the two set below become members.
  TyCharacterSet Flags{};
  Flags[u'a'] = Flags[u'c'] = true;
  Ref<IyXMLCharacterSet> AC = New<CyXMLCharacterSet>(&Flags);
  // A set built from sets lists their blocks in the order given: one for the digits, one for "x"
  // and two for "a" and "c", as those are not adjacent. That makes 4, with valid indices 0 to 3.
  Ref<IyXMLCharacterSet> All = New<CyXMLCharacterSet>(std::vector<Ref<IyXMLCharacterSet>>{Digits, X, AC});
  EXPECT_EQ(2, AC->getCount());
  EXPECT_EQ(u'c', AC->getBlocks(1)->getChMin());
  EXPECT_EQ(4, All->getCount());
  EXPECT_EQ(X->getBlocks(0).get(), All->getBlocks(1).get());  // shared, not copied
  EXPECT_TRUE(All->IsValid(u"0a9xc"));
  EXPECT_FALSE(All->IsValid(u"b"));
  // An empty text has no character outside the set and is therefore valid, unlike an empty name,
  // which is refused further down.
  EXPECT_TRUE(All->IsValid(u""));
  EXPECT_THROW(All->getBlocks(4), EAssertionFailed);
  EXPECT_THROW(All->getBlocks(-1), EAssertionFailed);
  // A block compares as unsigned 16-bit values; a reversed block is empty.
  Ref<CyXMLCharacterSetBlock> High = New<CyXMLCharacterSetBlock>(Char(0x8000), Char(0xFFFF));
  EXPECT_TRUE(High->IsMember(0xFFFF));
  EXPECT_FALSE(High->IsMember(0x7FFF));
  EXPECT_TRUE(High->IsValid(u""));
  // No character is at least "b" and at most "a".
  EXPECT_FALSE(New<CyXMLCharacterSetBlock>(u'b', u'a')->IsMember(u'a'));
}

TEST(XMLNames, NameNCNameAndPrefix) {
  struct TyCase {
    const char16_t* Text;
    bool Name, NCName;
  };
  // Names are checked by code unit, so the last but one row fails: both halves of its surrogate
  // pair are outside the name characters. A colon is accepted in a Name, even alone, but not in an
  // NCName.
  const TyCase Cases[] = {{u"", false, false},
                          {u"a", true, true},
                          {u"a:b", true, false},
                          {u":", true, false},
                          {u"1a", false, false},
                          {u"-a", false, false},
                          {u"a1", true, true},
                          {u"a-", true, true},
                          {u"a\u00B7", true, true},
                          {u"\u00B7a", false, false},
                          {u"a\U0001F600", false, false},
                          {u"_.x", true, true}};
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Text));
    EXPECT_EQ(C.Name, CyXMLNames::IsName(C.Text));
    EXPECT_EQ(C.NCName, CyXMLNames::IsNCName(C.Text));
    EXPECT_EQ(C.NCName, CyXMLNames::IsPrefix(C.Text));
  }
  // The first argument is the position counted from 1: a digit is accepted at 2 but not at 1, and
  // a colon is refused even at 2.
  EXPECT_TRUE(CyXMLNames::IsPrefix_Char_(2, u'1'));
  EXPECT_FALSE(CyXMLNames::IsPrefix_Char_(1, u'1'));
  EXPECT_FALSE(CyXMLNames::IsPrefix_Char_(2, u':'));
}

TEST(XMLNames, PrefixMappings) {
  // Entries are added out of order on purpose. Sorted they read "", "a", "b", "z", so index 3
  // holds "urn:z".
  Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  M->setNamespaceURIByPrefix(u"z", u"urn:z");
  M->setNamespaceURIByPrefix(u"a", u"urn:a");
  M->setNamespaceURIByPrefix(u"", u"urn:d");
  M->setNamespaceURIByPrefix(u"b", u"urn:a");
  EXPECT_EQ(4, M->getCount());
  EXPECT_EQ(u"", M->getPrefixes(0));  // sorted by prefix
  EXPECT_EQ(u"a", M->getPrefixes(1));
  EXPECT_EQ(u"urn:z", M->getNamespaceURIs(3));
  EXPECT_EQ(u"a", M->getPrefixByNamespaceURI(u"urn:a"));  // the first in index order
  EXPECT_EQ(u"", M->getPrefixByNamespaceURI(u"urn:d"));
  // An empty result has two meanings: the namespace is bound to the empty prefix, as in the check
  // before, or it is not bound at all, as here, where the case differs. getIsNamespaceURIMember
  // tells them apart.
  EXPECT_EQ(u"", M->getPrefixByNamespaceURI(u"URN:A"));
  EXPECT_TRUE(M->getIsNamespaceURIMember(u"urn:d"));
  EXPECT_FALSE(M->getIsNamespaceURIMember(u"urn:x"));
  M->setNamespaceURIByPrefix(u"a", u"urn:b");
  EXPECT_EQ(u"urn:b", M->getNamespaceURIByPrefix(u"a"));
  Ref<IyXMLPrefixMappings> Copy = M->Clone();
  // Setting an empty namespace removes the entry, and for the unknown "q" it adds none. The count
  // goes from 4 to 3, while the copy made before keeps all 4.
  M->setNamespaceURIByPrefix(u"a", u"");
  M->setNamespaceURIByPrefix(u"q", u"");
  EXPECT_FALSE(M->getIsPrefixMember(u"a"));
  EXPECT_EQ(u"", M->getNamespaceURIByPrefix(u"a"));
  EXPECT_EQ(3, M->getCount());
  EXPECT_TRUE(Copy->getIsPrefixMember(u"a"));
  EXPECT_EQ(4, Copy->getCount());
  EXPECT_THROW(M->getPrefixes(3), EAssertionFailed);
  EXPECT_THROW(M->getNamespaceURIs(-1), EAssertionFailed);
}

TEST(XMLNames, ClarkNames) {
  EXPECT_EQ(u"{urn:x}a", MakeClarkName(u"urn:x", u"a"));
  EXPECT_EQ(u"a", MakeClarkName(u"", u"a"));
  String R;
  EXPECT_TRUE(TryMakeClarkName(u"n", u"l", R));
  EXPECT_EQ(u"{n}l", R);
  // False means that there was no namespace to add; the result is still filled with the bare local
  // name.
  EXPECT_FALSE(TryMakeClarkName(u"", u"l", R));
  EXPECT_EQ(u"l", R);
  struct TyCase {
    const char16_t *Text, *Namespace, *Local;
    bool Split;
    const char16_t *ToLocal, *ToNamespace;
  };
  // A split needs "{" at the start and a "}"; otherwise the namespace is empty and the local part
  // is the whole text. The last two columns belong to functions that look for the "}" alone:
  // "ab}c" gives "c" and, from the second character up to the brace, "b", while "x}y" leaves
  // nothing for the namespace.
  const TyCase Cases[] = {
      {u"{n}l", u"n", u"l", true, u"l", u"n"},         {u"{}l", u"", u"l", true, u"l", u""},
      {u"x}y", u"", u"x}y", false, u"y", u""},         {u"ab}c", u"", u"ab}c", false, u"c", u"b"},
      {u"{open", u"", u"{open", false, u"{open", u""}, {u"plain", u"", u"plain", false, u"plain", u""}};
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Text));
    String N, L;
    EXPECT_EQ(C.Split, SplitClarkName(C.Text, N, L));
    EXPECT_EQ(C.Namespace, N);
    EXPECT_EQ(C.Local, L);
    EXPECT_EQ(C.Namespace, ClarkNameNamespacePart(C.Text));
    EXPECT_EQ(C.Local, ClarkNameLocalPart(C.Text));
    EXPECT_EQ(C.ToLocal, ClarkNameToLocalName(C.Text));
    EXPECT_EQ(C.ToNamespace, ClarkNameToNamespaceURI(C.Text));
  }
}

TEST(XMLNames, EQNameToClarkName) {
  Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  M->setNamespaceURIByPrefix(u"p", u"urn:p");
  M->setNamespaceURIByPrefix(u"", u"urn:d");
  struct TyCase {
    const char16_t* Text;
    bool UseDefault;
    const char16_t* Clark;
  };
  // An empty result marks failure: a brace inside the namespace, a missing "}", a local part that
  // is no NCName, an unbound prefix or a second colon. Blanks around the namespace are trimmed.
  // The default namespace is used for unprefixed names just when the flag asks for it.
  const TyCase Cases[] = {{u"Q{ urn:x }a", false, u"{urn:x}a"},
                          {u"Q{}a", false, u"a"},
                          {u"Q{urn:{x}a", false, u""},
                          {u"Q{urn:x}1a", false, u""},
                          {u"Q{urn:x", false, u""},
                          {u"p:a", false, u"{urn:p}a"},
                          {u"q:a", false, u""},
                          {u"a:b:c", false, u""},
                          {u"p:", false, u""},
                          {u"a", true, u"{urn:d}a"},
                          {u"a", false, u"a"},
                          {u"1a", true, u""}};
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Text));
    EXPECT_EQ(C.Clark, EQNameToClarkName(C.Text, M, C.UseDefault));
  }
  // With the default namespace removed, the flag has nothing to apply and the name stays bare.
  M->setNamespaceURIByPrefix(u"", u"");
  EXPECT_EQ(u"a", EQNameToClarkName(u"a", M, true));
}

TEST(XMLNames, NameAttributeToQName) {
  Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  M->setNamespaceURIByPrefix(u"rng", u"http://relaxng.org/ns/structure/1.0");
  M->setNamespaceURIByPrefix(u"t", u"urn:t");
  M->setNamespaceURIByPrefix(u"", u"urn:d");
  String R;
  // A name without braces passes through unchanged, although a default namespace is bound.
  EXPECT_TRUE(NameAttributeToQName(M, u"plain", u"element", R));
  EXPECT_EQ(u"plain", R);
  EXPECT_TRUE(NameAttributeToQName(M, u"{urn:t}a", u"element", R));
  EXPECT_EQ(u"t:a", R);
  EXPECT_TRUE(NameAttributeToQName(M, u"{urn:d}a", u"element", R));
  EXPECT_EQ(u"a", R);
  // The default namespace applies to element names only.
  EXPECT_FALSE(NameAttributeToQName(M, u"{urn:d}a", u"attribute", R));
  // The earlier result "a" is cleared on failure, so a caller does not go on with a stale name.
  EXPECT_EQ(u"", R);
  EXPECT_FALSE(NameAttributeToQName(M, u"{urn:none}a", u"element", R));
  // The datatypes namespace stands for the RELAX NG one the mappings use.
  EXPECT_TRUE(NameAttributeToQName(M, u"{http://www.w3.org/2001/XMLSchema-datatypes}string", u"data", R));
  EXPECT_EQ(u"rng:string", R);
}

}  // namespace
