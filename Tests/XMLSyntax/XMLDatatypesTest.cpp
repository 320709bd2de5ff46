#include <gtest/gtest.h>

#include "XMLSyntax/XMLDatatypes_y.h"

namespace {

TEST(XMLDatatypes, UniversalNameConversions) {
  struct TyCase {
    String Name;
    bool BuiltIn;
    StringView DTD, XSD, LocalName;
  };
  const TyCase Cases[] = {
      {BuiltInUniversalName(u"token"), true, u"", u"token", u"token"},
      {BuiltInUniversalName(u"ID"), true, u"ID", u"ID", u"ID"},
      {BuiltInUniversalName(u"NMTOKENS"), true, u"NMTOKENS", u"NMTOKENS", u"NMTOKENS"},
      {BuiltInUniversalName(u"CDATA"), true, u"CDATA", u"", u"CDATA"},
      {BuiltInUniversalName(u"String"), true, u"", u"", u"String"},
      {u"string", false, u"", u"", u"string"},
      {u"{http://www.w3.org/2001/XMLSchema}string", false, u"", u"", u"string"},
      {u"{urn:x}a}b", false, u"", u"", u"a}b"},
      {u"{urn:no-brace", false, u"", u"", u""},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Name.begin(), C.Name.end()));
    CyXMLUniversalNameOrType N(C.Name);
    String DTD = u"junk", XSD = u"junk";
    EXPECT_EQ(N.getIsBuiltInUniversalDatatype(), C.BuiltIn);
    EXPECT_EQ(N.ToDTDDatatype(DTD), !C.DTD.empty());
    EXPECT_EQ(DTD, C.DTD);
    EXPECT_EQ(N.ToXSDDatatype(XSD), !C.XSD.empty());
    EXPECT_EQ(XSD, C.XSD);
    EXPECT_EQ(N.getLocalName(), C.LocalName);
    EXPECT_EQ(N.getUniversalName(), C.Name);
  }
  EXPECT_EQ(CyXMLUniversalNameOrType(u"{urn:x}a").getNamespaceURI(), u"{urn:x}");
  EXPECT_EQ(CyXMLUniversalNameOrType(u"a").getNamespaceURI(), u"a");
  EXPECT_EQ(UniversalNameNamespaceURI(u"{urn:x}a"), u"urn:x");
  EXPECT_EQ(UniversalNameNamespaceURI(u"a"), u"");
}

TEST(XMLDatatypes, NameTablesAndMembers) {
  String U = u"untouched";
  EXPECT_TRUE(DTDDatatypeToUniversalName(u"CDATA", U));
  EXPECT_EQ(U, BuiltInUniversalName(u"string"));
  EXPECT_TRUE(DTDDatatypeToUniversalName(u"IDREFS", U));
  EXPECT_EQ(U, BuiltInUniversalName(u"IDREFS"));
  U = u"untouched";
  EXPECT_FALSE(DTDDatatypeToUniversalName(u"NOTATION", U));
  EXPECT_FALSE(XSDDatatypeToUniversalName(u"String", U));
  EXPECT_EQ(U, u"untouched");
  EXPECT_TRUE(XSDDatatypeToUniversalName(u"gMonthDay", U));
  EXPECT_EQ(U, BuiltInUniversalName(u"gMonthDay"));
  EXPECT_TRUE(IsXSDDatatype(u"NOTATION"));
  EXPECT_FALSE(IsDTDDatatype(u"NOTATION"));

  // Every member round-trips through its name; the ends and a member between.
  for (int I = 0; I < XYZDatatypeCount; ++I) {
    const auto M = static_cast<TyXYZDatatype>(I);
    EXPECT_EQ(UniversalNameToXYZDatatype(BuiltInUniversalName(XSDDatatypeNames[I])), M);
    EXPECT_EQ(XYZDatatypeSampleValue(M), u"");
  }
  EXPECT_EQ(UniversalNameToXYZDatatype(BuiltInUniversalName(u"anyType")), 0);
  EXPECT_EQ(UniversalNameToXYZDatatype(BuiltInUniversalName(u"unsignedShort")), 45);
  EXPECT_EQ(UniversalNameToXYZDatatype(BuiltInUniversalName(u"Name")), XYZ_Name);
  // A damaged name is an error the caller can catch, not the end of the program.
  EXPECT_THROW(UniversalNameToXYZDatatype(BuiltInUniversalName(u"String")), QuillException);
  EXPECT_THROW(UniversalNameToXYZDatatype(u"string"), QuillException);
}

}  // namespace
