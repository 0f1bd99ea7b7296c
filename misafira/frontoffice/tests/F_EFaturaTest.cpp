// The e-document list inside the running program against the loopback DTP service: the
// three modes from the menu and what each lists, sending the selected invoices (a failure
// among them reported in the message window), the status query from the current row on,
// printing the listed invoices' PDFs, and the hidden send the stay card makes.
#include "misafira/frontoffice/F_EFaturaU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "dklib/edoc/efatura/EStatetSender_OtelU.h"
#include "dklib/edoc/efatura/tests/OtelEFaturaFixture.h"
#include "dklib/navigation/K_PGFMesajU.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TrayIcon.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QTest>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// Runs the e-document list against a SOAP server inside the test process, so that sending, status
// queries and PDF fetches make real requests whose number and effect can be checked. SetUp
// prepares the server, the settings, two accounts and one stay; a test adds invoices with Fatura,
// signs in and opens the list in one of its modes with Ac. Results are then read from three sides:
// the listed rows, the RZFATURA table and the operations the server received. The settings must be
// stored before GirisYap, since the sign-in hands them to the program-wide component.
class TEFaturaListesiTesti : public TOnBuroKartTesti {
protected:
  void SetUp() override {
    TOnBuroKartTesti::SetUp();
    // A fatal failure in SetUp makes the test body be skipped, so no test runs without the
    // certificates whose CA is handed over next.
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty());
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    OtelEFaturaTest::Replies(Server);
    QFile F(Testing::Home() + QStringLiteral("efatura_server.txt"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // The file gives the loopback server's address under the key dtp. The address is known only at
    // run time, so the file is written anew for each test.
    F.write(("dtp=" + Server.Url()).toUtf8());
    F.close();
    // Both e-invoice and e-archive are switched on because the tests mix the two. The tax number
    // set here is the one expected in the integrator object after the sign-in.
    Calistir(QStringLiteral("UPDATE AYAR SET EFATURA_KULLAN=1, EARSIV_KULLAN=1, VERGINO='1234567890', "
                            "VERGIDAIRESI='Bodrum', BANKA='TR12 0006 4000 0011 2345 6789 01', "
                            "KONAKLAMA_VERGISI_KULLAN=0 WHERE BLKODU=1"));
    // ENTEGRATOR 1 selects the DTP integrator. The password is stored through ENDECRYPT, and the
    // sign-in test expects it back as plain text.
    Calistir(QStringLiteral("INSERT INTO EFATURA_AYAR (BLKODU, ENTEGRATOR, FIRMA_KODU, WS_USER, WS_PWD) "
                            "VALUES (1, 1, 'FIRMA1', 'otel', ENDECRYPT('Gizli-42', 8))"));
    // The two accounts differ in key, code and title, and in KAMU_KURUMU: account 8 is a public
    // institution, which makes its invoice fail in the sending test, while account 7 is an
    // ordinary one.
    for (int Kod : {7, 8})
      Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, VERGI_DR, VERGI_NO, IL, ILCE, ULKESI, EMAIL, "
                              "EFATURA_KULLAN, EFATURA_ADR_CADDE, KAMU_KURUMU) VALUES (?, ?, ?, 'Konak', '9876543210', "
                              "'İzmir', 'Konak', 'Türkiye', 'a@b.example', 2, 'Liman Cad. 3', ?)"),
               {Kod, QStringLiteral("C%1").arg(Kod), QStringLiteral("Kaya Turizm %1").arg(Kod), Kod == 8 ? 1 : 0});
    // Fatura ties its invoices to this stay, and the card button is expected to open it.
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU) VALUES (5)"));
  }
  void TearDown() override {
    // Several tests end with the list already closed; the pointer is then null and the delete has
    // no effect.
    delete F_EFaturaF;
    TOnBuroKartTesti::TearDown();
  }
  // An invoice of stay 5.
  void Fatura(int AKod, int ACari, int ATuru, int ADurum, int ASenaryo = 1, int AGib = 0, int AGondTipi = 2,
              const QString &AGuid = QString()) {
    // The values are bound in column order, not in parameter order: kind, scenario and sending
    // type come before the state. Keys should have two digits, as key 10 gives the 16-character
    // number OTL2026000000010; the GUID is padded to two digits, the number is not. The amounts
    // agree with each other: 2 x 500 = 1000, 10 percent tax is 100, total 1100. A status text is
    // stored only when AGib is not 0.
    Calistir(QStringLiteral(
                 "INSERT INTO RZFATURA (BLKODU, BLRZKODU, BLCRKODU, FATURANO, FATURATARIHI, FATURASAATI, "
                 "FATURA_KALEMI, MIKTAR, FIYAT, ARATOPLAM, KDV_ORAN, KDV_TUTARI, TOPLAMTUTAR, KV_TUTARI, VERGINO, "
                 "TICARIUNVAN, EFATURA_KULLAN, EFATURA_TURU, EFATURA_SENARYO, EFATURA_GONDTIPI, EFATURA_TIPI, "
                 "EFATURA_DURUM, EFATURA_GIB_DURUM, EFATURA_GUID, EFATURA_ACIKLAMA) VALUES (?, 5, ?, ?, '2026-12-18', "
                 "'14:30:00', 'Konaklama Ücreti', 2, 500, 1000, 10, 100, 1100, 0, '9876543210', ?, 1, ?, ?, ?, "
                 "'SATIS', ?, ?, ?, ?)"),
             {AKod, ACari, QStringLiteral("OTL20260000000%1").arg(AKod), QStringLiteral("Kaya Turizm %1").arg(ACari),
              ATuru, ASenaryo, AGondTipi, ADurum, AGib,
              AGuid.isEmpty() ? QStringLiteral("5F0C2B7A-1D3E-4A9B-8C6D-2E4F6A8B0C%1").arg(AKod, 2, 10, QLatin1Char('0'))
                              : AGuid,
              AGib ? QStringLiteral("Durum %1").arg(AGib) : QString()});
  }
  // The list from its menu row, filtered with F2.
  TF_EFaturaF *Ac(const char *AMenu) {
    AnaF->MenuItem(QString::fromLatin1(AMenu))->Click();
    Testing::Settle();
    // A menu row that opens nothing gives null, which the caller's ASSERT_NE reports before
    // anything is dereferenced.
    if (!F_EFaturaF)
      return nullptr;
    QTest::keyClick(F_EFaturaF, Qt::Key_F2);
    Testing::Settle();
    return F_EFaturaF;
  }
  // Reads the keys in listed order and leaves the cursor on the first row. That moves the current
  // row, which matters to actions that start from it, such as the status query.
  QList<qint64> Listelenen() {
    QList<qint64> R;
    TDataSet *Q = F_EFaturaF->Fatura_Q;
    for (Q->First(); !Q->Eof(); Q->Next())
      R << Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
    Q->First();
    return R;
  }
  void Tikla(QWidget *AButon) {
    QTest::mouseClick(AButon, Qt::LeftButton);
    Testing::Settle();
  }
  // Counts the requests the server received under this operation name, so 0 proves that nothing
  // was posted.
  int Sayi(const QString &AOperation) { return int(Server.Operations().count(AOperation)); }
  void Resim(const QString &AName) {
    F_EFaturaF->resize(1000, 600);
    Testing::Settle();
    EXPECT_FALSE(Testing::SaveScreenshot(F_EFaturaF->grab(), AName).isEmpty());
  }

  // As a member it exists before SetUp asks for its address and outlives TearDown, so the list is
  // gone before the server is.
  Testing::TLoopbackSoapServer Server{TDkEFatura_DTP::ServiceNamespace()};
};

} // namespace

TEST_F(TEFaturaListesiTesti, EachModeListsItsInvoices) {
  // The state column parts mode 1 from the others: 1 waits to be sent, 2 has been sent. Of the
  // sent ones, 20 and 22 can still change and belong to mode 2, while 21 and 23 are final and
  // belong to the list of sent invoices.
  Fatura(10, 7, 2, 1);
  Fatura(11, 7, 1, 1, 2);
  Fatura(20, 7, 1, 2, 2, 33); // commercial and delivered: not final
  Fatura(21, 7, 1, 2, 1, 33); // basic and delivered: final
  Fatura(22, 7, 2, 2, 1, 25);
  Fatura(23, 7, 2, 2, 1, 9987);
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac("YEFaturaGonderimi1"), nullptr);
  EXPECT_EQ(F_EFaturaF->FormDurumKodu(), 1);
  EXPECT_EQ(Listelenen(), (QList<qint64>{10, 11}));
  EXPECT_TRUE(F_EFaturaF->btnGonder->isVisible());
  EXPECT_FALSE(F_EFaturaF->btnDurumSorgula->isVisible());
  EXPECT_FALSE(F_EFaturaF->PanelEkFiltre->isVisible());
  Resim(QStringLiteral("EFatura_Mod1.png"));
  // The open list is closed first, so that the next menu row opens it in its own mode.
  F_EFaturaF->Close();
  Testing::Settle();
  ASSERT_NE(Ac("YEFaturaDurumSorgula1"), nullptr);
  EXPECT_EQ(F_EFaturaF->FormDurumKodu(), 2);
  EXPECT_EQ(F_EFaturaF->DkFormHeader1->Title(), QStringLiteral("e-Fatura Durum Sorgula"));
  EXPECT_EQ(Listelenen(), (QList<qint64>{20, 22}));
  EXPECT_TRUE(F_EFaturaF->btnDurumSorgula->isVisible());
  EXPECT_TRUE(F_EFaturaF->btnYazdir->isVisible());
  EXPECT_FALSE(F_EFaturaF->btnGonder->isVisible());
  EXPECT_TRUE(F_EFaturaF->PanelEkFiltre->isVisible());
  Resim(QStringLiteral("EFatura_Mod2.png"));
  F_EFaturaF->Close();
  Testing::Settle();
  ASSERT_NE(Ac("YGonderilmisEFaturalar1"), nullptr);
  EXPECT_EQ(Listelenen(), (QList<qint64>{21, 23}));
  // The invoice number typed into its filter, F2 filters; Enter in the account code too.
  QTest::mouseClick(F_EFaturaF->EditFATURANO, Qt::LeftButton);
  QTest::keyClicks(F_EFaturaF->EditFATURANO, QStringLiteral("OTL2026000000023"));
  QTest::keyClick(F_EFaturaF->EditFATURANO, Qt::Key_F2);
  Testing::Settle();
  EXPECT_EQ(Listelenen(), (QList<qint64>{23}));
  // The number is cleared before the account code is tried. Otherwise the leftover number could
  // empty the list by itself, and the result would say nothing about the code. The invoices here
  // belong to C7, so C8 must find none.
  QTest::mouseClick(F_EFaturaF->EditFATURANO, Qt::LeftButton);
  F_EFaturaF->EditFATURANO->selectAll();
  QTest::keyClick(F_EFaturaF->EditFATURANO, Qt::Key_Delete);
  QTest::mouseClick(F_EFaturaF->EditCARIKODU, Qt::LeftButton);
  QTest::keyClicks(F_EFaturaF->EditCARIKODU, QStringLiteral("C8"));
  QTest::keyClick(F_EFaturaF->EditCARIKODU, Qt::Key_Return);
  Testing::Settle();
  EXPECT_TRUE(Listelenen().isEmpty());
}

// The list opens with the invoices of its mode, before any "Filtrele".
TEST_F(TEFaturaListesiTesti, TheListOpensFilled) {
  Fatura(10, 7, 2, 1);
  Fatura(11, 7, 1, 1, 2);
  ASSERT_TRUE(GirisYap());
  // Ac is not used here because its F2 would fill the list and hide a list that opens empty.
  AnaF->MenuItem(QStringLiteral("YEFaturaGonderimi1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_EFaturaF, nullptr);
  EXPECT_EQ(Listelenen(), (QList<qint64>{10, 11}));
}

TEST_F(TEFaturaListesiTesti, ThreeSelectedTheFirstFailingTheLastSucceeding) {
  Fatura(10, 8, 2, 1); // a public institution without spending unit: refused
  Fatura(11, 7, 2, 1);
  Fatura(12, 7, 2, 1);
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac("YEFaturaGonderimi1"), nullptr);
  ASSERT_EQ(Listelenen().size(), 3);
  Tikla(F_EFaturaF->btnTumunuSec);
  QString Rapor;
  // The handler is set up before the click, as the message window is modal and would hold the test
  // until closed. It copies the report while the window still exists, then closes it.
  Testing::WhenModal<TK_PGFMesajF>([&](TK_PGFMesajF *M) {
    Rapor = M->Memo1->toPlainText();
    Testing::CloseModalWindow(M);
  });
  Tikla(F_EFaturaF->btnGonder);
  ASSERT_TRUE(Testing::WaitFor([&] { return !Rapor.isEmpty(); }, 10000));
  EXPECT_TRUE(Sorular.contains(
      QStringLiteral("Dikkat : yukarıda seçilen 3 adet fatura için e-Fatura gönderimine başlanılacaktır.")));
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("İşlem tamamlandı."))) << Mesajlar.join('|').toStdString();
  EXPECT_TRUE(Rapor.contains(QStringLiteral("OTL2026000000010 : Kamu kurumlarına"))) << Rapor.toStdString();
  EXPECT_FALSE(Rapor.contains(QStringLiteral("OTL2026000000011")));
  // Invoices 11 and 12 were posted. Invoice 10 was refused before any request, and its failure did
  // not stop the two after it.
  EXPECT_EQ(Sayi(QStringLiteral("SendEArchiveData")), 2);
  // Sent rows leave the list of mode 1.
  EXPECT_EQ(Listelenen(), QList<qint64>{10});
}

// An invoice whose UUID an earlier attempt made: the integrator cannot be asked about it,
// so nothing is posted and the clerk reads why at the send button.
TEST_F(TEFaturaListesiTesti, AnInvoiceTheIntegratorCannotBeAskedAboutIsNotSentAndTheClerkIsTold) {
  // Fatura gives the invoice a GUID, and this makes the program ask for its state before sending.
  Fatura(13, 7, 2, 1);
  // Set after the replies of SetUp, this makes the state query of this test fail. The fault text
  // must turn up at the end of the message to the clerk.
  Server.Fail(QStringLiteral("CheckEArchiveInvoiceState"), Testing::TLoopbackSoapServer::fFault,
              QStringLiteral("Servis bakımda"));
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac("YEFaturaGonderimi1"), nullptr);
  Tikla(F_EFaturaF->btnTumunuSec);
  Cevap = mrYes;
  Tikla(F_EFaturaF->btnGonder);
  // One question and no sending: an unknown state must hold the invoice back, as posting it could
  // send it twice.
  EXPECT_EQ(Sayi(QStringLiteral("CheckEArchiveInvoiceState")), 1);
  EXPECT_EQ(Sayi(QStringLiteral("SendEArchiveData")), 0);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Faturanın entegratördeki durumu sorgulanamadı; iki kez "
                                               "gönderilmemesi için fatura gönderilmedi. Lütfen daha sonra tekrar "
                                               "deneyiniz.\r\nServis bakımda")))
      << Mesajlar.join('|').toStdString();
  EXPECT_EQ(BalonKontrol(), F_EFaturaF->btnGonder);
  // The invoice stays in the list of mode 1, so it can be sent later.
  EXPECT_EQ(Listelenen(), QList<qint64>{13});
  F_EFaturaF->resize(1000, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(BalonluResim(F_EFaturaF), QStringLiteral("EFatura_Sorgulanamadi.png")).isEmpty());
}

TEST_F(TEFaturaListesiTesti, TheStatusQueryRunsFromTheCurrentRowToTheLast) {
  // Six sent commercial invoices with keys 30 to 35, so row 5 is key 34 and row 6 is key 35.
  for (int K = 30; K < 36; ++K)
    Fatura(K, 7, 1, 2, 2, 25);
  // The integrator has these sent documents.
  Server.Reply("CheckInvoiceState",
               OtelEFaturaTest::Result("CheckInvoiceState", "<ServiceResult>Successful</ServiceResult><StatusCode>33"
                                                            "</StatusCode><StatusDescription>Teslim edildi"
                                                            "</StatusDescription>"));
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac("YEFaturaDurumSorgula1"), nullptr);
  ASSERT_EQ(Listelenen().size(), 6);
  F_EFaturaF->DBGrid1->setFocus();
  // Listelenen left the cursor on row 1; four steps down lead to row 5.
  for (int I = 0; I < 4; ++I)
    QTest::keyClick(F_EFaturaF->DBGrid1, Qt::Key_Down);
  Testing::Settle();
  ASSERT_EQ(F_EFaturaF->Fatura_Q->RecNo(), 5);
  Tikla(F_EFaturaF->btnDurumSorgula);
  EXPECT_TRUE(Sorular.contains(QStringLiteral("Durum kontrol işlemine başlanılsın mı?")));
  // Rows 5 and 6 are asked about, hence two requests. A query that began at the top would make
  // six.
  EXPECT_EQ(Sayi(QStringLiteral("CheckInvoiceState")), 2);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("İşlem tamamlandı.")));
  // Status 33 of commercial invoices: still in mode 2, rows 5 and 6 with the new text.
  EXPECT_EQ(Listelenen().size(), 6);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE EFATURA_GIB_DURUM=33")).toInt(), 2);
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_ACIKLAMA FROM RZFATURA WHERE BLKODU=35")).toString(),
            QStringLiteral("Teslim edildi"));
  // Key 33 is row 4, just above the starting row, and must keep its old status 25.
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_GIB_DURUM FROM RZFATURA WHERE BLKODU=33")).toInt(), 25);
}

TEST_F(TEFaturaListesiTesti, PrintingReportsTheMissingPDFAndPrintsTheOthers) {
  Fatura(40, 7, 1, 2, 2, 25);
  Fatura(41, 7, 2, 2, 1, 25); // e-archive: the integrator cannot give its PDF
  Fatura(42, 7, 1, 2, 2, 25);
  Server.Fail(QStringLiteral("GetEArchiveInvoice"), Testing::TLoopbackSoapServer::fFault, QStringLiteral("Yok"));
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac("YEFaturaDurumSorgula1"), nullptr);
  QStringList Basilan;
  // Takes the place of the printer: it notes the file name and returns true, so the invoice counts
  // as printed.
  F_EFaturaF->PDFYazdir = [&](const QString &AFile) {
    Basilan << QFileInfo(AFile).fileName();
    return true;
  };
  QString Rapor;
  Testing::WhenModal<TK_PGFMesajF>([&](TK_PGFMesajF *M) {
    Rapor = M->Memo1->toPlainText();
    Testing::CloseModalWindow(M);
  });
  Tikla(F_EFaturaF->btnYazdir);
  ASSERT_TRUE(Testing::WaitFor([&] { return !Rapor.isEmpty(); }, 10000));
  // The missing PDF is reported for 41 alone, and 42 after it is still printed.
  EXPECT_TRUE(Rapor.contains(QStringLiteral("OTL2026000000041 nolu faturaya ait PDF bulunamadı!"))) << Rapor.toStdString();
  EXPECT_TRUE(Rapor.contains(QStringLiteral("OTL2026000000040 nolu fatura yazdırıldı.")));
  EXPECT_TRUE(Rapor.contains(QStringLiteral("OTL2026000000042 nolu fatura yazdırıldı.")));
  // The files are named after the GUID of the invoice, whose last two digits are the key.
  EXPECT_EQ(Basilan, (QStringList{"5F0C2B7A-1D3E-4A9B-8C6D-2E4F6A8B0C40.PDF", "5F0C2B7A-1D3E-4A9B-8C6D-2E4F6A8B0C42.PDF"}));
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE FATURA_KESILDI=1")).toInt(), 2);
  // Fatura does not fill FATURA_KESILDI, so it may be null; COALESCE reads that as 0, not printed.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COALESCE(FATURA_KESILDI,0) FROM RZFATURA WHERE BLKODU=41")).toInt(), 0);
}

TEST_F(TEFaturaListesiTesti, OpenedHiddenWithAnInvoiceNumberItSendsIt) {
  Fatura(50, 7, 2, 1);
  Fatura(51, 7, 2, 1);
  ASSERT_TRUE(GirisYap());
  // Opens the list without showing it, so the test calls its actions directly instead of sending
  // keys and clicks.
  Genel::FormAc(F_EFaturaF, false, true, 1);
  ASSERT_NE(F_EFaturaF, nullptr);
  Testing::Settle();
  EXPECT_FALSE(F_EFaturaF->isVisible());
  // The caller takes the messages of the hidden list.
  QStringList Bildirimler;
  // An aborting message is marked with "!", so the plain text expected below also proves that the
  // run was not aborted.
  F_EFaturaF->OperationMessage = [&](bool AAbort, const QString &AMessage) {
    Bildirimler << (AAbort ? QStringLiteral("!") : QString()) + AMessage;
  };
  F_EFaturaF->EditFATURANO->SetText(QStringLiteral("OTL2026000000051"));
  // Filtering has to come before selecting all. With both invoices listed, 50 would be selected
  // and sent as well.
  F_EFaturaF->FiltreleExecute();
  F_EFaturaF->TumunuSec->Execute();
  F_EFaturaF->SecilenleriGonder->Execute();
  // With nobody in front of the hidden list, it must send without asking.
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_EQ(Bildirimler, QStringList{"e-Arşiv gönderimi tamamlandı."});
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_DURUM FROM RZFATURA WHERE BLKODU=51")).toInt(), 2);
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_DURUM FROM RZFATURA WHERE BLKODU=50")).toInt(), 1);
}

TEST_F(TEFaturaListesiTesti, AfterTheSignInTheProgramWideComponentTakesTheSettings) {
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(EFaturaOtel, nullptr);
  EXPECT_EQ(EntegratorTipi, 1);
  EXPECT_EQ(EFaturaOtel->IntegratorType(), DkEGenelU::IT_DTP);
  // The cast proves that the concrete DTP class was made and gives access to its company code.
  auto *Dtp = dynamic_cast<TDkEFatura_DTP *>(EFaturaOtel->Integrator);
  ASSERT_NE(Dtp, nullptr);
  EXPECT_EQ(Dtp->CorpCode(), QStringLiteral("FIRMA1"));
  EXPECT_EQ(EFaturaOtel->Password, QStringLiteral("Gizli-42"));
  EXPECT_EQ(EFaturaOtel->OtherInformations.ApplicationName_Version, AnaF->Caption());
  // This second global object must carry the same integrator and password, and also the tax number
  // from AYAR.
  ASSERT_NE(Integrator, nullptr);
  EXPECT_EQ(Integrator->IntegratorType, DkEGenelU::IT_DTP);
  EXPECT_EQ(Integrator->UserPass, QStringLiteral("Gizli-42"));
  EXPECT_EQ(Integrator->IdNumber, QStringLiteral("1234567890"));
  // Without e-invoice use the component is not made again.
  TDkEFatura_Otel *Onceki = EFaturaOtel;
  Calistir(QStringLiteral("UPDATE EFATURA_AYAR SET ENTEGRATOR=0"));
  // Reads the changed setting again, so the type becomes 0. EFCompAyarla must then leave the
  // existing component in place, which the equal pointers show.
  AnaF->SetEntegratorType();
  EXPECT_EQ(EntegratorTipi, 0);
  AnaF->EFCompAyarla();
  EXPECT_EQ(EFaturaOtel, Onceki);
}

TEST_F(TEFaturaListesiTesti, AManualConfirmationTakesTheTypedGUID) {
  Fatura(60, 7, 1, 1, 2);
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac("YEFaturaGonderimi1"), nullptr);
  Tikla(F_EFaturaF->btnMnlFtOny);
  ASSERT_TRUE(F_EFaturaF->PanelOnay->isVisible());
  EXPECT_EQ(F_EFaturaF->LabelOnay->Caption(), QStringLiteral("Manuel Fatura Onaylama"));
  // The field starts with the GUID stored with the invoice; for key 60 it ends in 60.
  EXPECT_EQ(F_EFaturaF->EditGUID->Text(), QStringLiteral("5F0C2B7A-1D3E-4A9B-8C6D-2E4F6A8B0C60"));
  // A blank GUID is refused at the field.
  F_EFaturaF->EditGUID->selectAll();
  QTest::keyClick(F_EFaturaF->EditGUID, Qt::Key_Delete);
  Tikla(F_EFaturaF->btnOnayTamam);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Eksik/Geçersiz bilgi girişi : GUID")));
  // The blank GUID is stopped before any request goes to the service.
  EXPECT_EQ(Sayi(QStringLiteral("GetInvoicePDF")), 0);
  QTest::mouseClick(F_EFaturaF->EditGUID, Qt::LeftButton);
  QTest::keyClicks(F_EFaturaF->EditGUID, OtelEFaturaTest::CGuid);
  Tikla(F_EFaturaF->btnOnayTamam);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Fatura Başarıyla Onaylandı"))) << Mesajlar.join('|').toStdString();
  EXPECT_FALSE(F_EFaturaF->PanelOnay->isVisible());
  // The typed GUID replaces the stored one and the state goes from 1 to 2, which also takes the
  // invoice out of mode 1.
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_GUID FROM RZFATURA WHERE BLKODU=60")).toString(), OtelEFaturaTest::CGuid);
  EXPECT_EQ(Oku(QStringLiteral("SELECT EFATURA_DURUM FROM RZFATURA WHERE BLKODU=60")).toInt(), 2);
  EXPECT_TRUE(Listelenen().isEmpty());
}

TEST_F(TEFaturaListesiTesti, TheCardButtonOpensTheStayAndEscapeCloses) {
  Fatura(70, 7, 2, 1);
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac("YEFaturaGonderimi1"), nullptr);
  Tikla(F_EFaturaF->btnKartiniAc);
  // The click can return before the card exists, so the test waits for its pointer before reading
  // the stay.
  ASSERT_TRUE(Testing::WaitFor([] { return K_RezKF != nullptr; }));
  Testing::Settle();
  EXPECT_EQ(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt(), 5);
  K_RezKF->Close();
  Testing::Settle();
  delete K_RezKF;
  // Closing the card must leave the list behind it open.
  ASSERT_NE(F_EFaturaF, nullptr);
  F_EFaturaF->DBGrid1->setFocus();
  QTest::keyClick(F_EFaturaF->DBGrid1, Qt::Key_Escape);
  Testing::Settle();
  EXPECT_TRUE(Testing::WaitFor([] { return F_EFaturaF == nullptr; }));
}

namespace {

// Opened from the classic menu bar, the two lists of sent invoices take the keys: Esc closes
// the list alone, while the menu's own Esc ("Gizle") would hide the whole program to the tray.
TEST_F(TEFaturaListesiTesti, EscapeClosesTheSentInvoiceListsAndNothingElse) {
  // Makes the program believe that a tray exists, whatever the desktop of the test machine offers.
  // Otherwise hiding to the tray could not be told from having no tray.
  TRxTrayIcon::SetSystemTrayAvailable(true);
  // The setting is shared by the whole process. The destructor puts it back even when an ASSERT
  // leaves the test early, so later tests are not affected.
  struct TGeri {
    ~TGeri() { TRxTrayIcon::SetSystemTrayAvailable(std::nullopt); }
  } Geri;
  Fatura(70, 7, 2, 2, 1, 1300);
  ASSERT_TRUE(GirisYap());
  AnaF->SetMenu(AnaF->MainMenu1);
  for (const char *Menu : {"YEFaturaDurumSorgula1", "YGonderilmisEFaturalar1"}) {
    // Names the menu row in a failure message, as both rows run through the same checks.
    SCOPED_TRACE(Menu);
    AnaF->activateWindow();
    ASSERT_TRUE(Testing::WaitFor([] { return AnaF->isActiveWindow(); }));
    AnaF->MenuItem(QString::fromLatin1(Menu))->Click();
    Testing::Settle();
    ASSERT_NE(F_EFaturaF, nullptr);
    // Esc goes to the widget that really has the focus, as it would from a keyboard. Sent straight
    // to the list, it would pass even if the focus had stayed in the main window.
    QWidget *Odak = QApplication::focusWidget();
    ASSERT_TRUE(Odak);
    EXPECT_TRUE(F_EFaturaF->isAncestorOf(Odak)) << Odak->metaObject()->className();
    QTest::keyClick(Odak, Qt::Key_Escape);
    Testing::Settle();
    EXPECT_TRUE(Testing::WaitFor([] { return F_EFaturaF == nullptr; }));
    EXPECT_TRUE(AnaF->isVisible());
    EXPECT_FALSE(AnaF->RxTrayIcon1->Active());
    // After a failed check the main window is shown again, so that the second menu row can still
    // be tested: its round begins by waiting for that window to become active.
    if (!AnaF->isVisible())
      AnaF->Show();
  }
}

} // namespace
