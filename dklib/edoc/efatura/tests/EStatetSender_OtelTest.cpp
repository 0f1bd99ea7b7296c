// The hotel invoice sender against the loopback DTP service on a real hotel database: the
// document it posts (checked against the UBL 2.1 schema and kept as EFatura.XML), the row
// after the answer, the kept copy and the PDF, and every refusal: no invoice, a retired
// integrator, an unregistered receiver, a PDF not ready, a manual confirmation without a
// result, a status query of an unknown document.
#include "dklib/edoc/efatura/EStatetSender_OtelU.h"
#include "dklib/edoc/efatura/tests/OtelEFaturaFixture.h"
#include "dklib/edoc/efatura/tests/OtelEntegratorFixture.h"

#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

using namespace OtelEFaturaTest;
using namespace EStatetSender_OtelU;

namespace {

class EStatetSender_Otel : public THotelSender {
protected:
  void SetUp() override {
    THotelSender::SetUp();
    SenderKur();
  }
  QString Temp() { return Genel.TempDizini(); }
  QString Pdf() { return Genel.EFaturaPDFDizini() + CGuid + QStringLiteral(".PDF"); }
};

} // namespace

TEST_F(EStatetSender_Otel, AnEArchiveSendPostsAValidDocumentKeepsItAndWritesTheRow) {
  const TSendStatus S = Sender.SendInovice(10);
  ASSERT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  EXPECT_EQ(S.HataTuru, htOk);
  EXPECT_EQ(S.GUID, CGuid);
  // Electronic e-archive: neither a PDF nor a message.
  EXPECT_TRUE(S.Mesaj.isEmpty());
  EXPECT_TRUE(S.PDFFileName.isEmpty());
  EXPECT_FALSE(Server.Operations().contains(QStringLiteral("GetEArchiveInvoice")));
  const auto Posted = Sends();
  ASSERT_EQ(Posted.size(), 1);
  EXPECT_EQ(Posted[0].Operation, QStringLiteral("SendEArchiveData"));
  const QString Document = PostedDocument(Posted[0]);
  ASSERT_FALSE(Document.isEmpty());
  // The same text in the user's temporary folder, and its kept copy.
  const QByteArray File = ReadFile(Temp() + QStringLiteral("EFatura.XML"));
  ASSERT_TRUE(File.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(QString::fromUtf8(File.mid(3)).trimmed(), Document.trimmed());
  EXPECT_EQ(ReadFile(Temp() + QStringLiteral("EFatura_Giden/") + CGuid + QStringLiteral(".xml")), File);
  // The row.
  EXPECT_EQ(Column("EFATURA_GUID").toString(), CGuid);
  EXPECT_EQ(Column("EFATURA_FATURANO").toString(), CIntegratorNo);
  EXPECT_EQ(Column("EFATURA_GIB_DURUM").toInt(), 25);
  EXPECT_EQ(Column("EFATURA_ACIKLAMA").toString(), CStatusText);
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 2);
  std::string Why;
  if (!HaveSchemaTools(Why))
    GTEST_SKIP() << Why;
  const QStringList Errors = SchemaErrors(Document);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(EStatetSender_Otel, ARegisteredEInvoiceIsSentWithItsPDFAndAnOlderCopyIsKept) {
  Run("UPDATE RZFATURA SET EFATURA_TURU=1, EFATURA_SENARYO=2, EFATURA_POSTA_KUTUSU='urn:mail:defaultpk@kaya.example' "
      "WHERE BLKODU=10");
  const QString Copy = Temp() + QStringLiteral("EFatura_Giden/") + CGuid + QStringLiteral(".xml");
  QDir().mkpath(Temp() + QStringLiteral("EFatura_Giden"));
  {
    QFile F(Copy);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("eski kopya");
  }
  const TSendStatus S = Sender.SendInovice(10);
  ASSERT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  EXPECT_TRUE(Server.Operations().contains(QStringLiteral("CheckCustomerTaxId")));
  const auto Posted = Sends();
  ASSERT_EQ(Posted.size(), 1);
  EXPECT_EQ(Posted[0].Operation, QStringLiteral("SendInvoiceData"));
  const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(Posted[0]);
  ASSERT_NE(N.Child(QStringLiteral("ReceiverPostboxName")), nullptr);
  EXPECT_EQ(N.Child(QStringLiteral("ReceiverPostboxName"))->Text, QStringLiteral("urn:mail:defaultpk@kaya.example"));
  EXPECT_EQ(ReadFile(Copy), QByteArray("eski kopya"));
  EXPECT_EQ(S.PDFFileName, Pdf());
  EXPECT_EQ(S.PDFFile, QByteArray("%PDF-1.4 otel"));
  std::string Why;
  if (!HaveSchemaTools(Why))
    GTEST_SKIP() << Why;
  const QStringList Errors = SchemaErrors(PostedDocument(Posted[0]));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(EStatetSender_Otel, RefusalsBeforeAnythingIsPosted) {
  // No invoice: the login only.
  TSendStatus S = Sender.SendInovice(999);
  EXPECT_FALSE(S.Sonuc);
  EXPECT_EQ(S.Mesaj, QStringLiteral("Fatura bulunamadı."));
  EXPECT_EQ(S.HataTuru, htFaturaBulunamadi);
  EXPECT_EQ(Server.Operations(), QStringList{"GetFormsAuthenticationTicket"});
  // A retired integrator: yesterday's cut-off refuses, today's does not.
  const TDateTime Today = DateOf(Genel.ServerDate);
  const QString Yesterday = QDate::fromJulianDay(DateTimeToQDate(Today).toJulianDay() - 1).toString(QStringLiteral("d.MM.yyyy"));
  Genel.ServerSettings->SetValues(QStringLiteral("DTP"), Yesterday);
  S = Sender.SendInovice(10);
  EXPECT_FALSE(S.Sonuc);
  EXPECT_EQ(S.HataTuru, htGonderimHatasi);
  EXPECT_EQ(S.Mesaj, QStringLiteral("Bu entegratör artık desteklenmemektedir.\r\nSon geçerlilik tarihi : ") +
                         DateToStr(Today - 1));
  EXPECT_TRUE(Sends().isEmpty());
  Genel.ServerSettings->SetValues(QStringLiteral("DTP"), DateTimeToQDate(Today).toString(QStringLiteral("d.MM.yyyy")));
  // A scenario 2 e-invoice to an account that is not registered.
  Run("UPDATE RZFATURA SET EFATURA_TURU=1, EFATURA_SENARYO=2 WHERE BLKODU=10");
  Replies(Server, false);
  S = Sender.SendInovice(10);
  EXPECT_FALSE(S.Sonuc);
  EXPECT_EQ(S.HataTuru, htGonderimHatasi);
  EXPECT_TRUE(S.Mesaj.startsWith(QStringLiteral("Aşağıda belirtilen firma/kişi e-Fatura sistemine kayıtlı değildir.")));
  EXPECT_TRUE(S.Mesaj.endsWith(QStringLiteral("\r\n\r\nKaya Turizm Ltd."))) << S.Mesaj.toStdString();
  // The check itself fails: stopped with the reason.
  Server.Fail(QStringLiteral("CheckCustomerTaxId"), Testing::TLoopbackSoapServer::fFault, QStringLiteral("Servis kapalı"));
  S = Sender.SendInovice(10);
  EXPECT_FALSE(S.Sonuc);
  EXPECT_TRUE(S.Mesaj.startsWith(QStringLiteral("Firma/Kişi kontrolü esnasında hata meydana geldi.")));
  EXPECT_TRUE(S.Mesaj.contains(QStringLiteral("Servis kapalı"))) << S.Mesaj.toStdString();
  EXPECT_TRUE(Sends().isEmpty());
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 1);
  // Missing data: the builder's messages.
  Run("UPDATE CARI SET KAMU_KURUMU=1 WHERE BLKODU=7");
  Run("UPDATE RZFATURA SET EFATURA_TURU=2 WHERE BLKODU=10");
  S = Sender.SendInovice(10);
  EXPECT_EQ(S.HataTuru, htEksikBilgi);
  EXPECT_TRUE(S.Mesaj.startsWith(QStringLiteral("Kamu kurumlarına"))) << S.Mesaj.toStdString();
  EXPECT_TRUE(Sends().isEmpty());
}

// A send that fails leaves its reason on the row ("e-Fatura Açıklama"), the integrator's
// words in it, and the row stays to be sent; the next send that goes through writes the
// integrator's state over it.
TEST_F(EStatetSender_Otel, AFailedSendLeavesItsReasonOnTheRow) {
  Server.Fail(QStringLiteral("SendEArchiveData"), Testing::TLoopbackSoapServer::fFault,
              QStringLiteral("Fatura numarası daha önce kullanılmış"));
  TSendStatus S = Sender.SendInovice(10);
  ASSERT_FALSE(S.Sonuc);
  const QString Aciklama = Column("EFATURA_ACIKLAMA").toString();
  EXPECT_TRUE(Aciklama.startsWith(QStringLiteral("Gönderilemedi: "))) << Aciklama.toStdString();
  EXPECT_TRUE(Aciklama.contains(QStringLiteral("Fatura numarası daha önce kullanılmış"))) << Aciklama.toStdString();
  EXPECT_LE(Aciklama.size(), 100);
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 1);
  Server.Fail(QStringLiteral("SendEArchiveData"), Testing::TLoopbackSoapServer::fNone);
  S = Sender.SendInovice(10);
  ASSERT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  EXPECT_EQ(Column("EFATURA_ACIKLAMA").toString(), CStatusText);
  // A sent row keeps its state when a later send is refused.
  S = Sender.SendInovice(10);
  EXPECT_FALSE(S.Sonuc);
  EXPECT_EQ(Column("EFATURA_ACIKLAMA").toString(), CStatusText);
}

// Settings never filled in are named, and nothing is asked of the integrator.
TEST_F(EStatetSender_Otel, MissingSettingsAreNamedAndNothingIsSent) {
  const struct {
    const char *Sql;
    QString Eksik;
  } Cases[] = {
      {"UPDATE EFATURA_AYAR SET WS_USER=NULL, WS_PWD=NULL",
       QStringLiteral("WEB Servisi Kullanıcı Adı, WEB Servisi Password")},
      {"UPDATE EFATURA_AYAR SET ENTEGRATOR=1, FIRMA_KODU='', WS_USER='otel', WS_PWD=ENDECRYPT('Gizli-42', 8)",
       QStringLiteral("Firma Kodu")},
      {"DELETE FROM EFATURA_AYAR",
       QStringLiteral("Entegratör, WEB Servisi Kullanıcı Adı, WEB Servisi Password")},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Sql);
    Run(C.Sql);
    TEStatetSender_Otel Yeni;
    Yeni.SetComponent(QStringLiteral("MSF"), 0, 0, &Genel, nullptr, Con.get(), nullptr);
    const int Once = int(Server.Operations().size());
    const TSendStatus S = Yeni.SendInovice(10);
    EXPECT_FALSE(S.Sonuc);
    EXPECT_EQ(S.HataTuru, htBaglantiHatasi);
    const QString Beklenen = QStringLiteral("e-Fatura ayarları eksik: ") + C.Eksik +
                             QStringLiteral(". Lütfen \"e-Fatura Ayarları\" bölümünden giriniz.");
    EXPECT_EQ(S.Mesaj, Beklenen);
    EXPECT_EQ(int(Server.Operations().size()), Once);
    // The column holds 100 characters: a longer reason ends with "…".
    QString Satirda = QStringLiteral("Gönderilemedi: ") + Beklenen;
    if (Satirda.size() > 100)
      Satirda = Satirda.left(99) + QChar(0x2026);
    EXPECT_EQ(Column("EFATURA_ACIKLAMA").toString(), Satirda);
  }
}

TEST_F(EStatetSender_Otel, APaperEArchiveWhosePDFIsNotReadyStillSucceeds) {
  Run("UPDATE RZFATURA SET EFATURA_GONDTIPI=1 WHERE BLKODU=10");
  Server.Fail(QStringLiteral("GetEArchiveInvoice"), Testing::TLoopbackSoapServer::fFault, QStringLiteral("Hazır değil"));
  TSendStatus S = Sender.SendInovice(10);
  EXPECT_TRUE(S.Sonuc);
  EXPECT_EQ(S.Mesaj, QStringLiteral("PDF dosyası entegratör tarafından henüz hazırlanmadı."));
  EXPECT_TRUE(S.PDFFile.isEmpty());
  EXPECT_TRUE(Server.Operations().contains(QStringLiteral("GetEArchiveInvoice")));
}

// An integrator's UUID that is no UUID is refused before it is stored: the invoice keeps
// its own, under which the copy is kept; a typed one of the manual confirmation asks nothing.
TEST_F(EStatetSender_Otel, AMalformedUUIDOfTheIntegratorIsRefusedAndTheInvoiceKeepsItsOwn) {
  Server.Reply(QStringLiteral("SendEArchiveData"), Result("SendEArchiveData", Envelope(QStringLiteral("../../kotu"))));
  const TSendStatus S = Sender.SendInovice(10);
  EXPECT_TRUE(S.Sonuc);
  EXPECT_TRUE(S.Mesaj.contains(QStringLiteral("../../kotu"))) << S.Mesaj.toStdString();
  EXPECT_TRUE(S.Mesaj.contains(QStringLiteral("kendi belge numarasını korudu"))) << S.Mesaj.toStdString();
  const QString Own = Column("EFATURA_GUID").toString();
  EXPECT_TRUE(DkEGenelU::IsGUIDText(Own)) << Own.toStdString();
  EXPECT_EQ(Own, DocumentUUID(PostedDocument(Sends().value(0))));
  EXPECT_EQ(S.GUID, Own);
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 2);
  EXPECT_EQ(QDir(Temp() + QStringLiteral("EFatura_Giden")).entryList(QDir::Files), QStringList{Own + QStringLiteral(".xml")});
  EXPECT_FALSE(QFile::exists(Temp() + QStringLiteral("kotu.xml")));
  TSendStatus M;
  Sender.ManeulFaturaOnayla(10, QStringLiteral("../x"), true, M);
  EXPECT_FALSE(M.Sonuc);
  EXPECT_FALSE(Server.Operations().contains(QStringLiteral("GetEArchiveInvoice")));
}

TEST_F(EStatetSender_Otel, ManualConfirmationWritesTheIntegratorsAnswer) {
  Run("UPDATE EFATURA_AYAR SET FATURA_NO_GUNCELLE=1");
  {
    QFile Old(Pdf());
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    Old.write("eski");
  }
  TSendStatus S;
  Sender.ManeulFaturaOnayla(10, CGuid, true, S);
  ASSERT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  EXPECT_EQ(ReadFile(Pdf()), QByteArray("%PDF-1.4 otel"));
  EXPECT_EQ(Column("EFATURA_GUID").toString(), CGuid);
  EXPECT_EQ(Column("EFATURA_GIB_DURUM").toInt(), 33);
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 2);
  EXPECT_EQ(Column("FATURANO").toString(), CIntegratorNo);
  EXPECT_EQ(Column("FATURA_NO_OTEL").toString(), QStringLiteral("OTL2026000000010"));
  // A producer receipt has no result there.
  Run("UPDATE RZFATURA SET EFATURA_TURU=3 WHERE BLKODU=10");
  Sender.ManeulFaturaOnayla(10, CGuid, true, S);
  EXPECT_FALSE(S.Sonuc);
  EXPECT_EQ(S.Mesaj, QStringLiteral("Entegerasyon servisi sonuç bulamadı."));
}

TEST_F(EStatetSender_Otel, StatusQueries) {
  TFaturaDurum D = Sender.FaturaDurumSorgulama(2, CGuid);
  EXPECT_TRUE(D.Sonuc);
  EXPECT_EQ(D.InvState, 9987);
  EXPECT_EQ(D.InvDesc, QStringLiteral("Onaylandı"));
  D = Sender.FaturaDurumSorgulama(1, CGuid);
  EXPECT_TRUE(D.Sonuc);
  EXPECT_EQ(D.InvState, 33);
  // A document the integrator does not know: its answer, nothing changed.
  Server.Fail(QStringLiteral("CheckInvoiceState"), Testing::TLoopbackSoapServer::fFault, QStringLiteral("Fatura bulunamadı."));
  D = Sender.FaturaDurumSorgulama(1, QStringLiteral("0F0F0F0F-0000-0000-0000-000000000000"));
  EXPECT_FALSE(D.Sonuc);
  EXPECT_EQ(D.Mesaj, QStringLiteral("Fatura bulunamadı."));
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 1);
  D = Sender.FaturaDurumSorgulama(7, CGuid);
  EXPECT_TRUE(D.Sonuc);
  EXPECT_EQ(D.InvState, 0);
}

namespace {

// The same hotel with EDM as its integrator.
class EStatetSender_OtelEDM : public THotelSender {
protected:
  void SetUp() override {
    THotelSender::SetUp();
    Edm.Kur(Testing::Home(), Con.get());
    Run("UPDATE RZFATURA SET EFATURA_TURU=1, EFATURA_SENARYO=1, EFATURA_POSTA_KUTUSU=NULL WHERE BLKODU=10");
    Run("INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, POSTA_KUTUSU) VALUES (1, '9876543210', "
        "'urn:mail:defaultpk@kaya.example')");
    SenderKur();
  }
  TEntegrator Edm{2};
};

} // namespace

TEST_F(EStatetSender_OtelEDM, ABlankPostBoxIsTheRegisteredNumbersAlias) {
  ASSERT_EQ(Sender.EFatura()->IntegratorType(), DkEGenelU::IT_EDM);
  const TSendStatus S = Sender.SendInovice(10);
  EXPECT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  const QList<TEntegrator::TCall> Sends = Edm.Gonderimler(false);
  ASSERT_FALSE(Sends.isEmpty()) << Edm.Ana->Operations().join(',').toStdString();
  const Net::TSoapNode N = Testing::TLoopbackSoapServer::Element(Sends.last(), Net::soap11);
  ASSERT_NE(N.Child(QStringLiteral("RECEIVER")), nullptr);
  EXPECT_EQ(N.Child(QStringLiteral("RECEIVER"))->Attribute(QString(), QStringLiteral("alias")),
            QStringLiteral("urn:mail:defaultpk@kaya.example"));
}

// ---------------------------------------------------------------------------------------
// Each invoice posted once, through each of the three integrators the hotel offers.

namespace {

class EStatetSender_OtelBirKez : public THotelSender, public testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    THotelSender::SetUp();
    Entegrator = std::make_unique<TEntegrator>(GetParam());
    Entegrator->Kur(Testing::Home(), Con.get());
    SenderKur();
    ASSERT_EQ(int(Sender.EFatura()->IntegratorType()), GetParam());
  }
  int Postlar() const { return int(Entegrator->Gonderimler().size()); }
  QString Gonderilen(int AIndex = 0) const {
    const auto P = Entegrator->Gonderimler();
    return AIndex < P.size() ? Entegrator->GonderilenUUID(P[AIndex]) : QString();
  }

  std::unique_ptr<TEntegrator> Entegrator;
};

std::string EntegratorAdi(const testing::TestParamInfo<int> &AInfo) {
  return AInfo.param == 1 ? "DTP" : AInfo.param == 2 ? "EDM" : "Izibiz";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Entegrator, EStatetSender_OtelBirKez, testing::Values(1, 2, 3), EntegratorAdi);

// A status text with characters the database's Turkish character set lacks (a check mark,
// Cyrillic letters): the invoice is marked sent at the first post, the text kept as the
// column holds it (it had been refused by the database at every retry).
TEST_P(EStatetSender_OtelBirKez, AStatusTextOfForeignCharactersStillMarksTheInvoiceSent) {
  if (GetParam() == 3)
    GTEST_SKIP() << "İzibiz's answer to a post carries no status text";
  Entegrator->DurumMetni = QStringLiteral("✓ Иван Ğüş");
  const TSendStatus S = Sender.SendInovice(10);
  ASSERT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  EXPECT_EQ(Postlar(), 1);
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 2);
  EXPECT_EQ(Column("EFATURA_ACIKLAMA").toString(), QStringLiteral("? Ivan Ğüş"));
  EXPECT_EQ(Column("EFATURA_GUID").toString(), Gonderilen());
  // Sent once: a second send is refused without a post.
  EXPECT_FALSE(Sender.SendInovice(10).Sonuc);
  EXPECT_EQ(Postlar(), 1);
}

// A sent invoice is not posted again: the second send (a list read before the first) is
// refused without asking the integrator anything.
TEST_P(EStatetSender_OtelBirKez, ASentInvoiceIsRefusedAndNotPostedAgain) {
  TSendStatus S = Sender.SendInovice(10);
  ASSERT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  ASSERT_EQ(Postlar(), 1);
  const QString Guid = Gonderilen();
  EXPECT_TRUE(DkEGenelU::IsGUIDText(Guid)) << Guid.toStdString();
  EXPECT_EQ(S.GUID, Guid);
  EXPECT_EQ(Column("EFATURA_GUID").toString(), Guid);
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 2);
  EXPECT_EQ(Column("EFATURA_FATURANO").toString(), CIntegratorNo);
  S = Sender.SendInovice(10);
  EXPECT_FALSE(S.Sonuc);
  EXPECT_EQ(S.HataTuru, htGonderimHatasi);
  EXPECT_EQ(S.Mesaj, QStringLiteral("Bu fatura daha önce gönderilmiş; yeniden gönderilmedi."));
  EXPECT_EQ(Postlar(), 1);
  EXPECT_EQ(Entegrator->Sorgular(), 0);
}

// The integrator took the document but its answer was lost: the invoice stays to be sent
// with its UUID, and the next send asks for that UUID first, records the integrator's state
// and posts nothing.
TEST_P(EStatetSender_OtelBirKez, AfterALostAnswerTheIntegratorIsAskedFirstAndKnowsTheDocument) {
  Entegrator->CevabiKes();
  TSendStatus S = Sender.SendInovice(10);
  EXPECT_FALSE(S.Sonuc);
  ASSERT_EQ(Postlar(), 1);
  const QString Guid = Gonderilen();
  EXPECT_EQ(Column("EFATURA_GUID").toString(), Guid);
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 1);
  Entegrator->Cevapla();
  S = Sender.SendInovice(10);
  ASSERT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  EXPECT_EQ(S.Mesaj, QStringLiteral("Fatura entegratöre daha önce ulaşmış; yeniden gönderilmedi, entegratördeki "
                                    "durumu kaydedildi."));
  EXPECT_EQ(S.GUID, Guid);
  EXPECT_EQ(Postlar(), 1);
  EXPECT_EQ(Entegrator->Sorgular(), 1);
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 2);
  EXPECT_EQ(Column("EFATURA_GUID").toString(), Guid);
  EXPECT_EQ(Column("EFATURA_GIB_DURUM").toInt(), GetParam() == 2 ? 33 : 9987);
  EXPECT_EQ(Column("EFATURA_FATURANO").toString(), CIntegratorNo);
  // The kept copy is the document that went.
  EXPECT_EQ(DocumentUUID(QString::fromUtf8(
                ReadFile(Genel.TempDizini() + QStringLiteral("EFatura_Giden/") + Guid + QStringLiteral(".xml")))),
            Guid);
}

// A UUID an earlier attempt made that never reached the integrator: asked, unknown, posted
// once with that very UUID.
TEST_P(EStatetSender_OtelBirKez, AUUIDTheIntegratorDoesNotKnowIsPostedOnce) {
  const QString Guid = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
  Run("UPDATE RZFATURA SET EFATURA_GUID=:G WHERE BLKODU=10", {Guid});
  const TSendStatus S = Sender.SendInovice(10);
  ASSERT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  EXPECT_TRUE(S.Mesaj.isEmpty()) << S.Mesaj.toStdString();
  EXPECT_EQ(Entegrator->Sorgular(), 1);
  ASSERT_EQ(Postlar(), 1);
  EXPECT_EQ(Gonderilen(), Guid);
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 2);
  EXPECT_EQ(Column("EFATURA_GUID").toString(), Guid);
}

// The question itself fails: nothing is posted (the document may be there), the clerk is
// told why, and the row stays as it was for a later attempt.
TEST_P(EStatetSender_OtelBirKez, AStateQueryThatFailsPostsNothing) {
  const QString Guid = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
  Run("UPDATE RZFATURA SET EFATURA_GUID=:G WHERE BLKODU=10", {Guid});
  Entegrator->SorguyuBoz();
  const TSendStatus S = Sender.SendInovice(10);
  EXPECT_FALSE(S.Sonuc);
  EXPECT_EQ(S.HataTuru, htGonderimHatasi);
  EXPECT_TRUE(S.Mesaj.startsWith(QStringLiteral("Faturanın entegratördeki durumu sorgulanamadı; iki kez "
                                                "gönderilmemesi için fatura gönderilmedi. Lütfen daha sonra tekrar "
                                                "deneyiniz.")))
      << S.Mesaj.toStdString();
  EXPECT_TRUE(S.Mesaj.contains(QStringLiteral("Servis geçici olarak kapalı"))) << S.Mesaj.toStdString();
  EXPECT_EQ(Entegrator->Sorgular(), 1);
  EXPECT_EQ(Postlar(), 0);
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 1);
  EXPECT_EQ(Column("EFATURA_GUID").toString(), Guid);
  // Answered again: unknown, posted.
  Entegrator->Cevapla();
  EXPECT_TRUE(Sender.SendInovice(10).Sonuc);
  EXPECT_EQ(Postlar(), 1);
}

// The integrator's number is another invoice's already: the renumbering is refused by the
// database, the invoice keeps its own number and stays sent, and is not posted again.
TEST_P(EStatetSender_OtelBirKez, ARenumberingThatClashesLeavesTheInvoiceSent) {
  Run("UPDATE EFATURA_AYAR SET FATURA_NO_GUNCELLE=1");
  Run("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO) VALUES (11, 5, :N)", {CIntegratorNo});
  TSendStatus S = Sender.SendInovice(10);
  ASSERT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 2);
  EXPECT_EQ(Column("EFATURA_FATURANO").toString(), CIntegratorNo);
  EXPECT_EQ(Column("FATURANO").toString(), QStringLiteral("OTL2026000000010"));
  EXPECT_TRUE(Column("FATURA_NO_OTEL").isNull());
  S = Sender.SendInovice(10);
  EXPECT_FALSE(S.Sonuc);
  EXPECT_EQ(Postlar(), 1);
  // Without the clash the integrator's number is taken.
  Run("DELETE FROM RZFATURA WHERE BLKODU=11");
  Run("UPDATE RZFATURA SET EFATURA_DURUM=1, EFATURA_GUID=NULL WHERE BLKODU=10");
  ASSERT_TRUE(Sender.SendInovice(10).Sonuc);
  EXPECT_EQ(Column("FATURANO").toString(), CIntegratorNo);
  EXPECT_EQ(Column("FATURA_NO_OTEL").toString(), QStringLiteral("OTL2026000000010"));
}
