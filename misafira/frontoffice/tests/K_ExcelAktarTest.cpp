// The guest import from a spreadsheet inside the running program: workbooks written with
// libxlsxwriter, the mapping typed into the grid by keys, the import started with its
// button and its warning answered; what it stored is read back with isql-fb. The checks
// before the import, the conversions and the row errors on "Hatalar", the update of a
// known guest by identity or passport number, the mapping file and the form storage kept
// over a close, and the menu item with its refusal beside the guest card.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/dkrapor/DkExcelU.h"
#include "misafira/frontoffice/K_ExcelAktarU.h"
#include "misafira/frontoffice/K_MusteriU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/QtPrinters.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <xlsxwriter.h>

namespace {

// A cell of a written sheet: a text, or a date (a number in the date format).
struct TEaHucre {
  QString Metin;
  QDate Tarih;
  TEaHucre(const char *AMetin = "") : Metin(QString::fromUtf8(AMetin)) {}
  TEaHucre(const QDate &ATarih) : Tarih(ATarih) {}
};
using TEaSatir = QList<TEaHucre>;

class K_ExcelAktarTesti : public K_RezKFixture::K_RezKartTesti {
protected:
  void SetUp() override {
    K_RezKartTesti::SetUp();
    // The warning "Dikkat" before every import: recorded, answered with DikkatCevabi; any
    // other message box is recorded into Kutular and closed with OK.
    QObject::connect(&FDikkat, &QTimer::timeout, [this] {
      auto *Kutu = dynamic_cast<TForm *>(QApplication::activeModalWidget());
      auto *M = Kutu ? Kutu->findChild<TLabel *>(QStringLiteral("Message")) : nullptr;
      if (!M || Kutu == FCevaplanan || !Kutu->isVisible())
        return;
      FCevaplanan = Kutu;
      const bool Dikkat = Kutu->windowTitle() == QStringLiteral("Dikkat");
      (Dikkat ? Dikkatler : Kutular) << M->Caption();
      if (auto *B = Kutu->findChild<QAbstractButton *>(Dikkat ? DikkatCevabi : QStringLiteral("OK")))
        QTest::mouseClick(B, Qt::LeftButton);
    });
    FDikkat.start(5);
  }
  void TearDown() override {
    FDikkat.stop();
    delete K_ExcelAktarF;
    K_RezKartTesti::TearDown();
  }

  // The form as the menu makes it, shown without its own modal loop.
  TK_ExcelAktarF *Ac() {
    Genel::FormAcModal(K_ExcelAktarF, false);
    if (!K_ExcelAktarF)
      return nullptr;
    K_ExcelAktarF->Show();
    Testing::ActivateWindow(K_ExcelAktarF);
    return K_ExcelAktarF;
  }

  // A workbook of one sheet in the program folder; an empty text is a cell left empty.
  static QString Kitap(const char *AAd, const QList<TEaSatir> &ASatirlar) {
    const QString Yol = Testing::Home() + QString::fromLatin1(AAd);
    lxw_workbook *Wb = workbook_new(QFile::encodeName(Yol).constData());
    lxw_worksheet *Ws = workbook_add_worksheet(Wb, nullptr);
    lxw_format *Tarih = workbook_add_format(Wb);
    format_set_num_format(Tarih, "dd.mm.yyyy");
    for (int R = 0; R < ASatirlar.size(); ++R)
      for (int C = 0; C < ASatirlar[R].size(); ++C) {
        const TEaHucre &H = ASatirlar[R][C];
        if (H.Tarih.isValid()) {
          lxw_datetime D{H.Tarih.year(), H.Tarih.month(), H.Tarih.day(), 0, 0, 0};
          worksheet_write_datetime(Ws, lxw_row_t(R), lxw_col_t(C), &D, Tarih);
        } else if (!H.Metin.isEmpty()) {
          worksheet_write_string(Ws, lxw_row_t(R), lxw_col_t(C), H.Metin.toUtf8().constData(), nullptr);
        }
      }
    EXPECT_EQ(workbook_close(Wb), LXW_NO_ERROR);
    return Yol;
  }

  // Keys to the focused control (the form when none of its controls has the focus).
  static QWidget *Odak(QWidget *AForm) {
    QWidget *W = QApplication::focusWidget();
    return W && W->window() == AForm->window() ? W : AForm;
  }
  static void Tus(QWidget *AForm, Qt::Key AKey, Qt::KeyboardModifiers AMod = Qt::NoModifier) {
    QTest::keyClick(Odak(AForm), AKey, AMod);
    Testing::Settle();
  }
  // Types the text one character a key (Turkish letters as the keyboard sends them).
  static void Yaz(QWidget *AForm, const QString &AMetin) {
    for (const QChar C : AMetin) {
      const ushort U = C.toUpper().unicode();
      const Qt::Key K = U >= 'A' && U <= 'Z' ? Qt::Key(Qt::Key_A + (U - 'A')) : Qt::Key_unknown;
      QTest::sendKeyEvent(QTest::Press, Odak(AForm), K, QString(C), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, Odak(AForm), K, QString(C), Qt::NoModifier);
    }
    Testing::Settle();
  }
  // Takes a control with Tab as the user does (at most one round of the form).
  static void Git(TK_ExcelAktarF *F, QWidget *AHedef) {
    if (QApplication::activeWindow() != F)
      Testing::ActivateWindow(F);
    AHedef->setFocus();
    Testing::Settle();
    ASSERT_TRUE(AHedef->hasFocus() || AHedef->isAncestorOf(QApplication::focusWidget()));
  }
  static void DosyaYaz(TK_ExcelAktarF *F, const QString &AYol) {
    Git(F, F->FilenameEdit1);
    Tus(F, Qt::Key_A, Qt::ControlModifier);
    Tus(F, Qt::Key_Delete);
    QTest::keyClicks(Odak(F), AYol);
    ASSERT_EQ(F->FilenameEdit1->Text(), AYol);
  }

  // The grid row of a guest column, by its place in the table.
  static int Sira(TK_ExcelAktarF *F, const QString &AAlan) {
    TDataSet *D = F->RxTransfer;
    int Bulunan = -1;
    for (int I = 0; I < D->RecordCount() && Bulunan < 0; ++I)
      D->ReadRow(I, [&] {
        if (D->FieldByName(QStringLiteral("ALANADI"))->AsString() == AAlan)
          Bulunan = I;
      });
    return Bulunan;
  }
  // Moves the grid to the row of AAlan and to the column ASutun (0 Alan .. 3 Excel Sütunu)
  // by keys.
  static void Hucreye(TK_ExcelAktarF *F, const QString &AAlan, int ASutun) {
    Git(F, F->DBGrid1);
    const int Hedef = Sira(F, AAlan);
    ASSERT_GE(Hedef, 0) << AAlan.toStdString();
    Tus(F, Qt::Key_Home, Qt::ControlModifier);
    for (int I = 0; I < Hedef; ++I)
      Tus(F, Qt::Key_Down);
    while (F->DBGrid1->SelectedIndex() > ASutun)
      Tus(F, Qt::Key_Left);
    while (F->DBGrid1->SelectedIndex() < ASutun)
      Tus(F, Qt::Key_Right);
    Testing::Settle();
    ASSERT_EQ(F->RxTransfer->FieldByName(QStringLiteral("ALANADI"))->AsString(), AAlan);
    ASSERT_EQ(F->DBGrid1->SelectedIndex(), ASutun);
  }
  // A column marked with the apostrophe and given its letters as typed (empty: none).
  static void Esle(TK_ExcelAktarF *F, const QString &AAlan, const QString &AHarf) {
    Hucreye(F, AAlan, 2);
    Yaz(F, QStringLiteral("'"));
    if (!AHarf.isEmpty())
      Harf(F, AAlan, AHarf);
  }
  static void Harf(TK_ExcelAktarF *F, const QString &AAlan, const QString &AHarf) {
    Hucreye(F, AAlan, 3);
    Yaz(F, AHarf);
    Tus(F, Qt::Key_Return);
    Tus(F, Qt::Key_Down);
    Testing::Settle();
  }
  // The mapping row of AAlan: "X"-mark and letters ("X|A", "|").
  static QString Esleme(TK_ExcelAktarF *F, const QString &AAlan) {
    TDataSet *D = F->RxTransfer;
    QString S;
    const int I = Sira(F, AAlan);
    if (I >= 0)
      D->ReadRow(I, [&] {
        S = D->FieldByName(QStringLiteral("AKTAR"))->DisplayText() + QLatin1Char('|') +
            D->FieldByName(QStringLiteral("EXCELALANI"))->AsString();
      });
    return S;
  }
  void Aktar(TK_ExcelAktarF *F) {
    Mesajlar.clear();
    QTest::mouseClick(F->BtnAktar, Qt::LeftButton);
    Testing::Settle();
  }

  // What isql-fb reads from the hotel database (the program's connection closed for it).
  QString Isql(const QString &ASorgu) {
    if (D_Genel && D_Genel->Ana_DB->Connected())
      D_Genel->Ana_DB->Close();
    QProcess P;
    P.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                                        QStringLiteral("-user"), Testing::CUser, QStringLiteral("-password"),
                                        Testing::CPassword, Yol});
    if (!P.waitForStarted(10000)) {
      ADD_FAILURE() << "isql-fb did not start";
      return QString();
    }
    P.write((QStringLiteral("SET LIST ON;\n") + ASorgu + QStringLiteral(";\nQUIT;\n")).toUtf8());
    P.closeWriteChannel();
    P.waitForFinished(30000);
    const QString Hata = QString::fromUtf8(P.readAllStandardError());
    EXPECT_TRUE(Hata.trimmed().isEmpty()) << Hata.toStdString();
    return QString::fromUtf8(P.readAllStandardOutput());
  }
  // isql's list output as "COLUMN=value" lines, blanks squeezed.
  static QStringList Liste(const QString &AMetin) {
    QStringList L;
    for (QString S : AMetin.split(QLatin1Char('\n'))) {
      S = S.simplified();
      if (S.isEmpty())
        continue;
      const qsizetype B = S.indexOf(QLatin1Char(' '));
      L << (B < 0 ? S + QLatin1Char('=') : S.left(B) + QLatin1Char('=') + S.mid(B + 1));
    }
    return L;
  }
  int MisafirSayisi() { return Oku(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")).toInt(); }

  QStringList Dikkatler, Kutular;
  QString DikkatCevabi = QStringLiteral("Yes");

private:
  QTimer FDikkat;
  QPointer<TForm> FCevaplanan;
};

const QString CTamamlandi = QStringLiteral("Aktarım işlemi tamamlandı");
const QString CTamamlanamadi = QStringLiteral("Aktarım işlemi tamamlanamadı !\r\nLütfen Aktarılacak alanları "
                                              "işaretleyiniz (Aktar \"X\")");
const QString CProblem = QStringLiteral("Aktarım sırasında bazı problemler meydana geldi. Hatalar sayfasında bu "
                                        "hataları görebilirsiniz.");

} // namespace

TEST_F(K_ExcelAktarTesti, ThreeGuestsOfAWorkbookAreAddedWithTheirConversions) {
  ASSERT_TRUE(GirisYap());
  const int Once = MisafirSayisi();
  const QString Dosya = Kitap("misafirler.xlsx", {{"Adı", "Soyadı", "Cinsiyet", "Medeni", "Doğum"},
                                                  {"Ayşe", "Kaya", "Bayan", "Evli", QDate(1980, 3, 15)},
                                                  {"Fatma", "Demir", "bayan", "Evli", "02.01.1975"},
                                                  {"Zeynep", "Çelik", "BAYAN", "Evli", ""}});
  TK_ExcelAktarF *F = Ac();
  ASSERT_NE(F, nullptr);
  // The form as it opens: the defaults, every guest column in its row, the errors page hidden.
  EXPECT_TRUE(F->CheckBASLIK->Checked());
  EXPECT_FALSE(F->CheckPERKOD->Checked());
  EXPECT_EQ(F->SpinCLSY->Value(), 1);
  EXPECT_EQ(F->RadioGroupExcelTuru->ItemIndex(), 0);
  EXPECT_EQ(F->RxTransfer->RecordCount(), TK_ExcelAktarF::AlanListesi().size());
  EXPECT_EQ(F->RxTransfer->RecordCount(), 48);
  EXPECT_EQ(TK_ExcelAktarF::SutunHarfleri().size(), 78);
  EXPECT_FALSE(F->TabHatalar->TabVisible());
  EXPECT_EQ(Esleme(F, QStringLiteral("OZEL_KOD3")), QStringLiteral("|"));

  DosyaYaz(F, Dosya);
  // The letters typed in lower case and as Turkish letters are stored as plain capitals.
  Esle(F, QStringLiteral("ADI"), QStringLiteral("a"));
  Esle(F, QStringLiteral("SOYADI"), QStringLiteral("b"));
  Esle(F, QStringLiteral("CINSIYET"), QStringLiteral("ç"));
  Esle(F, QStringLiteral("N_MEDENIHAL"), QStringLiteral("d"));
  Esle(F, QStringLiteral("N_DOGTAR"), QStringLiteral("e"));
  EXPECT_EQ(Esleme(F, QStringLiteral("ADI")), QStringLiteral("X|A"));
  EXPECT_EQ(Esleme(F, QStringLiteral("CINSIYET")), QStringLiteral("X|C"));
  EXPECT_EQ(Esleme(F, QStringLiteral("N_DOGTAR")), QStringLiteral("X|E"));
  // Rows cannot be added: Down on the last row and Insert leave the table as it is.
  Hucreye(F, QStringLiteral("OZEL_KOD3"), 0);
  Tus(F, Qt::Key_Down);
  Tus(F, Qt::Key_Insert);
  Testing::Settle();
  EXPECT_EQ(F->RxTransfer->RecordCount(), 48);
  EXPECT_EQ(F->RxTransfer->State(), dsBrowse);
  Hucreye(F, QStringLiteral("ADI"), 3);
  F->resize(640, 560);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("K_ExcelAktar_esleme.png")).isEmpty());

  // While the rows are read: the form and its close action disabled, the gauge up to the
  // rows after the heading (looked at between two rows).
  struct {
    bool Goruldu = false, FormAcik = true, KapatAcik = true;
    int Azami = -1;
  } Aktarirken;
  std::function<void()> Bak = [&] {
    if (F->Gauge1->isVisible()) {
      Aktarirken = {true, F->isEnabled(), F->kapat->Enabled(), F->Gauge1->maximum()};
      return;
    }
    if (Mesajlar.isEmpty())
      QTimer::singleShot(0, Bak);
  };
  QTimer::singleShot(0, Bak);
  Aktar(F);
  EXPECT_TRUE(Aktarirken.Goruldu);
  EXPECT_FALSE(Aktarirken.FormAcik);
  EXPECT_FALSE(Aktarirken.KapatAcik);
  EXPECT_EQ(Aktarirken.Azami, 2);
  EXPECT_TRUE(F->kapat->Enabled());
  ASSERT_EQ(Dikkatler.size(), 1);
  EXPECT_EQ(Dikkatler[0], QStringLiteral("Bu işlemi yapmadan önce diğer kullanıcıların bağlı olmadıklarından emin "
                                         "olun!..\nAksi taktirde problemle karşılaşabilirsiniz!...\nDevam etmek "
                                         "istiyor musunuz?"));
  EXPECT_EQ(Mesajlar, QStringList{CTamamlandi});
  EXPECT_FALSE(F->TabHatalar->TabVisible());
  EXPECT_FALSE(F->Gauge1->isVisible());
  EXPECT_TRUE(F->isEnabled());
  EXPECT_FALSE(F->DkExcel1->Active());
  EXPECT_EQ(MisafirSayisi(), Once + 3);
  EXPECT_EQ(Liste(Isql(QStringLiteral("SELECT ADI, SOYADI, CINSIYET, N_MEDENIHAL, N_DOGTAR, KAYDEDEN, KARALISTE, "
                                      "PASIF FROM MUSTERI WHERE KAYDEDEN IS NOT NULL ORDER BY BLKODU"))),
            (QStringList{"ADI=Ayşe", "SOYADI=Kaya", "CINSIYET=1", "N_MEDENIHAL=1", "N_DOGTAR=1980-03-15",
                         "KAYDEDEN=SYSDBA", "KARALISTE=0", "PASIF=0",
                         "ADI=Fatma", "SOYADI=Demir", "CINSIYET=1", "N_MEDENIHAL=1", "N_DOGTAR=1975-01-02",
                         "KAYDEDEN=SYSDBA", "KARALISTE=0", "PASIF=0",
                         "ADI=Zeynep", "SOYADI=Çelik", "CINSIYET=1", "N_MEDENIHAL=1", "N_DOGTAR=<null>",
                         "KAYDEDEN=SYSDBA", "KARALISTE=0", "PASIF=0"}));
}

TEST_F(K_ExcelAktarTesti, TheConversionsAndTheRowErrorsOnHatalar) {
  ASSERT_TRUE(GirisYap());
  const int Once = MisafirSayisi();
  // Without a heading row; "Erkek" fails its row, the letters CA name no column.
  const QString Dosya = Kitap("donusum.xlsx", {{"Ali", "Veli", "Bay", "Bekar", "not 1"},
                                               {"Can", "Erkek", "Erkek", "Evli", "not 2"},
                                               {"Ece", "Bir", "1", "bekar", "not 3"},
                                               {"", "Adsiz", "Bay", "Evli", ""}});
  TK_ExcelAktarF *F = Ac();
  ASSERT_NE(F, nullptr);
  DosyaYaz(F, Dosya);
  Git(F, F->CheckBASLIK);
  Tus(F, Qt::Key_Space);
  ASSERT_FALSE(F->CheckBASLIK->Checked());
  Esle(F, QStringLiteral("ADI"), QStringLiteral("A"));
  Esle(F, QStringLiteral("SOYADI"), QStringLiteral("B"));
  Esle(F, QStringLiteral("CINSIYET"), QStringLiteral("C"));
  Esle(F, QStringLiteral("N_MEDENIHAL"), QStringLiteral("D"));
  Esle(F, QStringLiteral("ACIKLAMA1"), QStringLiteral("ca"));
  EXPECT_EQ(Esleme(F, QStringLiteral("ACIKLAMA1")), QStringLiteral("X|CA"));
  Aktar(F);
  EXPECT_EQ(Mesajlar, (QStringList{CProblem, CTamamlandi}));
  // The rows listed: the column CA of every row, the conversion of "Erkek" alone in Turkish
  // with the column's caption (its row cancelled before the next starts), the missing name
  // of the last.
  const QStringList Hatalar = F->MemoHata->Lines();
  ASSERT_EQ(Hatalar.size(), 5) << Hatalar.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Hatalar[0], QStringLiteral("1\tCA Geçersiz sütun"));
  EXPECT_EQ(Hatalar[1], QStringLiteral("Cinsiyeti alanına yazılan 'Erkek' geçerli bir tam sayı değil."));
  EXPECT_EQ(Hatalar[2], QStringLiteral("3\tCA Geçersiz sütun"));
  EXPECT_EQ(Hatalar[3], QStringLiteral("4\tCA Geçersiz sütun"));
  EXPECT_EQ(Hatalar[4], QStringLiteral("Satır: 4\tÜyenin Adını girmelisiniz."));
  EXPECT_TRUE(F->TabHatalar->TabVisible());
  EXPECT_EQ(F->PageControl1->ActivePage(), F->TabHatalar);
  F->resize(640, 560);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("K_ExcelAktar_hatalar.png")).isEmpty());
  EXPECT_EQ(MisafirSayisi(), Once + 2);
  EXPECT_EQ(Liste(Isql(QStringLiteral("SELECT ADI, CINSIYET, N_MEDENIHAL, ACIKLAMA1 FROM MUSTERI WHERE KAYDEDEN IS NOT "
                                      "NULL ORDER BY BLKODU"))),
            (QStringList{"ADI=Ali", "CINSIYET=0", "N_MEDENIHAL=2", "ACIKLAMA1=<null>", "ADI=Ece", "CINSIYET=1",
                         "N_MEDENIHAL=2", "ACIKLAMA1=<null>"}));
}

TEST_F(K_ExcelAktarTesti, AKnownIdentityOrPassportNumberUpdatesOnlyTheMappedColumns) {
  ASSERT_TRUE(GirisYap());
  const qint64 Bilinen = Misafir(QStringLiteral("Eski"), QStringLiteral("Ad"), QStringLiteral("12345678901"),
                                 {{QStringLiteral("N_DOGTAR"), QDate(1970, 1, 1)},
                                  {QStringLiteral("N_BABAADI"), QStringLiteral("Hasan")},
                                  {QStringLiteral("MESLEGI"), QStringLiteral("Öğretmen")},
                                  {QStringLiteral("CINSIYET"), 0}});
  const qint64 Pasaportlu = Misafir(QStringLiteral("John"), QStringLiteral("Smith"), QVariant(),
                                    {{QStringLiteral("PAS_NO"), QStringLiteral("U1234567")},
                                     {QStringLiteral("N_BABAADI"), QStringLiteral("Jack")}});
  const int Once = MisafirSayisi();
  const QString Dosya = Kitap("guncelle.xlsx", {{"Adı", "Soyadı", "TC", "Doğum", "Baba", "Pasaport"},
                                                {"Yeni", "Soyad", "12345678901", "", "", ""},
                                                {"Johnny", "Smith", "", QDate(1990, 5, 6), "James", "U1234567"},
                                                {"Numarasız", "Misafir", "", "", "Ömer", ""}});
  TK_ExcelAktarF *F = Ac();
  ASSERT_NE(F, nullptr);
  DosyaYaz(F, Dosya);
  Git(F, F->CheckPERKOD);
  Tus(F, Qt::Key_Space);
  ASSERT_TRUE(F->CheckPERKOD->Checked());
  Esle(F, QStringLiteral("ADI"), QStringLiteral("A"));
  Esle(F, QStringLiteral("SOYADI"), QStringLiteral("B"));
  // The identity number only given its letter: the import marks it.
  Harf(F, QStringLiteral("N_TCKIMLIKNO"), QStringLiteral("C"));
  EXPECT_EQ(Esleme(F, QStringLiteral("N_TCKIMLIKNO")), QStringLiteral("|C"));
  Esle(F, QStringLiteral("N_DOGTAR"), QStringLiteral("D"));
  Esle(F, QStringLiteral("N_BABAADI"), QStringLiteral("E"));
  Esle(F, QStringLiteral("PAS_NO"), QStringLiteral("F"));
  // Calc as the engine: the workbook is read the same way.
  const auto Dugmeler = F->RadioGroupExcelTuru->findChildren<QRadioButton *>();
  ASSERT_EQ(Dugmeler.size(), 2);
  Git(F, Dugmeler[0]);
  Tus(F, Qt::Key_Down);
  ASSERT_EQ(F->RadioGroupExcelTuru->ItemIndex(), 1);
  Aktar(F);
  EXPECT_EQ(F->DkExcel1->ExcelTuru(), OOExcel);
  EXPECT_EQ(Mesajlar, QStringList{CTamamlandi});
  EXPECT_EQ(Esleme(F, QStringLiteral("N_TCKIMLIKNO")), QStringLiteral("X|C"));
  // One new guest, the one without a number.
  EXPECT_EQ(MisafirSayisi(), Once + 1);
  const QString Sorgu = QStringLiteral("SELECT ADI, SOYADI, N_DOGTAR, COALESCE(N_BABAADI, '') AS BABA, MESLEGI, "
                                       "CINSIYET, DEGISTIREN, IIF(DEGISTIRME_TARIHI IS NULL, 0, 1) AS DEGISTI "
                                       "FROM MUSTERI WHERE BLKODU=%1");
  // The empty date cell kept the date, the empty text cell emptied the text; the columns
  // not mapped stay.
  EXPECT_EQ(Liste(Isql(Sorgu.arg(Bilinen))),
            (QStringList{"ADI=Yeni", "SOYADI=Soyad", "N_DOGTAR=1970-01-01", "BABA=", "MESLEGI=Öğretmen", "CINSIYET=0",
                         "DEGISTIREN=SYSDBA", "DEGISTI=1"}));
  EXPECT_EQ(Liste(Isql(Sorgu.arg(Pasaportlu))),
            (QStringList{"ADI=Johnny", "SOYADI=Smith", "N_DOGTAR=1990-05-06", "BABA=James", "MESLEGI=<null>",
                         "CINSIYET=<null>", "DEGISTIREN=SYSDBA", "DEGISTI=1"}));
  EXPECT_EQ(Liste(Isql(QStringLiteral("SELECT ADI, N_BABAADI, KAYDEDEN, DEGISTIREN FROM MUSTERI WHERE "
                                      "SOYADI='Misafir'"))),
            (QStringList{"ADI=Numarasız", "N_BABAADI=Ömer", "KAYDEDEN=SYSDBA", "DEGISTIREN=<null>"}));
}

TEST_F(K_ExcelAktarTesti, TheChecksBeforeTheImportAndTheRunsThatImportNothing) {
  ASSERT_TRUE(GirisYap());
  const int Once = MisafirSayisi();
  TK_ExcelAktarF *F = Ac();
  ASSERT_NE(F, nullptr);
  // No file, a missing file, a marked column without letters, the warning answered No.
  Aktar(F);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Excel dosyasını belirtiniz...")});
  EXPECT_TRUE(F->FilenameEdit1->hasFocus());
  const QString Yok = Testing::Home() + QStringLiteral("yok.xlsx");
  DosyaYaz(F, Yok);
  Aktar(F);
  EXPECT_EQ(Mesajlar, QStringList{Yok + QStringLiteral("\r\nisimli dosya bulunamadı...")});
  const QString Baslik = Kitap("baslik.xlsx", {{"Adı", "Soyadı"}});
  DosyaYaz(F, Baslik);
  Esle(F, QStringLiteral("SOYADI"), QString());
  // A marked row without letters and one with letters in their colours; the others white.
  Esle(F, QStringLiteral("ADI"), QStringLiteral("A"));
  auto Renk = [F](const char *AAlan) {
    return F->DBGrid1->model()->index(Sira(F, QString::fromLatin1(AAlan)), 1).data(Qt::BackgroundRole).value<QColor>();
  };
  EXPECT_EQ(Renk("SOYADI"), QColor(0xFF, 0xE6, 0xE6));
  EXPECT_EQ(Renk("ADI"), QColor(0xEA, 0xF4, 0xFB));
  EXPECT_NE(Renk("SERINO"), Renk("ADI"));
  EXPECT_NE(Renk("SERINO"), Renk("SOYADI"));
  Aktar(F);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("\"Soyadı\" Excel Sutun değerini belirtiniz...")});
  EXPECT_TRUE(Dikkatler.isEmpty());
  Harf(F, QStringLiteral("SOYADI"), QStringLiteral("B"));
  DikkatCevabi = QStringLiteral("No");
  Aktar(F);
  EXPECT_EQ(Dikkatler.size(), 1);
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_FALSE(F->DkExcel1->Active());

  // A heading row alone: nothing to import, the flag stays clear.
  DikkatCevabi = QStringLiteral("Yes");
  Aktar(F);
  EXPECT_EQ(Mesajlar, QStringList{CTamamlanamadi});
  EXPECT_FALSE(F->TabHatalar->TabVisible());

  // No column marked: every row lists both names and nothing is stored.
  Hucreye(F, QStringLiteral("ADI"), 2);
  Yaz(F, QStringLiteral("'"));
  EXPECT_EQ(Esleme(F, QStringLiteral("ADI")), QStringLiteral("|A"));
  Hucreye(F, QStringLiteral("SOYADI"), 2);
  Yaz(F, QStringLiteral("'"));
  EXPECT_EQ(Esleme(F, QStringLiteral("SOYADI")), QStringLiteral("|B"));
  // A double click on another column leaves the mark; on "Aktar" it toggles it.
  const QRect Ad = F->DBGrid1->visualRect(F->DBGrid1->model()->index(Sira(F, QStringLiteral("SOYADI")), 1));
  QTest::mouseDClick(F->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, Ad.center());
  Testing::Settle();
  EXPECT_EQ(Esleme(F, QStringLiteral("SOYADI")), QStringLiteral("|B"));
  const QRect Isaret = F->DBGrid1->visualRect(F->DBGrid1->model()->index(Sira(F, QStringLiteral("SOYADI")), 2));
  QTest::mouseDClick(F->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, Isaret.center());
  Testing::Settle();
  EXPECT_EQ(Esleme(F, QStringLiteral("SOYADI")), QStringLiteral("X|B"));
  QTest::mouseDClick(F->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, Isaret.center());
  Testing::Settle();
  EXPECT_EQ(Esleme(F, QStringLiteral("SOYADI")), QStringLiteral("|B"));
  DosyaYaz(F, Kitap("isaretsiz.xlsx", {{"Adı", "Soyadı"}, {"Ali", "Veli"}, {"Ayşe", "Kaya"}}));
  Aktar(F);
  EXPECT_EQ(Mesajlar, (QStringList{CProblem, CTamamlanamadi}));
  EXPECT_EQ(F->MemoHata->Lines(),
            (QStringList{QStringLiteral("Satır: 2\tÜyenin Adını girmelisiniz."),
                         QStringLiteral("Satır: 2\tÜyenin Soyadını girmelisiniz."),
                         QStringLiteral("Satır: 3\tÜyenin Adını girmelisiniz."),
                         QStringLiteral("Satır: 3\tÜyenin Soyadını girmelisiniz.")}));
  EXPECT_TRUE(F->TabHatalar->TabVisible());
  EXPECT_EQ(MisafirSayisi(), Once);
}

TEST_F(K_ExcelAktarTesti, TheMappingFileAndTheFormStorageReadBackAfterClosing) {
  ASSERT_TRUE(GirisYap());
  TK_ExcelAktarF *F = Ac();
  ASSERT_NE(F, nullptr);
  const QString Dosya = Kitap("kalici.xlsx", {{"Adı"}});
  DosyaYaz(F, Dosya);
  Git(F, F->CheckPERKOD);
  Tus(F, Qt::Key_Space);
  Git(F, F->SpinCLSY);
  Tus(F, Qt::Key_Up);
  Tus(F, Qt::Key_Up);
  ASSERT_EQ(F->SpinCLSY->Value(), 3);
  Esle(F, QStringLiteral("ADI"), QStringLiteral("ı"));
  Esle(F, QStringLiteral("OZEL_KOD2"), QStringLiteral("bz"));
  Harf(F, QStringLiteral("EMAIL"), QStringLiteral("Ş"));
  // Esc closes the form.
  Git(F, F->DBGrid1);
  Tus(F, Qt::Key_Escape);
  ASSERT_FALSE(F->isVisible());
  const QString Ini = gDkZenvaraGenel->IniDizini() + QStringLiteral("ExcelTransfer.Ini");
  ASSERT_TRUE(QFile::exists(Ini));
  delete K_ExcelAktarF;
  ASSERT_EQ(K_ExcelAktarF, nullptr);

  // A row of the file that is no longer a guest column stays.
  QFile Ek(Ini);
  ASSERT_TRUE(Ek.open(QIODevice::Append));
  Ek.write("\r\n[RecNo99]\r\nAKTAR=1\r\nALANADI=ESKI_ALAN\r\nACIKLAMA=Eski^BAlan\r\nEXCELALANI=Z\r\n");
  Ek.close();
  F = Ac();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(Esleme(F, QStringLiteral("ADI")), QStringLiteral("X|I"));
  EXPECT_EQ(Esleme(F, QStringLiteral("OZEL_KOD2")), QStringLiteral("X|BZ"));
  EXPECT_EQ(Esleme(F, QStringLiteral("EMAIL")), QStringLiteral("|S"));
  EXPECT_EQ(Esleme(F, QStringLiteral("SOYADI")), QStringLiteral("|"));
  EXPECT_EQ(Esleme(F, QStringLiteral("ESKI_ALAN")), QStringLiteral("X|Z"));
  EXPECT_EQ(F->RxTransfer->RecordCount(), 49);
  EXPECT_EQ(Sira(F, QStringLiteral("ADI")), 0);
  EXPECT_EQ(F->FilenameEdit1->Text(), Dosya);
  EXPECT_TRUE(F->CheckPERKOD->Checked());
  EXPECT_TRUE(F->CheckBASLIK->Checked());
  EXPECT_EQ(F->SpinCLSY->Value(), 3);
}

TEST_F(K_ExcelAktarTesti, TheMenuItemOpensTheFormModallyAndIsRefusedBesideTheGuestCard) {
  ASSERT_TRUE(GirisYap());
  TMenuItem *Item = AnaF->MenuItem(QStringLiteral("YExeldenAktar1"));
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->Caption(), QStringLiteral("Excelden Veri Transferi"));
  bool Acildi = false;
  Testing::WhenModal<TK_ExcelAktarF>([&](TK_ExcelAktarF *F) {
    Acildi = true;
    EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("Excel den Veri Transferi"));
    EXPECT_EQ(F->Caption(), AnaF->Caption());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : F, Qt::Key_Escape);
  });
  Item->Click();
  Testing::Settle();
  EXPECT_TRUE(Acildi);
  EXPECT_EQ(K_ExcelAktarF, nullptr);

  AnaF->MenuItem(QStringLiteral("YMisafirKayit1"))->Click();
  Testing::Settle();
  ASSERT_NE(K_MusteriF, nullptr);
  Mesajlar.clear();
  Item->Click();
  Testing::Settle();
  EXPECT_EQ(Kutular, QStringList{QStringLiteral("Lütfen Misafir Kayıt Formunu Kapatınız")});
  EXPECT_EQ(K_ExcelAktarF, nullptr);
}
