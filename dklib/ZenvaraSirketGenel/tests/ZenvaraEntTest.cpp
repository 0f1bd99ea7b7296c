// The integration XML writer: the header that points the integration library at the
// company's database, sections and records, saving (also when the writer is only freed),
// and the server information file of the company sign-in.
#include "dklib/ZenvaraSirketGenel/ZenvaraEntU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/rtl/Exceptions.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace ZEntTest {

// Given to the writer and used again by the test to work out and decipher the expected password
// element.
const QString CAnahtar = QStringLiteral("0C4B7A1E-93D2-4F65-8E10-A2B3C4D5E6F7");

// Reads raw bytes, without text mode, so the byte order mark and the CR LF ends can be checked. A
// file that can't be opened gives an empty array, which then fails the BOM check.
QByteArray Oku(const QString &ADosya) {
  QFile F(ADosya);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Each test gets a fresh company object with known values. The writers take it as a raw pointer,
// so the fixture keeps it alive until the test body has ended.
class ZEnt : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkZenvaraGenelCmp>();
    Genel->ZenvaraVersion = DkGenel::ZenVrs9;
    Genel->DatabaseType = DkGenel::dbtFirebird;
    Genel->DBServer = QStringLiteral("sunucu");
    Genel->DBUserName = QStringLiteral("SYSDBA");
    // Contains characters that are special in XML, and a word the server information test can
    // search for.
    Genel->DBPassword = QStringLiteral("Gizli<&>");
    Genel->DBCharSet = QStringLiteral("WIN1254");
    Genel->DBCollate = QStringLiteral("PXW_TURK_CI_AI");
    Genel->LoginUserName = QStringLiteral("AHMET");
    // Set so that one module flag differs from the rest: it is expected as -1 in the header, the
    // untouched ones as 0.
    Genel->Server_OMYuklu = true;
    Dosya = Testing::Home() + QStringLiteral("fatura.xml");
  }
  std::unique_ptr<TDkZenvaraGenelCmp> Genel;
  QString Dosya;
};

TEST_F(ZEnt, AFreedWriterSavesItsFileWithTheHeaderSectionsAndRecords) {
  {
    // The inner block is the point of the test: SaveToFile is not called, so the file read below
    // exists because the destructor wrote it.
    TZEntXML W;
    // The company object, key and source name come first, because StartXML builds the header from
    // them at once.
    W.FDkGenel = Genel.get();
    W.EntegrasyonAnahtari = CAnahtar;
    W.SetSource_App(QStringLiteral("X"));
    // The empty fifth argument makes the header fall back to the login user, AHMET. The "01"
    // becomes SUBE_KODU and the 2 becomes STOKBILGIAKTAROZELDRM.
    W.StartXML(zxSiparis, Dosya, QStringLiteral("/db/ABC/2024/DATA.FDB"), QStringLiteral("01"), QString(), 2);
    // Names and values pair up by position. The call writes the closing tag as well, so no AEnd
    // follows.
    W.AddFatura({QStringLiteral("BELGENO"), QStringLiteral("ACIKLAMA")},
                {QStringLiteral("S-1"), QStringLiteral("Çay & şeker")});
    // Opens a section that stays open until AEnd; the AddValues between them wraps its pairs in a
    // HAREKET element.
    W.StartFaturaHrk();
    W.AddValues({QStringLiteral("STOKKODU"), QStringLiteral("MIKTAR")}, {QStringLiteral("ST1"), QStringLiteral("2")});
    W.AEnd();
    W.StartFaturaKur();
    W.AEnd();
    // Two blank strings go in by different calls, but the expected list has a single blank line:
    // one of them is dropped.
    W.AddString(QStringLiteral("   "));
    W.AddValues(QStringLiteral("   "));
    W.EndXML();
    EXPECT_EQ(W.XMLFileName(), Dosya);
  }
  // Read after the block has closed, as the writer saves on destruction.
  const QByteArray B = Oku(Dosya);
  ASSERT_TRUE(B.startsWith("\xEF\xBB\xBF")) << "no BOM or no file";
  const QString T = QString::fromUtf8(B.mid(3));
  // The text ends with a line break, so the split leaves an empty last entry, which the expected
  // list includes.
  const QStringList L = T.split(QStringLiteral("\r\n"));
  const QStringList Beklenen{
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
      QStringLiteral("<ZSP>"),
      QStringLiteral("<AYAR>"),
      QStringLiteral("  <TRSVER><![CDATA[DKZSP1.02.03]]></TRSVER>"),
      QStringLiteral("  <DATABASETYPE><![CDATA[0]]></DATABASETYPE>"),
      QStringLiteral("  <SERVERNAME><![CDATA[sunucu]]></SERVERNAME>"),
      QStringLiteral("  <DBFILENAME><![CDATA[/db/ABC/2024/DATA.FDB]]></DBFILENAME>"),
      QStringLiteral("  <USERNAME><![CDATA[SYSDBA]]></USERNAME>"),
      QStringLiteral("  <PASSWORD><![CDATA[") + TUtils::MadSifrele(Genel->DBPassword, CAnahtar) +
          QStringLiteral("]]></PASSWORD>"),
      QStringLiteral("  <LCTYPE><![CDATA[WIN1254]]></LCTYPE>"),
      QStringLiteral("  <DBISUNICODE><![CDATA[0]]></DBISUNICODE>"),
      QStringLiteral("  <COLLATE><![CDATA[PXW_TURK_CI_AI]]></COLLATE>"),
      QStringLiteral("  <OSAUTHENT><![CDATA[0]]></OSAUTHENT>"),
      QStringLiteral("  <PERSUSER><![CDATA[AHMET]]></PERSUSER>"),
      QStringLiteral("  <SUBE_KODU><![CDATA[01]]></SUBE_KODU>"),
      QStringLiteral("  <SERVER_OMYUKLU><![CDATA[-1]]></SERVER_OMYUKLU>"),
      QStringLiteral("  <SERVER_GMYUKLU><![CDATA[0]]></SERVER_GMYUKLU>"),
      QStringLiteral("  <SERVER_BYYUKLU><![CDATA[0]]></SERVER_BYYUKLU>"),
      QStringLiteral("  <SERVER_IMYUKLU><![CDATA[0]]></SERVER_IMYUKLU>"),
      QStringLiteral("  <SERVER_DMYUKLU><![CDATA[0]]></SERVER_DMYUKLU>"),
      QStringLiteral("  <SERVER_IKYUKLU><![CDATA[0]]></SERVER_IKYUKLU>"),
      QStringLiteral("  <SERVER_OFFLINE><![CDATA[0]]></SERVER_OFFLINE>"),
      QStringLiteral("  <STOKBILGIAKTAROZELDRM><![CDATA[2]]></STOKBILGIAKTAROZELDRM>"),
      QStringLiteral("  <SOURCE_APP><![CDATA[X]]></SOURCE_APP>"),
      QStringLiteral("</AYAR>"),
      QStringLiteral("<SIPARIS>"),
      QStringLiteral("<BELGENO><![CDATA[S-1]]></BELGENO>"),
      QStringLiteral("<ACIKLAMA><![CDATA[Çay & şeker]]></ACIKLAMA>"),
      QStringLiteral("</SIPARIS>"),
      QStringLiteral("<SIPARISHAREKET>"),
      QStringLiteral("<HAREKET>"),
      QStringLiteral("<STOKKODU><![CDATA[ST1]]></STOKKODU>"),
      QStringLiteral("<MIKTAR><![CDATA[2]]></MIKTAR>"),
      QStringLiteral("</HAREKET>"),
      QStringLiteral("</SIPARISHAREKET>"),
      QStringLiteral("<SIPARISKUR>"),
      QStringLiteral("</SIPARISKUR>"),
      QStringLiteral("   "),
      QStringLiteral("</ZSP>"),
      QString()};
  EXPECT_EQ(L, Beklenen);
  EXPECT_EQ(TUtils::MadSifreCoz(L.at(8).mid(21, L.at(8).size() - 21 - 14), CAnahtar), Genel->DBPassword);
  // The file is XML an integration library can read.
  QXmlStreamReader R(B);
  // The reader also reports its end after an error, so the loop stops on broken XML and hasError
  // tells the cases apart.
  while (!R.atEnd())
    R.readNext();
  EXPECT_FALSE(R.hasError()) << R.errorString().toStdString();
}

TEST_F(ZEnt, SectionsOfTheTypesAndTheOddCases) {
  TZEntXML W;
  W.FDkGenel = Genel.get();
  // A current-account file opens its section itself; no key: no password is written.
  W.StartXML(zxCariHr, Dosya, QString(), QString(), QStringLiteral("MEHMET"), 0);
  // A reference to the writer's own list, so each later L.last() sees the newest line. Entry 1
  // holds the root tag and the whole header as one string with CR LF inside.
  const QStringList &L = *W.XMLStringList();
  EXPECT_EQ(L.last(), QStringLiteral("<CARIHAREKET>"));
  EXPECT_TRUE(L.at(1).contains(QStringLiteral("  <PASSWORD><![CDATA[]]></PASSWORD>")));
  // A user passed to StartXML wins over the login user AHMET of the fixture.
  EXPECT_TRUE(L.at(1).contains(QStringLiteral("  <PERSUSER><![CDATA[MEHMET]]></PERSUSER>")));
  EXPECT_TRUE(L.at(1).endsWith(QStringLiteral("  <STOKBILGIAKTAROZELDRM><![CDATA[0]]></STOKBILGIAKTAROZELDRM>\r\n</AYAR>")));
  W.AEnd();
  EXPECT_EQ(L.last(), QStringLiteral("</CARIHAREKET>"));
  W.AEnd();
  // The first AEnd used up the section name, so a second one without an open section writes an
  // empty end tag.
  EXPECT_EQ(L.last(), QStringLiteral("</>"));
  // A type without movement section writes an empty name.
  W.StartFaturaHrk();
  EXPECT_EQ(L.last(), QStringLiteral("<>"));
  W.StartKapaliFatura();
  EXPECT_EQ(L.last(), QStringLiteral("<KAPALIFATURA>"));
  // Starting again without EndXML begins a new list: the header is at entry 1 again below. The
  // list is fetched anew after each start.
  W.StartXML(zxStokHr, Dosya, QString(), QString(), QString(), 0);
  EXPECT_EQ(W.XMLStringList()->last(), QStringLiteral("<STOKHAREKET>"));
  W.StartXML(zxdepoenvanter, Dosya, QString(), QString(), QString(), 0);
  EXPECT_TRUE(W.XMLStringList()->at(1).startsWith(QStringLiteral("<ZDE>\r\n<AYAR>\r\n  <TRSVER><![CDATA[]]></TRSVER>")));
  W.StartXML(zxTeklif, Dosya, QString(), QString(), QString(), 0);
  W.StartFaturaKur();
  // The section name follows the type: TEKLIFKUR here, SIPARISKUR for the order in the first test.
  EXPECT_EQ(W.XMLStringList()->last(), QStringLiteral("<TEKLIFKUR>"));
  W.ClearAll();
  EXPECT_TRUE(W.XMLStringList()->isEmpty());
}

TEST_F(ZEnt, SavingWithoutANameOrWithoutLines) {
  TZEntXML W;
  // Turns the outcome into a text: the message of the exception, or an empty string when nothing
  // was thrown.
  const auto Hata = [&](const QString &AAd) {
    try {
      W.SaveToFile(AAd);
    } catch (const Exception &E) {
      return E.Message;
    }
    return QString();
  };
  // The writer has no lines yet either, so this message also shows that the name is checked first.
  EXPECT_EQ(Hata(QString()), QStringLiteral("Kaydetmek için bir dosya adı girin."));
  EXPECT_EQ(Hata(Dosya), QStringLiteral("XML Nesnesi oluşturulmamış"));
  EXPECT_FALSE(QFile::exists(Dosya));
  // A stale file of an earlier run goes at StartXML.
  W.FDkGenel = Genel.get();
  QFile F(Dosya);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("eski");
  F.close();
  W.StartXML(zxCari, Dosya, QString(), QString(), QString(), 0);
  EXPECT_FALSE(QFile::exists(Dosya));
  // Saves under a name other than the one given to StartXML, and before EndXML was called.
  W.SaveToFile(Testing::Home() + QStringLiteral("baska.xml"));
  EXPECT_TRUE(QFile::exists(Testing::Home() + QStringLiteral("baska.xml")));
}

TEST_F(ZEnt, TheServerInfoFileHoldsTheHeaderBlockAloneAndOnlyForItsOwner) {
  Genel->Server_GMYuklu = true;
  // Called without a writer object, and no integration key is given.
  TZEntXML::ServerInfoYaz(Genel.get(), QStringLiteral("/db/ABC/2024/DATA.FDB"), QStringLiteral("01"));
  const QString Ad = Genel->IniDizini() + QStringLiteral("ServerInfo.txt");
  const QByteArray B = Oku(Ad);
  ASSERT_TRUE(B.startsWith("\xEF\xBB\xBF"));
  const QStringList L = QString::fromUtf8(B.mid(3)).split(QStringLiteral("\r\n"));
  // Guards the fixed positions read below, so a short file fails here and not with an index out of
  // range.
  ASSERT_GE(L.size(), 4);
  EXPECT_EQ(L.first(), QStringLiteral("<AYAR>"));
  EXPECT_EQ(L.at(1), QStringLiteral("  <TRSVER><![CDATA[\"Bkz. Zenvara9Ent Doküman Genel Kurallar Madde 9\"]]></TRSVER>"));
  EXPECT_EQ(L.at(L.size() - 2), QStringLiteral("</AYAR>"));
  EXPECT_EQ(L.last(), QString());
  // 1 + 20 + 1 + 1 = 23, so adding or dropping a header element has to change this number.
  EXPECT_EQ(L.size(), 23); // "<AYAR>", twenty elements, "</AYAR>", the last line break
  EXPECT_TRUE(L.contains(QStringLiteral("  <SUBE_KODU><![CDATA[01]]></SUBE_KODU>")));
  EXPECT_TRUE(L.contains(QStringLiteral("  <PERSUSER><![CDATA[AHMET]]></PERSUSER>")));
  EXPECT_TRUE(L.contains(QStringLiteral("  <SERVER_GMYUKLU><![CDATA[-1]]></SERVER_GMYUKLU>")));
  EXPECT_FALSE(B.contains("<ZFT>"));
  EXPECT_FALSE(B.contains("Gizli"));
  // The mask keeps the read and write bits of group and others, and none may be set. Execute bits
  // and the owner's own rights are not checked.
  EXPECT_EQ(QFile::permissions(Ad) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
  // Rewritten at every sign-in.
  TZEntXML::ServerInfoYaz(Genel.get(), QStringLiteral("/db/ABC/2025/DATA.FDB"), QStringLiteral("02"));
  const QString T = QString::fromUtf8(Oku(Ad));
  EXPECT_TRUE(T.contains(QStringLiteral("<SUBE_KODU><![CDATA[02]]>")));
  EXPECT_TRUE(T.contains(QStringLiteral("2025/DATA.FDB")));
  // The old year must be gone, which shows that the second call replaced the content and did not
  // append to it.
  EXPECT_FALSE(T.contains(QStringLiteral("2024")));
}

} // namespace ZEntTest
