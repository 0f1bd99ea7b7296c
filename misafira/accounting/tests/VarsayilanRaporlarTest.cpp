// The default reports of the print buttons as a new hotel gets them. On a hotel with a stay
// of two guests, its folio and two invoices (VAT included, with the accommodation tax), an
// account with movements, a cheque, a bank with a POS collection, a cash movement and a
// deletion log, each print button's default report is saved as PDF through the report
// menu ("PDF Olarak Kaydet") of its form, and the PDF's text holds what the report prints;
// on an empty hotel every list prints its frame and "Kayıt bulunamadı."; every design opens
// in the designer and is saved back byte for byte.
#include "misafira/accounting/F_BankaBakiyeU.h"
#include "misafira/accounting/F_BankaHrkRaporuU.h"
#include "misafira/accounting/F_BankaProvizyonU.h"
#include "misafira/accounting/F_CariBakiyeU.h"
#include "misafira/accounting/F_CariHrU.h"
#include "misafira/accounting/F_CariU.h"
#include "misafira/accounting/F_CekSenetRaporuU.h"
#include "misafira/accounting/F_KasaHrRapU.h"
#include "misafira/accounting/F_KasaHrU.h"
#include "misafira/accounting/K_CariHrU.h"
#include "misafira/accounting/K_KasaHrU.h"
#include "misafira/accounting/K_OdemeU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/A_OdaAraU.h"
#include "misafira/frontoffice/F_FaturaRapU.h"
#include "misafira/frontoffice/F_GunlukDolulukU.h"
#include "misafira/frontoffice/F_KalanlarU.h"
#include "misafira/frontoffice/F_MaliU.h"
#include "misafira/frontoffice/F_MusteriU.h"
#include "misafira/frontoffice/F_RezervasyonU.h"
#include "misafira/frontoffice/tests/K_RezKFixture.h"
#include "misafira/shell/F_DeleteLogU.h"
#include "misafira/shell/YoneticiAraclariU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/designer/DizaynAnaU.h"
#include "dklib/dkrapor/designer/DizaynStageU.h"
#include "dklib/dkrapor/engine/DkRaporExprU.h"
#include "dklib/dkrapor/engine/DkRaporPrintU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "misafira/shell/RaporKatalogU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/PdfWords.h"
#include "testing/Screenshot.h"
#include "misafira/shell/tests/RaporMenusu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

namespace {

using namespace K_RezKFixture;

#define RAPOR_ARACI(T)                                                                                                 \
  if (QStandardPaths::findExecutable(QStringLiteral(T)).isEmpty())                                                     \
  GTEST_SKIP() << T " is not installed (scripts/install-deps.sh)"

QString Arac(const QString &AProgram, const QStringList &AArgs) {
  QProcess P;
  P.start(AProgram, AArgs);
  P.waitForFinished(60000);
  return QString::fromUtf8(P.readAllStandardOutput());
}

// An amount as the workstation writes it in the reports.
QString Tutar(double AValue) { return FormatFloat(QStringLiteral("#,##0.00"), AValue); }

class TVarsayilanRaporTesti : public K_RezKartTesti {
protected:
  void SetUp() override {
    // The program's menu commands, as Misafira registers them.
    Muhasebe::MuhasebeKaydet();
    YoneticiAraclari::Kaydet();
    K_RezKartTesti::SetUp();
  }
  void TearDown() override {
    for (TForm *F : std::initializer_list<TForm *>{
             F_CariF,           F_CariBakiyeF, F_CariHrF,         F_KasaHrF,      F_BankaBakiyeF, F_BankaHrkRaporuF,
             F_BankaProvizyonF, F_KasaHrRapF,  F_CekSenetRaporuF, K_KasaHrF,      K_CariHrF,      K_OdemeF,
             F_MusteriF,        F_MaliF,       F_RezervasyonF,    K_RezervasyonF, A_OdaAraF,      F_FaturaRapF,
             F_GunlukDolulukF,  F_DeleteLogF,  F_KalanlarF})
      delete F;
    K_RezKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }

  // Signed in, every information message taken (no box shows), the built designs in the
  // program's design folder as run.sh places them.
  bool Hazirla() {
    if (!GirisYap())
      return false;
    BilgiMesajlariniAl();
    const QString Kaynak = Testing::BuildPath(MISAFIRA_DEFAULT_DESIGNS_DIR);
    const QString Hedef = gDkZenvaraGenel->DefDizaynDizini();
    QDir().mkpath(Hedef);
    for (const QString &F : QDir(Kaynak).entryList({QStringLiteral("*.dkrp")}, QDir::Files))
      QFile::copy(Kaynak + QLatin1Char('/') + F, Hedef + F);
    return !QDir(Hedef).entryList({QStringLiteral("*.dkrp")}).isEmpty();
  }

  // The report menu that AMenuyuAc drops down, its "PDF Olarak Kaydet", the file named in
  // the save dialog; the PDF's path (empty when nothing was written).
  QString Pdf(const std::function<void()> &AMenuyuAc, const QString &AAd) {
    const QString Yol = Testing::Home() + AAd + QStringLiteral(".pdf");
    QFile::remove(Yol);
    Testing::WhenModal<QFileDialog>([Yol](QFileDialog *D) {
      D->selectFile(Yol);
      static_cast<QDialog *>(D)->accept();
    });
    AMenuyuAc();
    {
      SCOPED_TRACE(AAd.toStdString());
      ShellTest::RaporMenusundenSec(QStringLiteral("PDF Olarak Kaydet"));
    }
    Testing::Settle();
    return QFile::exists(Yol) ? Yol : QString();
  }
  // The lines of the PDF's pages, the words of each line with single blanks between them.
  static QString Metin(const QString &APdf) {
    QStringList R;
    for (const QString &L : Arac(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), APdf, QStringLiteral("-")})
                                .split(QLatin1Char('\n')))
      if (!L.simplified().isEmpty())
        R << L.simplified();
    return R.join(QLatin1Char('\n'));
  }
  static int Sayfalar(const QString &APdf) {
    const QString I = Arac(QStringLiteral("pdfinfo"), {APdf});
    const qsizetype P = I.indexOf(QStringLiteral("Pages:"));
    return P < 0 ? -1 : I.mid(P + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
  }
  // A page of the PDF (the first unless told) as a picture among the screenshots.
  static void Resim(const QString &APdf, const QString &AAd, int ASayfa = 1) {
    const QString Kok = Testing::Home() + AAd;
    const QString Sayfa = QString::number(ASayfa);
    Arac(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                      QStringLiteral("-singlefile"), QStringLiteral("-f"), Sayfa, QStringLiteral("-l"),
                                      Sayfa, APdf, Kok});
    EXPECT_FALSE(Testing::SaveScreenshot(QPixmap(Kok + QStringLiteral(".png")), AAd + QStringLiteral(".png")).isEmpty())
        << AAd.toStdString();
  }
  static void Tikla(QWidget *W, bool AOk = false) {
    QApplication::setActiveWindow(W->window());
    QTest::mouseClick(W, Qt::LeftButton, {}, QPoint(AOk ? W->width() - 4 : 4, W->height() / 2));
    Testing::Settle();
  }
  static void Tus(QWidget *W, Qt::Key AKey, Qt::KeyboardModifiers AMod = Qt::NoModifier) {
    QApplication::setActiveWindow(W->window());
    W->setFocus();
    QTest::keyClick(W, AKey, AMod);
    Testing::Settle();
  }
  // The row of the grid that shows AMetin in one of its cells, clicked.
  static void SatirSec(TDKRXDBGrid *AGrid, const QString &AMetin) {
    const QAbstractItemModel *M = AGrid->model();
    for (int R = 0; R < M->rowCount(); ++R)
      for (int C = 0; C < M->columnCount(); ++C)
        if (M->index(R, C).data().toString() == AMetin) {
          const QModelIndex I = M->index(R, C);
          static_cast<QAbstractItemView *>(AGrid)->scrollTo(I);
          QApplication::setActiveWindow(AGrid->window());
          QTest::mouseClick(AGrid->viewport(), Qt::LeftButton, {}, AGrid->visualRect(I).center());
          Testing::Settle();
          return;
        }
    ADD_FAILURE() << "no row shows " << AMetin.toStdString();
  }
  // A list form opened from the menu and filtered with its "Filtrele" button.
  template <class T> static T *ListeAc(const char *AMenu, T *&AForm) {
    AnaF->MenuItem(QString::fromLatin1(AMenu))->Click();
    Testing::Settle();
    if (AForm)
      Tikla(AForm->BtnFiltrele);
    return AForm;
  }
  // The list's print button's arrow: the report menu.
  static std::function<void()> ListeYazdir(TToolButton *AButon) {
    return [AButon] { Tikla(AButon, true); };
  }
  static std::function<void()> Dugme(QWidget *AButon) {
    return [AButon] { Tikla(AButon); };
  }
  // No text of the PDF is cut: every word lies in the page's printable area (inside the
  // design's margins) and no two words cover one another (a text wider than its box runs
  // into its neighbour's).
  static void KesikMetinYok(const QString &APdf, double AKenarMm = 10) {
    const QList<Testing::TPdfPage> Sayfalar = Testing::PdfWords(APdf);
    ASSERT_FALSE(Sayfalar.isEmpty()) << APdf.toStdString() << ": pdftotext read no page";
    const double K = AKenarMm * 72 / 25.4 - 1;
    for (int P = 0; P < Sayfalar.size(); ++P) {
      const QRectF Alan(K, K, Sayfalar[P].Size.width() - 2 * K, Sayfalar[P].Size.height() - 2 * K);
      const QList<Testing::TPdfWord> &W = Sayfalar[P].Words;
      for (int I = 0; I < W.size(); ++I) {
        EXPECT_TRUE(Alan.contains(W[I].Box))
            << "page " << P + 1 << ": \"" << W[I].Text.toStdString() << "\" leaves the printable area";
        for (int J = I + 1; J < W.size(); ++J) {
          const QRectF O = W[I].Box.intersected(W[J].Box);
          if (O.width() > 0.5 && O.height() > 0.5 * std::min(W[I].Box.height(), W[J].Box.height()))
            ADD_FAILURE() << "page " << P + 1 << ": \"" << W[I].Text.toStdString() << "\" covers \""
                          << W[J].Text.toStdString() << "\"";
        }
      }
    }
  }
  static void Icerir(const QString &AMetin, const QStringList &AParcalar) {
    for (const QString &P : AParcalar)
      EXPECT_TRUE(AMetin.contains(P)) << "\"" << P.toStdString() << "\" is not in\n" << AMetin.toStdString();
  }
  // The text of the PDF that the report menu of AMenuyuAc saves; empty (and a failure)
  // when none was written.
  QString Yazdir(const std::function<void()> &AMenuyuAc, const QString &AAd) {
    const QString P = Pdf(AMenuyuAc, AAd);
    EXPECT_FALSE(P.isEmpty()) << AAd.toStdString() << ": no PDF";
    FSonPdf = P;
    if (!P.isEmpty()) {
      SCOPED_TRACE(AAd.toStdString());
      KesikMetinYok(P);
    }
    return P.isEmpty() ? QString() : Metin(P);
  }
  QString FSonPdf;

  // Every list form's print slot: its report file, the form opened and filtered as a clerk
  // does it and its report menu, and the title the report prints.
  struct TListe {
    const char *Dosya, *Baslik;
    std::function<std::function<void()>()> Ac;
  };
  static QList<TListe> Listeler() {
    return {
        {"CariListe.dkrp", "Cari Listesi",
         [] { return ListeYazdir(ListeAc("YCariListe1", F_CariF)->ToolButtonYazdir); }},
        {"CariBakiye.dkrp", "Cari Bakiye Listesi",
         [] { return ListeYazdir(ListeAc("YCariBakiyeListesi1", F_CariBakiyeF)->ToolButtonYazdir); }},
        {"CariHrListe.dkrp", "Cari Hareket Listesi",
         [] { return ListeYazdir(ListeAc("YCariHareketListesi1", F_CariHrF)->ToolButtonYazdir); }},
        {"KasaHrListe.dkrp", "Cari İşlem Raporu",
         [] { return ListeYazdir(ListeAc("YHareketIslemRaporu1", F_KasaHrF)->ToolButtonYazdir); }},
        {"KasaRaporu.dkrp", "Kasa Hareket Raporu",
         [] { return ListeYazdir(ListeAc("YKasaHareketRaporu1", F_KasaHrRapF)->ToolButtonYazdir); }},
        {"CekSenetRaporu.dkrp", "Çek / Senet Listesi",
         [] { return ListeYazdir(ListeAc("YCekSenetListesi1", F_CekSenetRaporuF)->ToolButtonYazdir); }},
        {"BankaBakiye.dkrp", "Banka Bakiyeler Listesi",
         [] {
           TF_BankaBakiyeF *F = ListeAc("YBankaBakiyelerListesi1", F_BankaBakiyeF);
           // (Without "Hesapla": the paper works out its totals.)
           return ListeYazdir(F->ToolButtonYazdir);
         }},
        {"bankahareket.dkrp", "Banka Hareket Raporu",
         [] {
           TF_BankaHrkRaporuF *F = ListeAc("YBankaHareketRaporu1", F_BankaHrkRaporuF);
           // (Without "Hesapla": the paper works out its totals.)
           return ListeYazdir(F->ToolButtonYazdir);
         }},
        {"BankaProvizyon.dkrp", "Pos ve Provizyon Raporu",
         [] {
           TF_BankaProvizyonF *F = ListeAc("YPosveProvizyonRaporu1", F_BankaProvizyonF);
           // (Without "Hesapla": the paper works out its totals.)
           return ListeYazdir(F->ToolButtonYazdir);
         }},
        {"MusteriListe.dkrp", "Misafir Listesi",
         [] { return ListeYazdir(ListeAc("YMisafirListesi1", F_MusteriF)->ToolButtonYazdir); }},
        {"maliyerapor.dkrp", "Mali Günlük Müşteri Listesi",
         [] {
           AnaF->MenuItem(QStringLiteral("YMaliGunlukMusteriListesi1"))->Click();
           Testing::Settle();
           Tus(F_MaliF->DateRAPOR, Qt::Key_F2);
           return ListeYazdir(F_MaliF->ToolButtonYazdir);
         }},
        {"rezervasyonliste.dkrp", "Rezervasyon Listesi",
         [] { return ListeYazdir(ListeAc("YRezervasyonListesi1", F_RezervasyonF)->ToolButtonYazdir); }},
        {"rezervasyonliste1.dkrp", "Rezervasyon Hesap Özeti",
         [] { return ListeYazdir(ListeAc("YRezervasyonListesi1", F_RezervasyonF)->ToolButtonYazdir1); }},
        {"RezervasyonKontrol.dkrp", "Oda Durum Listesi",
         [] {
           Genel::FormAc(K_RezervasyonF);
           Testing::Settle();
           return std::function<void()>([] {
             QApplication::setActiveWindow(K_RezervasyonF->window());
             QTest::keyClick(K_RezervasyonF, Qt::Key_F4);
           });
         }},
        {"bosodayatak.dkrp", "Oda ve Yatak Durumu",
         [] {
           AnaF->MenuItem(QStringLiteral("YOtelRaporu1"))->Click();
           Testing::Settle();
           return Dugme(A_OdaAraF->btnYazdir);
         }},
        {"FaturaRaporu.dkrp", "Fatura Raporu",
         [] { return ListeYazdir(ListeAc("YFaturaRaporu1", F_FaturaRapF)->ToolButtonYazdir); }},
        {"GunlukDolulukList.dkrp", "Günlük Doluluk Listesi",
         [] {
           AnaF->MenuItem(QStringLiteral("YGunlukDolulukListesi1"))->Click();
           Testing::Settle();
           Tus(F_GunlukDolulukF->DateRAPOR, Qt::Key_F2);
           return ListeYazdir(F_GunlukDolulukF->ToolButtonYazdir);
         }},
        {"SilinenKayitLog.dkrp", "Silinen Kayıtlar",
         [] {
           AnaF->MenuItem(QStringLiteral("YSilinenKayitLoglari1"))->Click();
           Testing::Settle();
           Tikla(F_DeleteLogF->btnFiltrele);
           return Dugme(F_DeleteLogF->btnYazdir);
         }},
        {"Btm_1.dkrp", "BTM 1 - Konaklayan Misafir Listesi",
         [] { return ListeYazdir(ListeAc("YOtelde1", F_KalanlarF)->ToolButtonBtm1); }},
        {"Btm_2.dkrp", "BTM 2 - Misafir Kimlik ve İkamet Listesi",
         [] { return ListeYazdir(ListeAc("YOtelde1", F_KalanlarF)->ToolButtonBtm2); }},
        {"Konaklama_1.dkrp", "GÜNÜ KAYIT ÖRNEĞİ",
         [] { return ListeYazdir(ListeAc("YOtelde1", F_KalanlarF)->ToolButtonKon1); }},
        {"Konaklama_2.dkrp", "GÜNÜ KAYIT ÖRNEĞİ",
         [] { return ListeYazdir(ListeAc("YOtelde1", F_KalanlarF)->ToolButtonKon2); }},
    };
  }

  // --- The hotel's data. The invoices' buyer is a company of a title of 60 letters, their
  // first line a text that wraps in its column.
  static constexpr const char *CUnvan = "Kuzey Ege Büyük Otelcilik Turizm İnşaat Sanayi ve Ticaret AŞ";
  static constexpr const char *CKalem = "Konaklama Ücreti: 3 gece oda ve kahvaltı, iki kişi ve bir ek yatak";
  qint64 Sukru = 0, Gulsen = 0, Oda101 = 0, Rez = 0, MisafirCari = 0;
  const QString Bugun = DateToStr(Date());

  void Veriler() {
    AyarYaz(QStringLiteral("VERGIDAIRESI='Bodrum', VERGINO='1234567890', PARABIRIMI='Türk Lirası', "
                           "PARASIMGE='TL', PARAKUCUKSIMGE='Kr', KONAKLAMA_VERGISI_KULLAN=1, "
                           "KONAKLAMA_VERGI_ORANI=2, KONAKLAMA_UCRET_DAHIL=1"));
    D_Genel->Ayar_Ds->Open();
    Oda101 = Oda(QStringLiteral("101"), {{QStringLiteral("KAT"), 1},
                                         {QStringLiteral("YTIP1"), QStringLiteral("1")},
                                         {QStringLiteral("YCESIT1"), 0},
                                         {QStringLiteral("YTIP2"), QStringLiteral("1")},
                                         {QStringLiteral("YCESIT2"), 0}});
    const QVariantMap Kimlik{{QStringLiteral("UYRUGU"), QStringLiteral("TC")},
                             {QStringLiteral("HUVIYETTURU"), QStringLiteral("Nüfus Cüzdanı")},
                             {QStringLiteral("SERINO"), QStringLiteral("A01B23456")},
                             {QStringLiteral("N_DOGUMYERI"), QStringLiteral("Çanakkale")},
                             {QStringLiteral("N_IL"), QStringLiteral("ÇANAKKALE")},
                             {QStringLiteral("N_ILCE"), QStringLiteral("GELİBOLU")},
                             {QStringLiteral("MESLEGI"), QStringLiteral("Öğretmen")},
                             {QStringLiteral("ADRES"), QStringLiteral("İnönü Cad. No: 4 Gelibolu")}};
    QVariantMap S = Kimlik, G = Kimlik;
    S[QStringLiteral("N_BABAADI")] = QStringLiteral("İsmail");
    S[QStringLiteral("N_ANAADI")] = QStringLiteral("Gönül");
    G[QStringLiteral("N_BABAADI")] = QStringLiteral("Oğuz");
    G[QStringLiteral("N_ANAADI")] = QStringLiteral("Şule");
    Sukru = Misafir(QStringLiteral("Şükrü"), QStringLiteral("Öztürk"), QStringLiteral("12345678950"), S);
    Gulsen = Misafir(QStringLiteral("Gülşen"), QStringLiteral("Çağlar"), QStringLiteral("23456789016"), G);
    const QDateTime Gelis(QDate::currentDate().addDays(-1), QTime(14, 0));
    Rez = Kayit(0, Gelis, QDateTime(QDate::currentDate().addDays(2), QTime(12, 0)),
                {{Sukru, Oda101, 1, 1}, {Gulsen, Oda101, 2, 0}}, 1220);
    Calistir(QStringLiteral("UPDATE REZERVASYON SET GUNLUKUCRET=406.67 WHERE BLRZKODU=?"), {Rez});
    // The folio: the room charge (both descriptions the same text, as the program writes
    // them) and a cash payment on the room owner's account.
    MisafirCari = CariHesap(Sukru);
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BLRZNO, KAYIT_TARIHI, KAYIT_SAATI, EVRAK_NO, "
                            "BORC, ALACAK, ISLEM_TURU, OZEL_KODU, ACIKLAMA1, ACIKLAMA2) VALUES "
                            "(801, ?, ?, CURRENT_DATE, '15:00', 'OD-1', 1220, 0, 0, 'Oda Ücreti', "
                            "'101 Nolu Oda Oda Ücreti', '101 Nolu Oda Oda Ücreti')"),
             {MisafirCari, Rez});
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BLRZNO, KAYIT_TARIHI, KAYIT_SAATI, EVRAK_NO, "
                            "BORC, ALACAK, ISLEM_TURU, OZEL_KODU, ACIKLAMA1, ACIKLAMA2) VALUES "
                            "(802, ?, ?, CURRENT_DATE, '16:00', 'OD-2', 0, 500, 1, 'Ön Ödeme', "
                            "'Peşinat: girişte nakit alınan ön ödeme, makbuz no 0042', "
                            "'Peşinat: girişte nakit alınan ön ödeme, makbuz no 0042')"),
             {MisafirCari, Rez});
    // Two invoices, VAT included, with the accommodation tax inside the price.
    auto Fatura = [this](int AKod, const char *ANo, const char *AKalem, int AMiktar, double AFiyat, double AOran,
                         double ANet, double AKdv, double AKv, double AToplam) {
      Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO, FATURATARIHI, FATURASAATI, VADESI, "
                              "KDVDAHIL, FATURA_KALEMI, MIKTAR, FIYAT, KDV_ORAN, ARATOPLAM, KDV_TUTARI, KV_TUTARI, "
                              "TOPLAMTUTAR, TICARIUNVAN, VERGIDAIRE, VERGINO, ADRES, ODANO, FATURA_KESILDI) VALUES "
                              "(?, ?, ?, CURRENT_DATE, '18:00', CURRENT_DATE, 1, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, 'Karşıyaka', '9876543210', 'Atatürk Cad. No: 12 İzmir', '[101_1]', 0)"),
               {AKod, Rez, QString::fromLatin1(ANo), QString::fromUtf8(AKalem), AMiktar, AFiyat, AOran, ANet, AKdv, AKv,
                AToplam, QString::fromUtf8(CUnvan)});
    };
    Fatura(701, "DNZ2026000000001", CKalem, 1, 1220, 20, 1000, 200, 20, 1220);
    Fatura(702, "DNZ2026000000002", "Minibar Tüketimi", 2, 280, 10, 500, 50, 10, 560);
    // An account with a sale and a collection.
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI, GRUBU, IL, ILCE, VERGI_DR, "
                            "VERGI_NO, FLAG) VALUES (900, 'C-900', 'Ömer', 'Işık', 'Güneş Tekstil Ltd. Şti.', "
                            "'Toptancı', 'İZMİR', 'ÇİĞLİ', 'Çiğli', '5550001112', 0)"));
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, KAYIT_TARIHI, KAYIT_SAATI, EVRAK_NO, BORC, ALACAK, "
                            "ISLEM_TURU, ACIKLAMA1) VALUES (901, 900, CURRENT_DATE, '09:00', 'TH-001', 1500, 0, 1, "
                            "'Peşin satış')"));
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, KAYIT_TARIHI, KAYIT_SAATI, EVRAK_NO, BORC, ALACAK, "
                            "ISLEM_TURU, ACIKLAMA1) VALUES (902, 900, CURRENT_DATE, '10:00', 'TH-002', 0, 750, 1, "
                            "'Tahsilat')"));
    // A customer's cheque in the portfolio.
    Calistir(
        QStringLiteral("INSERT INTO CEK_SENET (BLKODU, EVRAK_TURU, EVRAK_DURUMU, TARIHI, VADESI, EVRAK_NO, TUTARI, "
                       "BLCRKODU, EVRAK_BANKA, KESIDE_YERI) VALUES (1, 1, 11, CURRENT_DATE, CURRENT_DATE + 30, "
                       "'ÇK-00123', 3250, 900, 'Ziraat Bankası', 'İzmir')"));
    // A bank with a POS collection: 1000 gross, 30 commission, 970 net.
    Calistir(
        QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI, SUBESI) VALUES (1, 'Ziraat Bankası', 'Bodrum')"));
    Calistir(QStringLiteral("INSERT INTO BANKA_HESAP (BLKODU, BLBNKODU, TANIMI, HESAP_NO, VADELI, KREDI_LIMITI, "
                            "POS_KULLAN, KK_KULLAN) VALUES (1, 1, 'Pos Hesabı', 'TR120001', '0', 0, '1', '0')"));
    Calistir(QStringLiteral("INSERT INTO BANKAHR (BLKODU, BLBNKODU, BLHSKODU, TARIHI, VADESI, ISLEM_TURU, TUTAR_BORC, "
                            "PROVIZYON_TUTARI, ISLEM_TUTARI, POS_TANIMI, KARTTIPI, BLCRKODU, EVRAK_NO, ACIKLAMA) "
                            "VALUES (1, 1, 1, CURRENT_DATE, CURRENT_DATE + 3, 8, 970, 30, 1000, 'Tek Çekim', 0, 900, "
                            "'POS-77', 'Kart tahsilatı')"));
    // Cash taken in today.
    Calistir(QStringLiteral("INSERT INTO KASAHR (BLKODU, TARIHI, SAATI, EVRAK_NO, GRUBU, ACIKLAMA, GLTUT) VALUES "
                            "(1, CURRENT_DATE, '10:30', 'KS-0042', 'Resepsiyon', 'Günlük kasa girişi', 400)"));
    // A deleted record.
    Calistir(
        QStringLiteral("INSERT INTO DELETE_LOG (BLKODU, USERNAME, ADI, SOYADI, MAKINA_ADI, TARIHI, SAATI, KODU, "
                       "TABLO, ACIKLAMA, ISLEM) VALUES (1, 'SYSDBA', 'Ayşe', 'Kaya', 'RESEPSİYON-1', CURRENT_DATE, "
                       "'11:00', '77', 'REZERVASYON', 'Çift kayıt silindi', 'Silme')"));
  }
  // The marked rows of the collective print back on the first.
  static void RxIlk(TK_RezKF *K) { K->RxFatura->First(); }
  // The net amount of the first AAdet marked rows (a page's lines).
  static double SayfaToplami(TK_RezKF *K, int AAdet) {
    double T = 0;
    for (int I = 0; I < AAdet && I < K->RxFatura->RecordCount(); ++I)
      K->RxFatura->ReadRow(I, [&] { T += K->RxFatura->FieldByName(QStringLiteral("ARATOPLAM"))->AsFloat(); });
    return T;
  }
  QString Yazi(double ATutar) const {
    return DkRaporAmountInWords(AnaF->DkRapor)(ATutar, QStringLiteral("TL"), QStringLiteral("Kr"),
                                               QStringLiteral("TR"));
  }
};

class TKartRaporlari : public TVarsayilanRaporTesti {};
class TOnBuroListeRaporlari : public TVarsayilanRaporTesti {};
class TMuhasebeRaporlari : public TVarsayilanRaporTesti {};
class TBosListeRaporlari : public TVarsayilanRaporTesti {};
class TVarsayilanTasarimlar : public TVarsayilanRaporTesti {};

} // namespace

// The stay card's four print buttons on a stay of two guests in one room whose invoices
// go to a company: the invoice of the current row, the collective invoice of the marked
// rows, the registration card of each chosen guest and the folio, each as the clerk hands
// it over (no text cut, the room number as the guest knows it, the company's title whole).
TEST_F(TKartRaporlari, TheStayCardPrintsItsInvoicesRegistrationCardsAndFolio) {
  RAPOR_ARACI("pdftotext");
  ASSERT_TRUE(Hazirla());
  Veriler();
  TK_RezKF *K = KartAc(Rez);
  ASSERT_NE(K, nullptr);
  K->PageControl1->SetActivePage(K->TabFatura);
  Testing::Settle();
  ASSERT_EQ(K->RzFatura_Ds->RecordCount(), 2);
  const QString Unvan = QString::fromUtf8(CUnvan);

  // The invoice: seller, buyer, number, the line (on two lines), VAT, the accommodation
  // tax, the total and the total in words.
  SatirSec(K->GridFatura, QStringLiteral("DNZ2026000000001"));
  QString T = Yazdir(Dugme(K->btnFaturaYazdir), QStringLiteral("Fatura"));
  Icerir(T, {QStringLiteral("FATURA"), QStringLiteral("Deniz Turizm A.Ş."), QStringLiteral("Vergi No: 1234567890"),
             QStringLiteral("Vergi No: 9876543210"), QStringLiteral("Vergi Dairesi: Karşıyaka"),
             QStringLiteral("DNZ2026000000001"), QStringLiteral("Oda No: 101"), QStringLiteral("KDV (%20)"), Tutar(200),
             Tutar(1000), QStringLiteral("Konaklama Vergisi ") + Tutar(20),
             QStringLiteral("GENEL TOPLAM ") + Tutar(1220),
             QStringLiteral("Yalnız: ") + TK_RezKF::ToplamYaziIle(1220).trimmed(), Bugun});
  // The title and the line whole, on the lines they wrap to.
  for (const QString &Kelime : Unvan.split(QLatin1Char(' ')))
    EXPECT_TRUE(T.contains(Kelime)) << Kelime.toStdString();
  EXPECT_TRUE(T.contains(QStringLiteral("Kuzey Ege Büyük Otelcilik"))) << T.toStdString();
  EXPECT_TRUE(T.simplified().contains(QStringLiteral("Konaklama Ücreti: 3 gece oda ve kahvaltı"))) << T.toStdString();
  EXPECT_TRUE(T.contains(QStringLiteral("yatak"))) << T.toStdString();
  EXPECT_FALSE(T.contains(QStringLiteral("[101"))) << "the room and bed code";
  EXPECT_FALSE(T.contains(QStringLiteral("Minibar"))) << "only the current row is invoiced";
  EXPECT_FALSE(T.contains(DkExprErrorText()));
  EXPECT_EQ(Sayfalar(FSonPdf), 1);
  Resim(FSonPdf, QStringLiteral("Rapor_Fatura"));

  // The collective invoice of both rows: each line and VAT rate with its base and VAT in
  // the amount format, the totals, the room once.
  Tikla(K->btnBirlestirTumu);
  T = Yazdir(Dugme(K->btnTopluFaturaYazdir), QStringLiteral("TopluFatura"));
  Icerir(T, {QStringLiteral("Minibar Tüketimi"), QStringLiteral("Vergi No: 9876543210"), QStringLiteral("Oda No: 101"),
             QStringLiteral("Ara Toplam ") + Tutar(1500), QStringLiteral("KDV Toplamı ") + Tutar(250),
             QStringLiteral("Konaklama Vergisi ") + Tutar(30), QStringLiteral("GENEL TOPLAM ") + Tutar(1780),
             QStringLiteral("Yalnız: ") + TK_RezKF::ToplamYaziIle(1780).trimmed(),
             QStringLiteral("20 ") + Tutar(1000) + QLatin1Char(' ') + Tutar(200),
             QStringLiteral("10 ") + Tutar(500) + QLatin1Char(' ') + Tutar(50), QStringLiteral("Sayfa 1 / 1")});
  EXPECT_FALSE(T.contains(QStringLiteral("[101"))) << T.toStdString();
  EXPECT_FALSE(T.contains(QStringLiteral("1000,00"))) << "an amount without its format";
  EXPECT_FALSE(T.contains(QStringLiteral("Nakli Yekün"))) << "one page carries nothing forward";
  EXPECT_FALSE(T.contains(QStringLiteral("Devreden")));
  Resim(FSonPdf, QStringLiteral("Rapor_TopluFatura"));

  // The registration card: one page for each guest ticked in the chooser, the identity
  // card's serial as the identity number.
  Testing::WhenModal<TForm>([K](TForm *) {
    QTest::mouseClick(K->CheckTumunuIsaretle, Qt::LeftButton, {}, QPoint(6, K->CheckTumunuIsaretle->height() / 2));
    QTest::mouseClick(K->btnYazdirTamam, Qt::LeftButton);
  });
  T = Yazdir(Dugme(K->btnKonaklamaYazdir), QStringLiteral("KonaklamaKarti"));
  Icerir(T,
         {QStringLiteral("KONAKLAMA KARTI"), QStringLiteral("Şükrü"), QStringLiteral("Öztürk"),
          QStringLiteral("12345678950"), QStringLiteral("İsmail"), QStringLiteral("Gülşen"), QStringLiteral("Çağlar"),
          QStringLiteral("Şule"), QStringLiteral("Çanakkale"), QStringLiteral("Kimlik No: A01B23456"),
          QStringLiteral("Misafir İmzası")});
  EXPECT_EQ(Sayfalar(FSonPdf), 2);
  Resim(FSonPdf, QStringLiteral("Rapor_KonaklamaKarti"));

  // The folio while the card shows the second guest: the room owner, whose account holds
  // the movements; each movement's description once; the running balance and the totals.
  K->PageControl1->SetActivePage(K->TabKayit);
  Testing::Settle();
  SatirSec(K->GridMisafir, QStringLiteral("Gülşen Çağlar"));
  ASSERT_EQ(K->RezMus_Ds->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Gülşen"));
  K->PageControl1->SetActivePage(K->TabOdeme);
  Testing::Settle();
  T = Yazdir(Dugme(K->btnOdemeYazdir), QStringLiteral("Folio"));
  Icerir(T, {QStringLiteral("Folio"), QStringLiteral("Misafir: Şükrü Öztürk"), QStringLiteral("Oda No: 101"),
             QStringLiteral("Nolu Odada"),
             QStringLiteral("Oda Ücreti 101 Nolu Oda Oda Ücreti ") + Tutar(1220) + QLatin1Char(' ') + Tutar(0) +
                 QLatin1Char(' ') + Tutar(1220),
             // The long description on the lines it wraps to, beside its amounts.
             QStringLiteral("Ön Ödeme Peşinat: girişte nakit alınan ön ") + Tutar(0) + QLatin1Char(' ') + Tutar(500) +
                 QLatin1Char(' ') + Tutar(720),
             QStringLiteral("\nödeme, makbuz no 0042\n"),
             QStringLiteral("Genel Toplam ") + Tutar(1220) + QLatin1Char(' ') + Tutar(500) + QLatin1Char(' ') +
                 Tutar(720)});
  EXPECT_FALSE(T.contains(QStringLiteral("Misafir: Gülşen"))) << T.toStdString();
  EXPECT_FALSE(T.contains(QStringLiteral("Oda Ücreti 101 Nolu Oda Oda Ücreti 101"))) << "the description twice";
  Resim(FSonPdf, QStringLiteral("Rapor_Folio"));
}

// The collective invoice of more lines than a page holds: every page has the one invoice
// number and its page number, the lines of the earlier pages are carried forward at the
// foot of a page and at the head of the next, and the totals stand on the last page only.
TEST_F(TKartRaporlari, ACollectiveInvoiceOfManyLinesCarriesItsTotalForward) {
  RAPOR_ARACI("pdftotext");
  ASSERT_TRUE(Hazirla());
  Veriler();
  // 31 more lines of 100 + 20 % VAT to the same company, each with a number of its own.
  for (int I = 1; I <= 31; ++I)
    Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO, FATURATARIHI, FATURASAATI, VADESI, "
                            "KDVDAHIL, FATURA_KALEMI, MIKTAR, FIYAT, KDV_ORAN, ARATOPLAM, KDV_TUTARI, KV_TUTARI, "
                            "TOPLAMTUTAR, TICARIUNVAN, VERGIDAIRE, VERGINO, ADRES, ODANO, FATURA_KESILDI) VALUES "
                            "(?, ?, ?, CURRENT_DATE, '18:00', CURRENT_DATE, 1, ?, 1, 120, 20, 100, 20, 0, 120, ?, "
                            "'Karşıyaka', '9876543210', 'Atatürk Cad. No: 12 İzmir', '[101_1]', 0)"),
             {800 + I, Rez, QStringLiteral("EK%1").arg(I, 3, 10, QLatin1Char('0')), QStringLiteral("Minibar %1").arg(I),
              QString::fromUtf8(CUnvan)});
  TK_RezKF *K = KartAc(Rez);
  ASSERT_NE(K, nullptr);
  K->PageControl1->SetActivePage(K->TabFatura);
  Testing::Settle();
  ASSERT_EQ(K->RzFatura_Ds->RecordCount(), 33);
  Tikla(K->btnBirlestirTumu);
  ASSERT_EQ(K->RxFatura->RecordCount(), 33);
  Yazdir(Dugme(K->btnTopluFaturaYazdir), QStringLiteral("TopluFatura33"));
  ASSERT_EQ(Sayfalar(FSonPdf), 2);
  RxIlk(K);
  const QString Numara = K->RxFatura->FieldByName(QStringLiteral("FATURANO"))->AsString();
  QStringList S;
  for (int P = 1; P <= 2; ++P)
    S << Arac(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(P),
                                            QStringLiteral("-l"), QString::number(P), FSonPdf, QStringLiteral("-")})
             .simplified();
  // The first marked line's number on both pages, no other line's.
  for (int P = 0; P < 2; ++P) {
    SCOPED_TRACE(P + 1);
    EXPECT_TRUE(S[P].contains(QStringLiteral("Fatura No: ") + Numara)) << S[P].toStdString();
    EXPECT_TRUE(S[P].contains(QStringLiteral("Vergi Dairesi: Karşıyaka"))) << S[P].toStdString();
    EXPECT_EQ(S[P].count(QStringLiteral("EK0")) + S[P].count(QStringLiteral("DNZ2026")), 1) << S[P].toStdString();
    EXPECT_TRUE(S[P].contains(QStringLiteral("Sayfa %1 / 2").arg(P + 1))) << S[P].toStdString();
  }
  // The first page's 20 lines carried forward; the totals on the second page only.
  const double Sayfa1 = SayfaToplami(K, 20);
  EXPECT_TRUE(S[0].contains(QStringLiteral("Nakli Yekün: ") + Tutar(Sayfa1))) << S[0].toStdString();
  EXPECT_FALSE(S[0].contains(QStringLiteral("GENEL TOPLAM")));
  EXPECT_FALSE(S[0].contains(QStringLiteral("Yalnız")));
  EXPECT_TRUE(S[1].contains(QStringLiteral("Önceki Sayfadan Devreden: ") + Tutar(Sayfa1))) << S[1].toStdString();
  EXPECT_FALSE(S[1].contains(QStringLiteral("Nakli Yekün")));
  EXPECT_TRUE(S[1].contains(QStringLiteral("GENEL TOPLAM ") + Tutar(1780 + 31 * 120))) << S[1].toStdString();
  EXPECT_TRUE(S[1].contains(QStringLiteral("20 ") + Tutar(1000 + 31 * 100) + QLatin1Char(' ') + Tutar(200 + 31 * 20)))
      << S[1].toStdString();
  Resim(FSonPdf, QStringLiteral("Rapor_TopluFatura33"));
  Resim(FSonPdf, QStringLiteral("Rapor_TopluFatura33_2"), 2);
}

// Every list's default report on the hotel's data: its title, the company, the rows the
// list shows and its totals.
TEST_F(TOnBuroListeRaporlari, TheFrontOfficeListsPrintTheirRowsAndTotals) {
  RAPOR_ARACI("pdftotext");
  ASSERT_TRUE(Hazirla());
  Veriler();
  const QString Baslik = QStringLiteral("KONAKLAMA YERİ ") + DateToStr(Date()) + QStringLiteral(" GÜNÜ KAYIT ÖRNEĞİ");
  const QMap<QString, QStringList> Beklenen{
      {QStringLiteral("MusteriListe.dkrp"),
       {QStringLiteral("Şükrü Öztürk"), QStringLiteral("Gülşen Çağlar"), QStringLiteral("12345678950"),
        QStringLiteral("ÇANAKKALE GELİBOLU"), QStringLiteral("Kayıt Sayısı: 2")}},
      {QStringLiteral("maliyerapor.dkrp"), {QStringLiteral("Rapor Tarihi: ") + Bugun, Tutar(500)}},
      // The nightly price under "Gecelik Ücret", the stay's under "Toplam Ücret".
      {QStringLiteral("rezervasyonliste.dkrp"),
       {QStringLiteral("Giriş Yaptı"), QStringLiteral("Şükrü Öztürk"), Tutar(406.67) + QLatin1Char(' ') + Tutar(1220),
        QStringLiteral("Gecelik Ücret Toplam Ücret")}},
      {QStringLiteral("rezervasyonliste1.dkrp"),
       {QStringLiteral("Rez. No:"), QStringLiteral("Oda Ücreti"), QStringLiteral("Peşinat"),
        QStringLiteral("Genel Toplam ") + Tutar(1220) + QLatin1Char(' ') + Tutar(500),
        QStringLiteral("Bakiye: ") + Tutar(720)}},
      // Both guests of the room, each in the bed of its own.
      {QStringLiteral("RezervasyonKontrol.dkrp"),
       {QStringLiteral("101 » Y-1 «"), QStringLiteral("Şükrü Öztürk"), QStringLiteral("101 » Y-2 «"),
        QStringLiteral("Gülşen Çağlar")}},
      {QStringLiteral("bosodayatak.dkrp"), {QStringLiteral("101")}},
      {QStringLiteral("FaturaRaporu.dkrp"),
       {QStringLiteral("DNZ2026000000001"), QStringLiteral("DNZ2026000000002"), QStringLiteral("Kuzey Ege Büyük"),
        QStringLiteral("DNZ2026000000001 ") + Bugun + QStringLiteral(" 101 "),
        QStringLiteral("Genel Toplam ") + Tutar(1500) + QLatin1Char(' ') + Tutar(250) + QLatin1Char(' ') + Tutar(30) +
            QLatin1Char(' ') + Tutar(1780)}},
      {QStringLiteral("GunlukDolulukList.dkrp"),
       {QStringLiteral("Rapor Tarihi: ") + Bugun, QStringLiteral("Şükrü Öztürk"), QStringLiteral("Genel Toplamlar"),
        QStringLiteral("Genel Toplam")}},
      {QStringLiteral("SilinenKayitLog.dkrp"),
       {QStringLiteral("Ayşe Kaya"), QStringLiteral("RESEPSİYON-1"), QStringLiteral("Çift kayıt silindi")}},
      {QStringLiteral("Btm_1.dkrp"),
       {QStringLiteral("Şükrü Öztürk"), QStringLiteral("Nüfus Cüzdanı"), QStringLiteral("A01B23456"),
        QStringLiteral("Kayıt Sayısı: 2")}},
      {QStringLiteral("Btm_2.dkrp"),
       {QStringLiteral("Gülşen Çağlar"), QStringLiteral("Oğuz"), QStringLiteral("Şule"), QStringLiteral("Öğretmen"),
        QStringLiteral("İnönü Cad. No: 4 Gelibolu")}},
      {QStringLiteral("Konaklama_1.dkrp"),
       {Baslik, QStringLiteral("1 101 Şükrü Öztürk İsmail Gönül Çanakkale"),
        QStringLiteral("2 101 Gülşen Çağlar Oğuz")}},
      {QStringLiteral("Konaklama_2.dkrp"), {Baslik, QStringLiteral("ÇANAKKALE GELİBOLU")}},
  };
  int Denenen = 0;
  for (const TListe &L : Listeler()) {
    const QString Dosya = QString::fromLatin1(L.Dosya);
    if (!Beklenen.contains(Dosya))
      continue;
    SCOPED_TRACE(L.Dosya);
    const QString T = Yazdir(L.Ac(), QFileInfo(Dosya).baseName());
    Icerir(T, QStringList{QString::fromUtf8(L.Baslik), QStringLiteral("Deniz Turizm A.Ş."),
                          QStringLiteral("Yazdırma Tarihi:"), QStringLiteral("Sayfa: 1")} +
                  Beklenen.value(Dosya));
    EXPECT_FALSE(T.contains(DkExprErrorText()));
    EXPECT_FALSE(T.contains(QStringLiteral("ERROR")));
    EXPECT_FALSE(T.contains(QStringLiteral("Kayıt bulunamadı.")));
    // A period no date was chosen for is left out.
    EXPECT_FALSE(T.contains(QStringLiteral(": -"))) << T.toStdString();
    EXPECT_FALSE(T.contains(QStringLiteral("[101"))) << T.toStdString();
    if (Dosya == QLatin1String("Konaklama_1.dkrp"))
      Resim(FSonPdf, QStringLiteral("Rapor_Konaklama_1"));
    if (Dosya == QLatin1String("RezervasyonKontrol.dkrp"))
      Resim(FSonPdf, QStringLiteral("Rapor_RezervasyonKontrol"));
    ++Denenen;
  }
  EXPECT_EQ(Denenen, Beklenen.size());
  // The room finder's summary.
  AnaF->MenuItem(QStringLiteral("YOtelRaporu1"))->Click();
  Testing::Settle();
  A_OdaAraF->PageControlSol->SetActivePage(A_OdaAraF->TabOzet);
  Testing::Settle();
  const QString T = Yazdir(Dugme(A_OdaAraF->btnOzetYazdir), QStringLiteral("otelozet"));
  Icerir(T, {QStringLiteral("Otel Durum Özeti"), QStringLiteral("Toplam Oda"), QStringLiteral("Tarih Aralığı:"),
             QStringLiteral("BOŞ YATAK VE ODA"), QStringLiteral("1 Tek Kişilik Boş Yatak")});
  // The grid's heading row and its section marks are no rows of the paper, and nothing is
  // counted.
  EXPECT_FALSE(T.contains(QStringLiteral("S/N"))) << T.toStdString();
  EXPECT_FALSE(T.contains(QStringLiteral("==="))) << T.toStdString();
  EXPECT_FALSE(T.contains(QStringLiteral("Kayıt Sayısı"))) << T.toStdString();
}

// The accounting lists, and the receipts of the cards opened from them: the movement card,
// the stay's payment card and the cash card.
TEST_F(TMuhasebeRaporlari, TheAccountingListsAndCardsPrintTheirData) {
  RAPOR_ARACI("pdftotext");
  ASSERT_TRUE(Hazirla());
  Veriler();
  const QMap<QString, QStringList> Beklenen{
      {QStringLiteral("CariListe.dkrp"),
       {QStringLiteral("C-900 Ömer Işık Güneş Tekstil Ltd. Şti. Toptancı İZMİR ÇİĞLİ Çiğli 5550001112")}},
      {QStringLiteral("CariBakiye.dkrp"),
       {QStringLiteral("C-900"), Tutar(1500) + QLatin1Char(' ') + Tutar(750) + QLatin1Char(' ') + Tutar(750),
        QStringLiteral("Genel Toplam ") + Tutar(2720) + QLatin1Char(' ') + Tutar(1250) + QLatin1Char(' ') +
            Tutar(1470) + QStringLiteral(" Borç")}},
      {QStringLiteral("CariHrListe.dkrp"),
       {QStringLiteral("TH-001"), QStringLiteral("Peşin satış"), QStringLiteral("Ömer Işık"),
        QStringLiteral("Genel Toplam ") + Tutar(2720) + QLatin1Char(' ') + Tutar(1250),
        QStringLiteral("Bakiye: ") + Tutar(1470), QStringLiteral("Bakiye Türü: Borç")}},
      {QStringLiteral("KasaHrListe.dkrp"),
       {QStringLiteral("TH-002"), QStringLiteral("İşlem Türü Toplamları"),
        QStringLiteral("Nakit ") + Tutar(1250) + QLatin1Char(' ') + Tutar(1500),
        QStringLiteral("Genel Toplam ") + Tutar(1250) + QLatin1Char(' ') + Tutar(1500)}},
      {QStringLiteral("KasaRaporu.dkrp"),
       {QStringLiteral("KS-0042"), QStringLiteral("Günlük kasa girişi"), QStringLiteral("Devreden Gelir:"),
        QStringLiteral("Genel Toplam ") + Tutar(400) + QLatin1Char(' ') + Tutar(0),
        QStringLiteral("Kasa Toplamı: ") + Tutar(400)}},
      {QStringLiteral("CekSenetRaporu.dkrp"),
       {QStringLiteral("ÇK-00123"), QStringLiteral("Müşteri Çeki"), QStringLiteral("Portföy"), Tutar(3250),
        QStringLiteral("Güneş Tekstil Ltd. Şti."), QStringLiteral("Toplamlar")}},
      {QStringLiteral("BankaBakiye.dkrp"),
       {QStringLiteral("Ziraat Bankası Bodrum Pos Hesabı TR120001"),
        QStringLiteral("Genel Toplam ") + Tutar(0) + QLatin1Char(' ') + Tutar(970)}},
      {QStringLiteral("bankahareket.dkrp"),
       {QStringLiteral("POS-77"), QStringLiteral("Ömer Işık"), Tutar(970),
        QStringLiteral("Genel Toplam ") + Tutar(970) + QLatin1Char(' ') + Tutar(0),
        QStringLiteral("Bakiye: ") + Tutar(970)}},
      {QStringLiteral("BankaProvizyon.dkrp"),
       {QStringLiteral("POS-77"), QStringLiteral("Tek Çekim"),
        QStringLiteral("Genel Toplam ") + Tutar(970) + QLatin1Char(' ') + Tutar(30) + QLatin1Char(' ') + Tutar(1000)}},
  };
  int Denenen = 0;
  for (const TListe &L : Listeler()) {
    const QString Dosya = QString::fromLatin1(L.Dosya);
    if (!Beklenen.contains(Dosya))
      continue;
    SCOPED_TRACE(L.Dosya);
    const QString T = Yazdir(L.Ac(), QFileInfo(Dosya).baseName());
    Icerir(T, QStringList{QString::fromUtf8(L.Baslik), QStringLiteral("Deniz Turizm A.Ş."),
                          QStringLiteral("Yazdırma Tarihi:"), QStringLiteral("Sayfa: 1")} +
                  Beklenen.value(Dosya));
    EXPECT_FALSE(T.contains(DkExprErrorText()));
    EXPECT_FALSE(T.contains(QStringLiteral("Kayıt bulunamadı.")));
    ++Denenen;
  }
  EXPECT_EQ(Denenen, Beklenen.size());

  // The account movement's card from its list (F8), and its receipt.
  TF_CariHrF *L = ListeAc("YCariHareketListesi1", F_CariHrF);
  ASSERT_NE(L, nullptr);
  SatirSec(L->DKRXDBGrid1, QStringLiteral("TH-002"));
  Tus(L->DKRXDBGrid1, Qt::Key_F8);
  ASSERT_NE(K_CariHrF, nullptr);
  EXPECT_FALSE(Testing::SaveScreenshot(K_CariHrF->grab(), QStringLiteral("K_CariHr_Yazdir.png")).isEmpty());
  QString T = Yazdir(Dugme(K_CariHrF->btnYazdir), QStringLiteral("CariHr"));
  Icerir(T, {QStringLiteral("TAHSİLAT MAKBUZU"), QStringLiteral("C-900 Ömer Işık"),
             QStringLiteral("Güneş Tekstil Ltd. Şti."), QStringLiteral("TH-002"), QStringLiteral("Nakit"),
             QStringLiteral("Tutar: ") + Tutar(750), QStringLiteral("Yalnız: ") + Yazi(750).trimmed(),
             QStringLiteral("Teslim Eden Teslim Alan")});
  Resim(FSonPdf, QStringLiteral("Rapor_CariHr"));
  delete K_CariHrF;
  Testing::Settle();
  // The stay's payment from the same list opens the payment card: the same receipt.
  L = ListeAc("YCariHareketListesi1", F_CariHrF);
  SatirSec(L->DKRXDBGrid1, QStringLiteral("OD-2"));
  Tus(L->DKRXDBGrid1, Qt::Key_F8);
  ASSERT_NE(K_OdemeF, nullptr);
  EXPECT_FALSE(Testing::SaveScreenshot(K_OdemeF->grab(), QStringLiteral("K_Odeme_Yazdir.png")).isEmpty());
  T = Yazdir(Dugme(K_OdemeF->btnYazdir), QStringLiteral("Odeme"));
  Icerir(T, {QStringLiteral("TAHSİLAT MAKBUZU"), QStringLiteral("Şükrü Öztürk"), QStringLiteral("OD-2"),
             QStringLiteral("Tutar: ") + Tutar(500), QStringLiteral("Yalnız: ") + Yazi(500).trimmed(),
             QStringLiteral("Açıklama: Peşinat: girişte nakit alınan ön ödeme, makbuz no 0042\n")});
  // The cash movement from the cash report: the cash receipt.
  TF_KasaHrRapF *K = ListeAc("YKasaHareketRaporu1", F_KasaHrRapF);
  ASSERT_NE(K, nullptr);
  SatirSec(K->DKRXDBGrid1, QStringLiteral("KS-0042"));
  Tus(K->DKRXDBGrid1, Qt::Key_F8);
  ASSERT_NE(K_KasaHrF, nullptr);
  EXPECT_FALSE(Testing::SaveScreenshot(K_KasaHrF->grab(), QStringLiteral("K_KasaHr_Yazdir.png")).isEmpty());
  T = Yazdir(Dugme(K_KasaHrF->btnYazdir), QStringLiteral("KasaMakbuz"));
  Icerir(T, {QStringLiteral("KASA TAHSİLAT MAKBUZU"), QStringLiteral("KS-0042"), QStringLiteral("Günlük kasa girişi"),
             QStringLiteral("Resepsiyon"), QStringLiteral("Tutar: ") + Tutar(400),
             QStringLiteral("Yalnız: ") + Yazi(400).trimmed()});
  Resim(FSonPdf, QStringLiteral("Rapor_KasaMakbuz"));
}

// The statements of a company's account: the account's title where a person's name is
// empty, long descriptions wrapped in their column, and the movement report's totals by
// kind on a page of their own without the list's column header over them. The cash report
// wraps a long description and prints its carry-over as 0,00 when there is none.
TEST_F(TMuhasebeRaporlari, AStatementOfACompanyNamesItByItsTitle) {
  RAPOR_ARACI("pdftotext");
  ASSERT_TRUE(Hazirla());
  Veriler();
  const QString Aciklama = QStringLiteral("Oda Ücreti ve Minibar Tüketimi (2 Kişi).");
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, FLAG) VALUES (910, 'C-910', ?, 0)"),
           {QString::fromUtf8(CUnvan)});
  // 13 movements: the rows fill the first page, the totals by kind stand on the second.
  for (int I = 1; I <= 13; ++I)
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, KAYIT_TARIHI, KAYIT_SAATI, EVRAK_NO, BORC, ALACAK, "
                            "ISLEM_TURU, ACIKLAMA1) VALUES (?, 910, CURRENT_DATE, '11:00', ?, ?, ?, ?, ?)"),
             {1000 + I, QStringLiteral("KT-%1").arg(I, 3, 10, QLatin1Char('0')), I % 2 ? 0 : 250, I % 2 ? 250 : 0,
              I % 3 == 0 ? 2 : 1, Aciklama});
  Calistir(QStringLiteral("INSERT INTO KASAHR (BLKODU, TARIHI, SAATI, EVRAK_NO, GRUBU, ACIKLAMA, GDTUT) VALUES "
                          "(2, CURRENT_DATE, '12:00', 'KS-0043', 'Resepsiyon', ?, 150)"),
           {QStringLiteral("Kuru temizleme ve çamaşırhane hizmeti ödemesi, Mayıs ayı")});

  // The account statement: the title in the name's column, on the lines it wraps to.
  QString T = Yazdir(ListeYazdir(ListeAc("YCariHareketListesi1", F_CariHrF)->ToolButtonYazdir),
                     QStringLiteral("CariHrListeSirket"));
  const QString Duz = T.simplified();
  EXPECT_TRUE(T.contains(QStringLiteral("C-910 Kuzey Ege Büyük"))) << T.toStdString();
  for (const char *Kelime : {"Otelcilik", "Turizm", "İnşaat", "Ticaret", "AŞ"})
    EXPECT_TRUE(Duz.contains(QString::fromUtf8(Kelime))) << Kelime;
  EXPECT_TRUE(T.contains(QStringLiteral("Oda Ücreti ve Minibar"))) << T.toStdString();
  Resim(FSonPdf, QStringLiteral("Rapor_CariHrListe"));

  // The movement report: rows on the first pages, the totals by kind after them; a page that
  // holds no row has no column header of the rows.
  Yazdir(ListeYazdir(ListeAc("YHareketIslemRaporu1", F_KasaHrF)->ToolButtonYazdir), QStringLiteral("KasaHrListeSirket"));
  const int N = Sayfalar(FSonPdf);
  bool AyriSayfa = false;
  for (int P = 1; P <= N; ++P) {
    const QString S = Arac(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(P),
                                                         QStringLiteral("-l"), QString::number(P), FSonPdf,
                                                         QStringLiteral("-")})
                          .simplified();
    const bool Satir = S.contains(QStringLiteral("KT-")) || S.contains(QStringLiteral("TH-")) ||
                       S.contains(QStringLiteral("OD-"));
    EXPECT_EQ(S.contains(QStringLiteral("Cari Kodu Adı Soyadı Evrak No")), Satir) << "page " << P << ": " << S.toStdString();
    if (!Satir && S.contains(QStringLiteral("İşlem Türü Toplamları")))
      AyriSayfa = true;
  }
  EXPECT_TRUE(AyriSayfa) << "the data gave no page of the totals alone (" << N << " pages)";
  Resim(FSonPdf, QStringLiteral("Rapor_KasaHrListe_Son"), N);

  // The cash report: the long description whole, on two lines; the carry-over 0,00.
  T = Yazdir(ListeYazdir(ListeAc("YKasaHareketRaporu1", F_KasaHrRapF)->ToolButtonYazdir), QStringLiteral("KasaRaporuUzun"));
  for (const char *Kelime : {"Kuru", "temizleme", "çamaşırhane", "hizmeti", "ödemesi,", "Mayıs", "ayı"})
    EXPECT_TRUE(T.contains(QString::fromUtf8(Kelime))) << Kelime;
  Icerir(T, {QStringLiteral("Devreden Gelir: ") + Tutar(0), QStringLiteral("Devreden Gider: ") + Tutar(0),
             QStringLiteral("Devir Toplamı: ") + Tutar(0)});
}

// On a hotel without data every list prints its frame (title, company, column header, page
// footer) and "Kayıt bulunamadı."; the room finder's summary always has its rows.
TEST_F(TBosListeRaporlari, EveryListOfAnEmptyHotelPrintsItsFrameAndNoRecord) {
  RAPOR_ARACI("pdftotext");
  ASSERT_TRUE(Hazirla());
  for (const TListe &L : Listeler()) {
    SCOPED_TRACE(L.Dosya);
    const QString T = Yazdir(L.Ac(), QStringLiteral("Bos_") + QFileInfo(QString::fromLatin1(L.Dosya)).baseName());
    Icerir(T, {QString::fromUtf8(L.Baslik), QStringLiteral("Deniz Turizm A.Ş."), QStringLiteral("Kayıt bulunamadı."),
               QStringLiteral("Yazdırma Tarihi:"), QStringLiteral("Sayfa: 1")});
    EXPECT_FALSE(T.contains(DkExprErrorText()));
    EXPECT_EQ(Sayfalar(FSonPdf), 1);
    if (QLatin1String(L.Dosya) == QLatin1String("KasaHrListe.dkrp"))
      Resim(FSonPdf, QStringLiteral("Rapor_Bos_KasaHrListe"));
  }
}

// The 31 slots' default reports are the 30 designs the build writes; each opens in the
// program's designer and is saved back (Ctrl+S) byte for byte.
TEST_F(TVarsayilanTasarimlar, EveryDesignOpensInTheDesignerAndIsSavedBackUnchanged) {
  ASSERT_TRUE(Hazirla());
  const QStringList Slotlar = RaporAyarlariSatirlari();
  ASSERT_EQ(Slotlar.size(), 31);
  QStringList Dosyalar;
  for (const QString &S : Slotlar)
    if (!Dosyalar.contains(S.section(QLatin1Char('='), 1)))
      Dosyalar << S.section(QLatin1Char('='), 1);
  ASSERT_EQ(Dosyalar.size(), 30);
  for (const QString &D : Dosyalar) {
    SCOPED_TRACE(D.toStdString());
    const QString Yol = gDkZenvaraGenel->DefDizaynDizini() + D;
    QFile F(Yol);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly)) << "the build wrote no " << D.toStdString();
    const QByteArray Once = F.readAll();
    F.close();
    bool Acildi = false;
    Testing::WhenModal<TDizaynAnaF>([&](TDizaynAnaF *Z) {
      Acildi = Z->Filename == Yol && Z->ActiveReport && !Z->ActiveReport->Children().isEmpty();
      QApplication::setActiveWindow(Z);
      // The folio's design as the designer opens it: the page beside the inspector, the
      // window within the screen.
      if (D == QLatin1String("foliorap.dkrp")) {
        Testing::Settle();
        EXPECT_TRUE(Z->screen()->availableGeometry().contains(Z->frameGeometry()));
        EXPECT_GE(Z->width(), std::min(Z->screen()->availableGeometry().width() - 8, 260 + Z->DsnStage1->width()));
        EXPECT_FALSE(Testing::SaveScreenshot(Z->grab(), QStringLiteral("Tasarim_Folio_Acilis.png")).isEmpty());
      }
      if (D == QLatin1String("Fatura.dkrp")) {
        Z->resize(1280, 900);
        Testing::Settle();
        EXPECT_FALSE(Testing::SaveScreenshot(Z->grab(), QStringLiteral("Tasarim_Fatura.png")).isEmpty());
      }
      Z->DsnStage1->setFocus();
      QTest::keyClick(Z->DsnStage1, Qt::Key_S, Qt::ControlModifier);
      QTest::mouseClick(Z->findChild<QWidget *>(QStringLiteral("BtnKapat")), Qt::LeftButton);
    });
    AnaF->DkRapor->Dizayn(Yol);
    EXPECT_TRUE(Acildi);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_TRUE(F.readAll() == Once) << "saved back otherwise";
  }
}

// A default design changed in the designer from the report menu ("Aktif Raporu Tasarla"):
// the moved control keeps its place in the file and the report prints as before.
TEST_F(TVarsayilanTasarimlar, ADesignChangedInTheDesignerKeepsTheChangeAndPrints) {
  RAPOR_ARACI("pdftotext");
  ASSERT_TRUE(Hazirla());
  Veriler();
  TF_CariF *F = ListeAc("YCariListe1", F_CariF);
  ASSERT_NE(F, nullptr);
  const QString Yol = gDkZenvaraGenel->DefDizaynDizini() + QStringLiteral("CariListe.dkrp");
  bool Tasindi = false;
  Testing::WhenModal<TDizaynAnaF>([&](TDizaynAnaF *Z) {
    QApplication::setActiveWindow(Z);
    // The company's field chosen in the component list, moved 5 pixels to the right.
    QComboBox *C = Z->ComboBox1;
    const int I = C->findText(QStringLiteral("QRDBText1"));
    ASSERT_GE(I, 0);
    C->showPopup();
    ASSERT_TRUE(Testing::WaitFor([C] { return C->view()->isVisible(); }));
    QTest::mouseClick(C->view()->viewport(), Qt::LeftButton, {},
                      C->view()->visualRect(C->model()->index(I, 0)).center());
    Testing::Settle();
    ASSERT_EQ(Z->DsnStage1->Targets().size(), 1);
    Z->DsnStage1->setFocus();
    QTest::keyClick(Z->DsnStage1, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    Tasindi = Z->DsnStage1->Targets().first()->Left() == 5;
    QTest::keyClick(Z->DsnStage1, Qt::Key_S, Qt::ControlModifier);
    QTest::mouseClick(Z->findChild<QWidget *>(QStringLiteral("BtnKapat")), Qt::LeftButton);
  });
  Tikla(F->ToolButtonYazdir, true);
  ShellTest::RaporMenusundenSec(QStringLiteral("Aktif Raporu Tasarla"));
  Testing::Settle();
  EXPECT_TRUE(Tasindi);
  TComponent Sahip;
  const QList<TDkrpComponent *> Sayfalar = LoadDkrpReport(Yol, &Sahip);
  TComponent *Alan = Sahip.FindComponent(QStringLiteral("Report1"));
  ASSERT_NE(Alan, nullptr);
  TDkrpComponent *Sirket = nullptr;
  std::function<void(TDkrpComponent *)> Ara = [&](TDkrpComponent *K) {
    if (K->Name() == QLatin1String("QRDBText1"))
      Sirket = K;
    for (TDkrpComponent *A : K->Children())
      Ara(A);
  };
  for (TDkrpComponent *P : Sayfalar)
    Ara(P);
  ASSERT_NE(Sirket, nullptr);
  EXPECT_EQ(Sirket->Left(), 5);
  EXPECT_NEAR(Sirket->FloatProp(QStringLiteral("Size.Left"), 0), 5 * 25.4 / 96, 0.01);
  Icerir(Yazdir(ListeYazdir(F->ToolButtonYazdir), QStringLiteral("CariListeDegisti")),
         {QStringLiteral("Deniz Turizm A.Ş."), QStringLiteral("Güneş Tekstil Ltd. Şti.")});
}
