// The XML document component: name paths, values and added elements.
#include "dklib/core/util/DkXMLU.h"

#include "platform/rtl/CodePage.h"
#include "testing/TestHome.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

TEST(TDkXMLTest, NewDocumentTakesElementsByPath) {
  TDkXML X;
  X.NewXML("FATURA");
  EXPECT_TRUE(X.AddNode({}, "NO", "12"));
  // Lookup ignores letter case, while the element keeps the name as it was given; the DOM query
  // below matches case exactly.
  EXPECT_EQ(X.GetValue({}, "no"), "12");
  EXPECT_EQ(X.XMLDoc().documentElement().tagName(), "FATURA");
  EXPECT_EQ(X.XMLDoc().documentElement().elementsByTagName("NO").size(), 1);

  EXPECT_TRUE(X.AddNode({}, "ALICI", ""));
  EXPECT_TRUE(X.AddNode({"alici"}, "AD", QStringLiteral("Şule")));
  EXPECT_EQ(X.GetValue({"ALICI"}, "ad"), QStringLiteral("Şule"));
  // An empty path stands for the root element.
  EXPECT_TRUE(X.NodeExists({}));
  EXPECT_TRUE(X.NodeExists({"Alici", "AD"}));
  EXPECT_FALSE(X.NodeExists({"ALICI", "SOYAD"}));
  // A missing second name.
  EXPECT_EQ(X.GetValue({"ALICI", "YOK"}, "AD"), "");
  // Neither setting nor adding creates missing steps of a path: the parent must exist, and
  // SetValue also needs the element itself. Failure is told by the result alone.
  EXPECT_FALSE(X.SetValue({"ALICI", "YOK"}, "AD", "x"));
  EXPECT_FALSE(X.AddNode({"YOK"}, "AD", "x"));
  EXPECT_FALSE(X.SetValue({}, "YOK", "x"));
  EXPECT_TRUE(X.SetValue({}, "NO", "13"));
  EXPECT_EQ(X.GetValue({}, "NO"), "13");
}

TEST(TDkXMLTest, OnlyTheFirstOfTwoSiblingsChanges) {
  TDkXML X;
  X.LoadFromText("<?xml version=\"1.0\"?><A><B><C>1</C><C>2</C></B><B><C>3</C></B></A>");
  // Both steps take the first match, so of the values 1, 2 and 3 only the 1 changes, although the
  // name C occurs again beside it and under the second B.
  EXPECT_TRUE(X.SetValue({"b"}, "c", "9"));
  const QDomNodeList Cs = X.XMLDoc().elementsByTagName("C");
  ASSERT_EQ(Cs.size(), 3);
  EXPECT_EQ(Cs.at(0).toElement().text(), "9");
  EXPECT_EQ(Cs.at(1).toElement().text(), "2");
  EXPECT_EQ(Cs.at(2).toElement().text(), "3");
}

TEST(TDkXMLTest, FilesRoundTripAndBadTextRaises) {
  const QString File = Testing::Home() + "belge.xml";
  TDkXML X;
  X.NewXML("KAYIT");
  X.AddNode({}, "AD", QStringLiteral("Çağrı & Oğul"));
  X.SaveToFile(File);
  TDkXML Y;
  Y.LoadFromFile(File);
  EXPECT_EQ(Y.GetValue({}, "AD"), QStringLiteral("Çağrı & Oğul"));
  // The ampersand is escaped in the text and turned back when the value is read.
  EXPECT_TRUE(Y.XMLText().contains("&amp;"));
  // The tags do not match, so parsing fails. The document loaded before must survive that.
  EXPECT_THROW(Y.LoadFromText("<A><B></A>"), EDkXMLError);
  EXPECT_EQ(Y.GetValue({}, "AD"), QStringLiteral("Çağrı & Oğul")); // the document stays
}

} // namespace
