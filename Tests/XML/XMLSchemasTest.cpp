/*
 * Runs one sequence of calls on three schema maps through their common interface, so all three
 * must sort, replace and remove alike. Entries go in out of order, then namespace, URL and
 * location are read at one index to show they still belong together. Each step relies on the state
 * left before it.
 */
#include <gtest/gtest.h>

#include "System/Exceptions_y.h"
#include "XML/XMLSchemas_y.h"

TEST(XMLSchemasTest, SortedTablesStayInStep) {
  for (const Ref<IySchemaLocationMap>& M :
       {Ref<IySchemaLocationMap>(New<CyXMLSchemas>()), Ref<IySchemaLocationMap>(New<CyRelaxNCSchemas>()),
        Ref<IySchemaLocationMap>(New<CyRelaxNGSchemas>())}) {
    EXPECT_EQ(M->getText(u";"), u"");
    M->setSchemaURLByNamespaceURI(u"b", u"b.xsd");
    M->setSchemaURLByNamespaceURI(u"a", u"a.xsd");
    M->setSchemaURLByNamespaceURI(u"", u"none.xsd");  // xsi:noNamespaceSchemaLocation
    M->setSchemaURLByNamespaceURI(u"B", u"upper.xsd");
    const Ref<IyLocation> LocA = New<CyLocation>(1, 2, 1, 9);
    M->setLocationByNamespaceURI(u"a", LocA);
    M->setLocationByNamespaceURI(u"absent", New<CyLocation>(5, 5, 5, 5));  // ignored

    ASSERT_EQ(M->getCount(), 4);
    // Sorting is by character code, so capitals come first: the empty namespace, B (0x42), a
    // (0x61), b. That puts a at index 2.
    EXPECT_EQ(M->getText(u";"), u">none.xsd;B>upper.xsd;a>a.xsd;b>b.xsd;");
    EXPECT_EQ(M->getNamespaceURIs(2), u"a");
    EXPECT_EQ(M->getSchemaURLs(2), u"a.xsd");
    EXPECT_EQ(M->getLocations(2).get(), LocA.get());
    EXPECT_FALSE(M->getLocations(3));
    EXPECT_EQ(M->getSchemaURLByNamespaceURI(u""), u"none.xsd");
    EXPECT_EQ(M->getSchemaURLByNamespaceURI(u"c"), u"");
    EXPECT_FALSE(M->getLocationByNamespaceURI(u"c"));

    // Replacing keeps the location; an empty URL removes URL and location.
    M->setSchemaURLByNamespaceURI(u"a", u"a2.xsd");
    EXPECT_EQ(M->getLocationByNamespaceURI(u"a").get(), LocA.get());
    // Clearing a namespace that was never set adds no entry.
    M->setSchemaURLByNamespaceURI(u"zz", u"");
    EXPECT_EQ(M->getCount(), 4);
    M->setSchemaURLByNamespaceURI(u"a", u"");
    EXPECT_EQ(M->getCount(), 3);
    EXPECT_FALSE(M->getLocationByNamespaceURI(u"a"));
    EXPECT_EQ(M->getText(u"|"), u">none.xsd|B>upper.xsd|b>b.xsd|");
    // Three entries are left at indexes 0 to 2, so 3 is just past the end.
    EXPECT_THROW(M->getSchemaURLs(3), EAssertionFailed);
  }
}
