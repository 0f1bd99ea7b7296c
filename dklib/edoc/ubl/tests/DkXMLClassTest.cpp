/*
 * Checks the small XML tree that sits between a document text and its rewritten form. Text is
 * loaded into nodes, the nodes are searched, changed or hidden, and XMLText writes them out again
 * with one tag or simple element per line. The loaded text is kept beside the tree, and the tests
 * pin which operation uses which of the two. Failing input is covered too: bad text, a missing
 * file and an index out of range each raise their own kind of exception.
 */
#include "dklib/edoc/ubl/DkXMLClass.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "platform/rtl/Classes.h"
#include "dklib/edoc/ubl/tests/UBLTestXml.h"
#include "testing/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The text must end with a line break, so the split leaves an empty last part, which is dropped:
// "a\r\nb\r\n" gives a and b. The check is an EXPECT because an ASSERT cannot be used in a
// function that returns a value.
QStringList Lines(const QString &AText) {
  EXPECT_TRUE(AText.endsWith(QLatin1String("\r\n")));
  QStringList L = AText.split(QLatin1String("\r\n"));
  L.removeLast();
  return L;
}

using UBLTest::WellFormed;

// Holds an element in short form and one as an empty pair of tags, since both have to come out in
// the short form.
const char *const Example = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                            "<a x=\"1\"><b>t</b><c/><d y=\"2\"></d></a>";

} // namespace

TEST(DkXMLClass, ExampleGivesSixLines) {
  TDkXMLClass X;
  X.LoadFromText(QString::fromLatin1(Example));
  EXPECT_EQ(Lines(X.XMLText()), (QStringList{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<a x=\"1\">",
                                             "<b>t</b>", "<c/>", "<d y=\"2\"/>", "</a>"}));
  TDkXMLNode *A = X.RootNode();
  EXPECT_TRUE(A->RootNode);
  EXPECT_EQ(A->NodeName, QStringLiteral("a"));
  ASSERT_EQ(A->ChildNodes.size(), 3);
  EXPECT_EQ(A->GetChildNode(0)->NodeValue, QStringLiteral("t"));
  EXPECT_EQ(A->GetChildNode(2)->Index, 2);
  EXPECT_EQ(A->GetChildNode(2)->GetAttribute(0)->NodeValue, QStringLiteral("2"));
  EXPECT_EQ(A->GetChildNode(1)->ParentNode(), A);
  // The root is its own parent, so a loop that climbs the tree has to stop at the RootNode flag
  // and not wait for a null pointer.
  EXPECT_EQ(A->ParentNode(), A);
  EXPECT_THROW(A->GetChildNode(3), EListError);
  EXPECT_THROW(A->GetAttribute(-1), EListError);
}

TEST(DkXMLClass, EntitiesAndCData) {
  TDkXMLClass X;
  X.LoadFromText(QStringLiteral("<r><v>A &amp; B &lt;x&gt; \"q\"</v><e/></r>"));
  TDkXMLNode *V = X.RootNode()->FindNode(QStringLiteral("v"));
  ASSERT_TRUE(V);
  EXPECT_EQ(V->NodeValue, QStringLiteral("A & B <x> \"q\""));
  // The quotes were plain in the source but are written as entities, so the output is equal in
  // meaning and not always in spelling.
  EXPECT_TRUE(X.XMLText().contains(QStringLiteral("<v>A &amp; B &lt;x&gt; &quot;q&quot;</v>")));

  // The switch acts when the text is written: existing values go out unescaped inside CDATA, and
  // an empty element gets an empty section in place of the short tag.
  X.CData = true;
  const QString T = X.XMLText();
  EXPECT_TRUE(T.contains(QStringLiteral("<v><![CDATA[A & B <x> \"q\"]]></v>")));
  EXPECT_TRUE(T.contains(QStringLiteral("<e><![CDATA[]]></e>")));
  EXPECT_TRUE(WellFormed(T));

  // A CDATA section in the source gives a CDATA node with its text.
  X.CData = false;
  X.LoadFromText(QStringLiteral("<r><v><![CDATA[a<b]]></v></r>"));
  EXPECT_EQ(X.RootNode()->ChildNodes[0]->NodeType, 4);
  EXPECT_EQ(X.RootNode()->ChildNodes[0]->NodeValue, QStringLiteral("a<b"));

  // A value keeps its line breaks; the apostrophe becomes its entity.
  X.RootNode()->AddChild1(QStringLiteral("w"), QStringLiteral("bir\r\niki 'x'"));
  EXPECT_TRUE(X.XMLText().contains(QStringLiteral("<w>bir\r\niki &apos;x&apos;</w>")));
}

TEST(DkXMLClass, BlankValuesAttributesAndPrefixes) {
  TDkXMLClass X;
  X.LoadFromText(QStringLiteral("<Invoice xmlns:cbc=\"urn:b\" xmlns=\"urn:i\">\r\n"
                                "<cbc:Note>   </cbc:Note>\r\n"
                                "<cbc:Amount currencyID=\"TRY\"></cbc:Amount>\r\n"
                                "</Invoice>"));
  TDkXMLNode *R = X.RootNode();
  ASSERT_EQ(R->Attributes.size(), 2);
  // "xmlns:cbc" is split at the colon into prefix and name, whereas a plain "xmlns" is a name
  // without a prefix.
  EXPECT_EQ(R->Attributes[0]->NodePrefix, QStringLiteral("xmlns"));
  EXPECT_EQ(R->Attributes[0]->NodeName, QStringLiteral("cbc"));
  EXPECT_EQ(R->Attributes[1]->NodePrefix, QString());
  EXPECT_EQ(R->Attributes[1]->NodeName, QStringLiteral("xmlns"));
  ASSERT_EQ(R->ChildNodes.size(), 2); // line breaks between elements are layout
  EXPECT_EQ(R->ChildNodes[0]->NodePrefix, QStringLiteral("cbc"));
  // A value of spaces alone is treated like no value, so both elements shrink to the short form.
  // The attributes keep the order of the source.
  EXPECT_EQ(Lines(X.XMLText()),
            (QStringList{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                         "<Invoice xmlns:cbc=\"urn:b\" xmlns=\"urn:i\">", "<cbc:Note/>",
                         "<cbc:Amount currencyID=\"TRY\"/>", "</Invoice>"}));
}

TEST(DkXMLClass, InvisibleNodeDropsItsSubtreeOnly) {
  TDkXMLClass X;
  X.LoadFromText(QStringLiteral("<r><a><b>1</b><c>2</c></a><d>3</d></r>"));
  // Hiding one node is enough: b and c are still visible themselves but are not written, because
  // their parent is skipped.
  X.RootNode()->FindNode(QStringLiteral("a"))->SetVisible(false);
  EXPECT_EQ(Lines(X.XMLText()), (QStringList{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<r>", "<d>3</d>", "</r>"}));
}

TEST(DkXMLClass, FindOperations) {
  TDkXMLClass X;
  X.LoadFromText(QStringLiteral(
      "<Invoice xmlns:cac=\"a\" xmlns:cbc=\"b\"><cbc:ID>F1</cbc:ID><cac:AccountingSupplierParty><cac:Party>"
      "<cac:PartyName><cbc:Name>Otel</cbc:Name></cac:PartyName></cac:Party></cac:AccountingSupplierParty></Invoice>"));
  TDkXMLNode *R = X.RootNode();
  // The search ignores case and compares the name without its prefix, so "id" finds cbc:ID but
  // "cbc:ID" finds nothing.
  ASSERT_TRUE(R->FindNode(QStringLiteral("id")));
  EXPECT_EQ(R->FindNode(QStringLiteral("id"))->NodeValue, QStringLiteral("F1"));
  EXPECT_EQ(R->FindNode(QStringLiteral("cbc:ID")), nullptr);
  EXPECT_EQ(R->FindNode(QStringLiteral("Name")), nullptr); // direct children only
  EXPECT_EQ(R->FindNodeAttributes(QStringLiteral("CAC"))->NodeValue, QStringLiteral("a"));

  // Unlike FindNode, this search includes the starting node itself and goes down through all
  // levels.
  EXPECT_EQ(R->FindNodeAll(QStringLiteral("invoice")), R);
  ASSERT_TRUE(R->FindNodeAll(QStringLiteral("name")));
  EXPECT_EQ(R->FindNodeAll(QStringLiteral("name"))->NodeValue, QStringLiteral("Otel"));
  EXPECT_EQ(R->FindNodeAll(QStringLiteral("Yok")), nullptr);

  // The path is followed one level at a time. Leaving out Party gives null below, and an empty
  // path gives the starting node.
  TDkXMLNode *PN = R->FindNodeParent({"AccountingSupplierParty", "Party", "PartyName"});
  ASSERT_TRUE(PN);
  EXPECT_EQ(PN->NodeName, QStringLiteral("PartyName"));
  EXPECT_EQ(R->FindNodeParent({"AccountingSupplierParty", "PartyName"}), nullptr);
  EXPECT_EQ(R->FindNodeParent({}), R);
}

TEST(DkXMLClass, ClearLeavesDeclarationAndNamelessRoot) {
  TDkXMLClass X;
  X.LoadFromText(QString::fromLatin1(Example));
  X.Clear();
  // What remains is the declaration and one line for the root, which still exists without a name.
  // RootNode can thus be used right after Clear.
  EXPECT_EQ(Lines(X.XMLText()).size(), 2);
  EXPECT_TRUE(X.RootNode()->RootNode);
  EXPECT_TRUE(X.RootNode()->NodeName.isEmpty());
}

TEST(DkXMLClass, NewXMLAndBuiltNodes) {
  TDkXMLClass X;
  X.Version = QStringLiteral("1.0");
  X.Encoding = QStringLiteral("UTF-8");
  X.NewXML(QStringLiteral("Kok"));
  TDkXMLNode *R = X.RootNode();
  EXPECT_EQ(R->NodeName, QStringLiteral("Kok"));
  EXPECT_TRUE(R->ChildNodes.isEmpty());
  EXPECT_TRUE(R->Attributes.isEmpty());

  // The prefix set here is applied by AddChild1. AddChild gets its prefix as an argument, so Grup
  // and Alt are written without one.
  X.Prefix = QStringLiteral("cbc");
  TDkXMLNode *C = R->AddChild1(QStringLiteral("Note"), QStringLiteral("a&b"));
  EXPECT_EQ(C->NodePrefix, QStringLiteral("cbc"));
  EXPECT_EQ(C->NodeType, 1);
  EXPECT_EQ(C->Index, 0);
  // The note declares its own prefix, as the root does not, and without this the result would use
  // cbc undeclared.
  C->AddAttributes(QStringLiteral("xmlns:cbc"), QStringLiteral("urn:b"));
  TDkXMLNode *G = R->AddChild(QStringLiteral("Grup"), QString(), QString(), 1);
  G->AddChild(QStringLiteral("Alt"), QStringLiteral("1"), QString(), 1);
  EXPECT_EQ(G->Index, 1);
  const QString T = X.XMLText();
  EXPECT_EQ(Lines(T), (QStringList{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<Kok>",
                                   "<cbc:Note xmlns:cbc=\"urn:b\">a&amp;b</cbc:Note>", "<Grup>", "<Alt>1</Alt>",
                                   "</Grup>", "</Kok>"}));
  EXPECT_TRUE(WellFormed(T));

  X.CData = true;
  // With CData on, a new child is created as type 4, where the same call gave type 1 before.
  EXPECT_EQ(R->AddChild1(QStringLiteral("D"), QStringLiteral("x"))->NodeType, 4);
}

TEST(DkXMLClass, SaveToFileWritesTheTextAsLoaded) {
  TDkXMLClass X;
  X.LoadFromText(QString::fromLatin1(Example));
  // Changes the tree alone. The file below still equals the loaded text, so SaveToFile does not
  // carry edits; XMLText is the way to get those.
  X.RootNode()->ChildNodes[0]->NodeValue = QStringLiteral("changed");
  const QString File = Testing::Home() + QStringLiteral("tree.xml");
  X.SaveToFile(File);
  QFile F(File);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(F.readAll()), QString::fromLatin1(Example));

  TDkXMLClass Y;
  Y.LoadFromFile(File);
  EXPECT_EQ(Y.RootNode()->ChildNodes[0]->NodeValue, QStringLiteral("t"));
  EXPECT_THROW(Y.LoadFromFile(Testing::Home() + QStringLiteral("yok.xml")), EFOpenError);
}

TEST(DkXMLClass, ParseErrorKeepsThePreviousTree) {
  TDkXMLClass X;
  X.LoadFromText(QString::fromLatin1(Example));
  // The tree is replaced only after a successful parse, but the document text is already the new
  // one. After a failure the two therefore belong to different documents.
  EXPECT_THROW(X.LoadFromText(QStringLiteral("<a><b></a>")), EDkXMLParseError);
  EXPECT_EQ(X.RootNode()->NodeName, QStringLiteral("a"));
  EXPECT_EQ(X.RootNode()->ChildNodes.size(), 3);
  EXPECT_EQ(X.DocumentText(), QStringLiteral("<a><b></a>"));
  EXPECT_THROW(X.LoadFromText(QString()), EDkXMLParseError);
}

TEST(DkXMLClass, DeclarationValuesComeFromTheDocument) {
  TDkXMLClass X;
  X.LoadFromText(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><r/>"));
  // Encoding is taken from the declaration and written back as it stands, replacing what was set
  // before the load.
  EXPECT_EQ(X.Encoding, QStringLiteral("ISO-8859-9"));
  EXPECT_TRUE(X.XMLText().startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\r\n")));
}
