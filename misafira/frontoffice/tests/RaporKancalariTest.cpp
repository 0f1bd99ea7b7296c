// The main form's report hooks inside the running program: the slot and default report of a
// print button through its drop-down menu and through the button itself, a missing report
// file, the data sets and parameters by their report names, the field catalogue against
// the data sets it names, the guest choice of the registration card and the print buttons
// of the lists and cards that open the report menu. The report runs are recorded.
#include "misafira/frontoffice/tests/K_RezKFixture.h"
#include "misafira/shell/tests/RaporKatalogOku.h"

#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/RaporSecU.h"
#include "dklib/dkrapor/files/DkRaporSlotU.h"
#include "misafira/frontoffice/A_OdaAraU.h"
#include "misafira/frontoffice/F_FaturaRapU.h"
#include "misafira/frontoffice/F_GunlukDolulukU.h"
#include "misafira/frontoffice/F_KalanlarU.h"
#include "misafira/frontoffice/F_MaliU.h"
#include "misafira/frontoffice/F_MusteriU.h"
#include "misafira/frontoffice/F_RezervasyonU.h"
#include "misafira/shell/F_DeleteLogU.h"
#include "misafira/shell/tests/RaporParametreFixture.h"
#include "platform/ui/ActnList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "misafira/shell/tests/RaporMenusu.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSet>

namespace {

using namespace K_RezKFixture;

struct TRaporCalismasi {
  QString Dosya, Islem, Slot;
  int KonaklamaSatiri = -1;
  int Kopya = 0;
  bool KalanlarIzgarasiGorunur = true;
};

class TKayitliCalisma : public TDkRaporRunForm {
public:
  explicit TKayitliCalisma(QList<TRaporCalismasi> *AListe) : FListe(AListe) {}
  void Execute() override {
    TRaporCalismasi C{FileName, Process, FDkRaporComponent->PrintingReportSettingFile};
    TDataSet *D = nullptr;
    FDkRaporComponent->DoGetDataSet(QStringLiteral("KONAKLAMA"), D);
    if (D)
      C.KonaklamaSatiri = D->RecordCount();
    C.Kopya = 1;
    FDkRaporComponent->DoGetPrinterCopies(C.Kopya);
    if (F_KalanlarF)
      C.KalanlarIzgarasiGorunur = F_KalanlarF->DKRXDBGrid1->isVisible();
    FListe->append(C);
  }
  TComponent *FindRunComponent(const QString &) override { return nullptr; }

private:
  QList<TRaporCalismasi> *FListe;
};

class TRaporKancalariTesti : public K_RezKartTesti {
protected:
  void SetUp() override {
    K_RezKartTesti::SetUp();
    FEski = DkRaporHooks();
    DkRaporHooks().CreateRunForm = [this] { return new TKayitliCalisma(&Calismalar); };
    DkRaporHooks().Design = [this](TDkRapor *, const QString &ADosya) { Tasarlanan << ADosya; };
  }
  void TearDown() override {
    DkRaporHooks() = FEski;
    delete F_KalanlarF;
    delete F_FaturaRapF;
    delete F_MusteriF;
    delete F_MaliF;
    delete F_GunlukDolulukF;
    delete F_DeleteLogF;
    delete A_OdaAraF;
    delete F_RezervasyonF;
    delete K_RezervasyonF;
    SonRaporAyarDosyasi.clear();
    K_RezKartTesti::TearDown();
  }
  // Signed in; every information message is recorded and taken (no box shows).
  bool Giris() {
    if (!GirisYap())
      return false;
    BilgiMesajlariniAl();
    return true;
  }
  // A report file in the design folder.
  static QString RaporDosyasi(const QString &AAd) {
    const QString Yol = gDkZenvaraGenel->DefDizaynDizini() + AAd;
    QDir().mkpath(gDkZenvaraGenel->DefDizaynDizini());
    QFile F(Yol);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("rapor");
    return Yol;
  }
  // The report menu's item, chosen by keyboard in the menu that is up.
  static void MenuSec(const QString &ACaption) {
    ShellTest::RaporMenusundenSec(ACaption);
    Testing::Settle();
  }
  static void Tikla(QWidget *W) {
    QApplication::setActiveWindow(W->window());
    QTest::mouseClick(W, Qt::LeftButton, {}, QPoint(4, W->height() / 2));
    Testing::Settle();
  }
  static TDataSet *Veri(const char *AAd) {
    TDataSet *D = nullptr;
    AnaF->DkRapor->DoGetDataSet(QString::fromLatin1(AAd), D);
    return D;
  }
  static QString Parametre(const char *AAd) {
    QString V;
    TComponent *C = nullptr;
    AnaF->DkRapor->DoGetParam(C, QString::fromLatin1(AAd), V);
    return V;
  }
  QList<TRaporCalismasi> Calismalar;
  QStringList Tasarlanan;
  TDkRaporHooks FEski;
};

} // namespace

TEST_F(TRaporKancalariTesti, ThePopupAndTheButtonUseTheirOwnSlotsAndTheSameDefaultAndAMissingReportStopsTheRun) {
  ASSERT_TRUE(Giris());
  const QString Rapor = RaporDosyasi(QStringLiteral("CariListe.dkrp"));
  // A list form "F_CariF" with its print button: drop-down menu and press.
  auto *Form = new TForm(AnaF);
  Form->SetName(QStringLiteral("F_CariF"));
  auto *Bar = new TToolBar(Form);
  Bar->SetName(QStringLiteral("ToolBar1"));
  Bar->SetParent(Form);
  Bar->SetShowCaptions(true);
  Bar->SetButtonWidth(80);
  auto *Kapat = new TToolButton(Form);
  Kapat->SetName(QStringLiteral("ToolButtonKapat"));
  Kapat->SetParent(Bar);
  Kapat->SetCaption(QStringLiteral("Kapat"));
  auto *B = new TToolButton(Form);
  B->SetName(QStringLiteral("ToolButtonYazdir"));
  B->SetParent(Bar);
  B->SetCaption(QStringLiteral("Yazdır"));
  B->SetStyle(tbsDropDown);
  B->SetDropdownMenu(AnaF->PopupOzelRapor);
  B->OnClick = [B](TObject *) { AnaF->ToolButtonRaporClick(B); };
  Form->resize(400, 120);
  Form->Show();
  Testing::Settle();
  const QString Ini = gDkZenvaraGenel->IniDizini();
  auto Ok = [B] {
    QApplication::setActiveWindow(B->window());
    QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(B->width() - 4, B->height() / 2));
  };

  Ok();
  MenuSec(QStringLiteral("Yazdır"));
  ASSERT_EQ(Calismalar.size(), 1);
  EXPECT_EQ(Calismalar[0].Dosya, Rapor);
  EXPECT_EQ(Calismalar[0].Islem, QStringLiteral("Print"));
  EXPECT_EQ(Calismalar[0].Slot, Ini + QStringLiteral("F_CariF_ToolButtonYazdir.ini"));
  EXPECT_EQ(SonRaporAyarDosyasi, Ini + QStringLiteral("F_CariF_ToolButtonYazdir.ini"));
  EXPECT_EQ(Calismalar[0].Kopya, 1);
  // A slot with its own default report and copies: the menu's runs follow it.
  const QString Diger = RaporDosyasi(QStringLiteral("CariListe2.dkrp"));
  {
    QFile F(Ini + QStringLiteral("F_CariF_ToolButtonYazdir.ini"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(QStringLiteral("%1|A\r\n[def]%2|B\r\n[*]COPY=3\r\n").arg(Rapor, Diger).toUtf8());
  }
  Calismalar.clear();
  Ok();
  MenuSec(QStringLiteral("Yazdır"));
  ASSERT_EQ(Calismalar.size(), 1);
  EXPECT_EQ(Calismalar[0].Dosya, Diger);
  EXPECT_EQ(Calismalar[0].Kopya, 3);
  // "Aktif Raporu Tasarla" opens the slot's report in the designer.
  Ok();
  MenuSec(QStringLiteral("Aktif Raporu Tasarla"));
  EXPECT_EQ(Tasarlanan, QStringList{Diger});
  // "Ayarlar" opens the report chooser on the slot: the button's default first, then the
  // slot's reports.
  QStringList Satirlar;
  bool Acildi = false;
  Testing::WhenModal<TRaporSecF>([&](TRaporSecF *S) {
    Acildi = true;
    for (const TDkRaporSlotRow &R : S->Rows())
      Satirlar << R.Path;
    QTest::keyClick(S, Qt::Key_Escape);
  });
  Ok();
  MenuSec(QStringLiteral("Ayarlar"));
  EXPECT_TRUE(Testing::WaitFor([&] { return Acildi; }));
  EXPECT_EQ(Satirlar, (QStringList{Rapor, Rapor, Diger}));
  QFile::remove(Ini + QStringLiteral("F_CariF_ToolButtonYazdir.ini"));
  // The other runs of the menu.
  const struct {
    const char *Madde, *Islem;
  } Maddeler[] = {{"Ön İzleme", "Preview"}, {"Email Olarak Gönder", "EMail"}, {"PDF Olarak Kaydet", "PDF"}};
  for (const auto &M : Maddeler) {
    SCOPED_TRACE(M.Madde);
    Calismalar.clear();
    Ok();
    MenuSec(QString::fromUtf8(M.Madde));
    ASSERT_EQ(Calismalar.size(), 1);
    EXPECT_EQ(Calismalar[0].Islem, QString::fromLatin1(M.Islem));
    EXPECT_EQ(Calismalar[0].Dosya, Rapor);
  }

  // The button itself: its slot has no "_" between the names, the same default report.
  Calismalar.clear();
  QApplication::setActiveWindow(Form);
  QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
  Testing::Settle();
  ASSERT_EQ(Calismalar.size(), 1);
  EXPECT_EQ(Calismalar[0].Dosya, Rapor);
  EXPECT_EQ(Calismalar[0].Slot, Ini + QStringLiteral("F_CariFToolButtonYazdir.ini"));

  // Without the report file: its quoted name, a line break, the message; nothing runs.
  Calismalar.clear();
  Mesajlar.clear();
  QFile::remove(Rapor);
  Ok();
  MenuSec(QStringLiteral("Yazdır"));
  EXPECT_TRUE(Calismalar.isEmpty());
  EXPECT_EQ(Mesajlar, QStringList{QLatin1Char('"') + Rapor + QStringLiteral("\"\r\nRapor Dosyası Bulunamadı!!..")});
  delete Form;
}

TEST_F(TRaporKancalariTesti, TheDataSetsAndParametersByNameFollowTheFormsThatServeThem) {
  ASSERT_TRUE(Giris());
  // The stay card closed: no invoice rows, no error.
  EXPECT_EQ(Veri("FATURA"), nullptr);
  EXPECT_EQ(Veri("KONAKLAMA"), nullptr);
  EXPECT_EQ(Veri("GENEL"), D_Genel->Ayar_Ds);
  EXPECT_EQ(Veri("SIRKET"), D_Genel->Ayar_Ds);
  EXPECT_EQ(Veri("BILINMEYEN"), nullptr);

  // The reservation list open, the rack active: the rack's reserved list.
  AnaF->MenuItem(QStringLiteral("YRezervasyonListesi1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_RezervasyonF, nullptr);
  EXPECT_EQ(Veri("REZERVASYON"), F_RezervasyonF->Arama_Q);
  Genel::FormAc(K_RezervasyonF);
  Testing::Settle();
  ASSERT_NE(K_RezervasyonF, nullptr);
  ASSERT_EQ(AnaF->ActiveMDIChild(), K_RezervasyonF);
  EXPECT_EQ(Veri("REZERVASYON"), K_RezervasyonF->RezerveListeMemoryData);

  // The delete log while it is open.
  Genel::FormAc(F_DeleteLogF);
  Testing::Settle();
  ASSERT_NE(F_DeleteLogF, nullptr);
  EXPECT_EQ(Veri("DELETELOG"), F_DeleteLogF->DeleteLog_Q);

  // The room finder's summary and rooms while it is open, also behind another form; none
  // once it is closed.
  EXPECT_EQ(Veri("OTELOZET"), nullptr);
  EXPECT_EQ(Veri("ODAVEYATAK"), nullptr);
  Genel::FormAc(A_OdaAraF);
  Testing::Settle();
  ASSERT_NE(A_OdaAraF, nullptr);
  // (The summary as its paper prints it: the finder's rows without their heading row.)
  TDataSet *Ozet = Veri("OTELOZET");
  ASSERT_NE(Ozet, nullptr);
  EXPECT_EQ(Ozet->RecordCount(), A_OdaAraF->Ozet_T->RecordCount() - 1);
  EXPECT_EQ(Veri("ODAVEYATAK"), A_OdaAraF->RxMemData);
  Genel::FormAc(F_DeleteLogF);
  Testing::Settle();
  ASSERT_NE(AnaF->ActiveMDIChild(), A_OdaAraF);
  EXPECT_NE(Veri("OTELOZET"), nullptr);
  EXPECT_EQ(Veri("ODAVEYATAK"), A_OdaAraF->RxMemData);
  Tikla(A_OdaAraF->btnKapat);
  ASSERT_TRUE(Testing::WaitFor([] { return A_OdaAraF == nullptr; }));
  EXPECT_EQ(Veri("OTELOZET"), nullptr);
  EXPECT_EQ(Veri("ODAVEYATAK"), nullptr);

  // The in-house list: its rows only while it is the active form, its heading while open.
  EXPECT_TRUE(Parametre("KONAKLAMABASLIK").isEmpty());
  AnaF->MenuItem(QStringLiteral("YOtelde1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_KalanlarF, nullptr);
  EXPECT_EQ(Veri("KALANLAR"), F_KalanlarF->Arama_Q);
  // The heading date the clerk types into the list's edit "DkKonakBas".
  auto *Baslik = dynamic_cast<TDateEdit *>(F_KalanlarF->FindComponent(QStringLiteral("DkKonakBas")));
  ASSERT_NE(Baslik, nullptr);
  F_KalanlarF->PageControl1->SetActivePage(F_KalanlarF->TabFILTRE2);
  QApplication::setActiveWindow(F_KalanlarF->window());
  Testing::Settle();
  Baslik->setFocus();
  Baslik->selectAll();
  QTest::keyClick(Baslik, Qt::Key_Delete);
  QTest::keyClicks(Baslik, QStringLiteral("14.03.2026"));
  EXPECT_EQ(Parametre("KONAKLAMABASLIK"), QStringLiteral("KONAKLAMA YERİ 14.03.2026 GÜNÜ KAYIT ÖRNEĞİ"));
  Genel::FormAc(F_DeleteLogF);
  Testing::Settle();
  EXPECT_EQ(Veri("KALANLAR"), nullptr);
  EXPECT_FALSE(Parametre("KONAKLAMABASLIK").isEmpty());
}

TEST_F(TRaporKancalariTesti, EveryFieldOfTheCatalogueIsAColumnOfTheDataSetItNames) {
  ASSERT_TRUE(Giris());
  const qint64 Oda101 = Oda(QStringLiteral("101"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Rez = Kayit(0, An(2026, 3, 10, 14), An(2026, 3, 12), {{Ali, Oda101, 1, 1}}, 500);
  Kayit(0, An(2026, 3, 13, 14), An(2026, 3, 14), {{Ali, Oda101, 1, 1}}, 500);
  Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO, MIKTAR) VALUES (1, ?, 'A-1', 1)"), {Rez});
  // The catalogue's fields by data set key.
  // The accounting side's data sets are tried in the accounting tests (this program has
  // no accounting forms).
  const QStringList Muhasebe{QStringLiteral("CARI"), QStringLiteral("BANKA"), QStringLiteral("CEKSENET")};
  const QMap<QString, QStringList> Alanlar = RaporKatalogTest::KatalogAlanlari(
      *AnaF->DkRapor->FieldList(), [&](const QString &M, const QString &K) { return !Muhasebe.contains(M) && !K.startsWith(QStringLiteral("KASAHR")); });
  ASSERT_FALSE(Alanlar.isEmpty());
  QSet<QString> Denenen;
  auto Dene = [&](const QString &AKey, const QStringList &ADisinda = {}) {
    SCOPED_TRACE(AKey.toStdString());
    TDataSet *D = nullptr;
    AnaF->DkRapor->DoGetDataSet(AKey, D);
    ASSERT_NE(D, nullptr);
    ASSERT_TRUE(D->Active());
    for (const QString &A : Alanlar.value(AKey)) {
      if (!ADisinda.contains(A)) {
        EXPECT_NE(D->FindField(A), nullptr) << A.toStdString();
      }
    }
    Denenen << AKey;
  };
  Dene(QStringLiteral("GENEL"));
  Dene(QStringLiteral("SIRKET"));
  Genel::FormAc(F_DeleteLogF);
  Testing::Settle();
  QApplication::setActiveWindow(F_DeleteLogF->window());
  QTest::keyClick(F_DeleteLogF, Qt::Key_F2);
  Testing::Settle();
  Dene(QStringLiteral("DELETELOG"));
  Genel::FormAc(A_OdaAraF);
  Testing::Settle();
  Dene(QStringLiteral("OTELOZET"));
  Dene(QStringLiteral("ODAVEYATAK"));
  AnaF->MenuItem(QStringLiteral("YOtelde1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_KalanlarF, nullptr);
  F_KalanlarF->Filtrele();
  Dene(QStringLiteral("KALANLAR"));
  AnaF->MenuItem(QStringLiteral("YFaturaRaporu1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_FaturaRapF, nullptr);
  F_FaturaRapF->Filtrele();
  Dene(QStringLiteral("FATURARAPORU"));
  // The guest list, the reservation list with the movements of its stay, the daily
  // financial list and the occupancy list with its totals.
  AnaF->MenuItem(QStringLiteral("YMisafirListesi1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_MusteriF, nullptr);
  F_MusteriF->Filtrele();
  Dene(QStringLiteral("MUSTERI"));
  AnaF->MenuItem(QStringLiteral("YRezervasyonListesi1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_RezervasyonF, nullptr);
  QApplication::setActiveWindow(F_RezervasyonF->window());
  F_RezervasyonF->EditGNLARM->setFocus();
  QTest::keyClick(F_RezervasyonF->EditGNLARM, Qt::Key_F2);
  Testing::Settle();
  Dene(QStringLiteral("REZERVASYON"));
  // The cursor moved to the next stay: its movements.
  ASSERT_EQ(F_RezervasyonF->Arama_Q->RecordCount(), 2);
  F_RezervasyonF->DKRXDBGrid1->setFocus();
  QTest::keyClick(F_RezervasyonF->DKRXDBGrid1, Qt::Key_Down);
  Testing::Settle();
  Dene(QStringLiteral("CARIODEME"));
  AnaF->MenuItem(QStringLiteral("YMaliGunlukMusteriListesi1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_MaliF, nullptr);
  F_MaliF->Filtrele();
  Dene(QStringLiteral("MALI"));
  AnaF->MenuItem(QStringLiteral("YGunlukDolulukListesi1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_GunlukDolulukF, nullptr);
  F_GunlukDolulukF->Filtrele();
  Dene(QStringLiteral("GUNLUKDOLULUK"));
  Dene(QStringLiteral("GUNLUKDOLULUKGENELTOPLAM"));
  TK_RezKF *K = KartAc(Rez);
  ASSERT_NE(K, nullptr);
  Dene(QStringLiteral("KONAKLAMA"));
  Dene(QStringLiteral("FOLIORAPORU"));
  Dene(QStringLiteral("MISAFIRBILGISI"));
  // The invoice rows of both modes: the stay's (without the collective invoice's totals)
  // and the collective print's.
  EXPECT_EQ(Alanlar.value(QStringLiteral("FATURA")).size(), 31);
  Dene(QStringLiteral("FATURA"), {QStringLiteral("BFATURATOPLAMI"), QStringLiteral("BFATURAARATOPLAM"),
                                  QStringLiteral("BFATURAKDV"), QStringLiteral("BFATURAODANO")});
  Tikla(K->btnTopluFaturaYazdir);
  QMenu *M = AnaF->PopupOzelRapor->QtMenu();
  ASSERT_TRUE(Testing::WaitFor([M] { return M->isVisible(); }));
  QTest::keyClick(M, Qt::Key_Escape);
  Testing::Settle();
  ASSERT_TRUE(K->TopluFatura);
  Dene(QStringLiteral("FATURA"));
  Dene(QStringLiteral("FATURAOZEL"));
  QStringList Tum = Alanlar.keys(), Dn = Denenen.values();
  Tum.sort();
  Dn.sort();
  EXPECT_EQ(Dn.join(QLatin1Char(' ')).toStdString(), Tum.join(QLatin1Char(' ')).toStdString());
  // The company lines read the settings row; the ones it lacks are not offered.
  for (const char *Yok : {"KONTUR_UCR", "KARAKOL_ADI", "KARAKOL_BAS", "K_TELEFON", "K_FAX"})
    EXPECT_FALSE(Alanlar.value(QStringLiteral("SIRKET")).contains(QString::fromLatin1(Yok)));
  EXPECT_EQ(Alanlar.value(QStringLiteral("SIRKET")).count(QStringLiteral("WEB")), 1);
}

TEST_F(TRaporKancalariTesti, TheRegistrationCardPrintsOnlyTheChosenGuests) {
  ASSERT_TRUE(Giris());
  RaporDosyasi(QStringLiteral("konaklamakarti.dkrp"));
  const qint64 Oda101 = Oda(QStringLiteral("101"));
  const qint64 Bos = Kayit(0, An(2026, 3, 10, 14), An(2026, 3, 12), {}, 0);
  // A stay without guests: the guests' page and the message, nothing printed.
  TK_RezKF *K = KartAc(Bos);
  ASSERT_NE(K, nullptr);
  K->PageControl1->SetActivePage(K->TabOdeme);
  Testing::Settle();
  Mesajlar.clear();
  QApplication::setActiveWindow(K->window());
  QTest::keyClick(K, Qt::Key_F4);
  MenuSec(QStringLiteral("Yazdır"));
  EXPECT_TRUE(Calismalar.isEmpty());
  EXPECT_EQ(K->PageControl1->ActivePage(), K->TabKayit);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Lütfen Misafir Giriniz")) || Balon() == QStringLiteral("Lütfen Misafir Giriniz"));
  delete K_RezKF;
  Testing::Settle();

  const qint64 Rez = Kayit(0, An(2026, 3, 10, 14), An(2026, 3, 12),
                           {{Misafir(QStringLiteral("Ali"), QStringLiteral("Veli")), Oda101, 1, 1},
                            {Misafir(QStringLiteral("Ece"), QStringLiteral("Su")), Oda101, 2, 0},
                            {Misafir(QStringLiteral("Can"), QStringLiteral("Ak")), Oda101, 3, 0}},
                           500);
  K = KartAc(Rez);
  ASSERT_NE(K, nullptr);
  ASSERT_EQ(K->RezMus_Ds->RecordCount(), 3);
  auto Secim = [&](std::function<void(TForm *)> AEylem) {
    Testing::WhenModal<TForm>([&, AEylem](TForm *F) {
      if (F->isAncestorOf(K->PanelYazdir))
        AEylem(F);
    });
    QApplication::setActiveWindow(K->window());
    QTest::keyClick(K, Qt::Key_F4);
    MenuSec(QStringLiteral("Yazdır"));
  };
  auto Isaretli = [&] {
    int N = 0;
    for (K->RxYazdir->First(); !K->RxYazdir->Eof(); K->RxYazdir->Next())
      N += K->RxYazdir->FieldByName(QStringLiteral("Yazdir"))->AsBoolean() ? 1 : 0;
    K->RxYazdir->First();
    return N;
  };
  // None ticked, "Tamam": nothing printed.
  int Gorulen = -1;
  Secim([&](TForm *) {
    Gorulen = Isaretli();
    QTest::mouseClick(K->btnYazdirTamam, Qt::LeftButton);
  });
  EXPECT_EQ(Gorulen, 0);
  EXPECT_TRUE(Calismalar.isEmpty());
  // "Sürekli Olarak Tümünü Yazdır": every guest comes ticked; "Tamam" prints the three.
  K->CheckSurekliTumu->SetChecked(true);
  Secim([&](TForm *F) {
    Gorulen = Isaretli();
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("KonaklamaMisafirSecimi.png")).isEmpty());
    QTest::mouseClick(K->btnYazdirTamam, Qt::LeftButton);
  });
  EXPECT_EQ(Gorulen, 3);
  ASSERT_EQ(Calismalar.size(), 1);
  EXPECT_EQ(Calismalar[0].KonaklamaSatiri, 3);
  EXPECT_EQ(Calismalar[0].Dosya, gDkZenvaraGenel->DefDizaynDizini() + QStringLiteral("konaklamakarti.dkrp"));
  EXPECT_EQ(Calismalar[0].Slot, gDkZenvaraGenel->IniDizini() + QStringLiteral("K_RezKF_ToolButtonKONAKLAMA.ini"));
  // One guest dropped by a double click on its mark: two printed.
  Calismalar.clear();
  Secim([&](TForm *) {
    QAbstractItemModel *Model = K->GridYazdir->model();
    int Sutun = -1;
    for (int C = 0; C < Model->columnCount(); ++C)
      if (Model->headerData(C, Qt::Horizontal).toString() == QStringLiteral("Yazdır"))
        Sutun = C;
    ASSERT_GE(Sutun, 0);
    const QRect Hucre = K->GridYazdir->visualRect(Model->index(0, Sutun));
    QTest::mouseClick(K->GridYazdir->viewport(), Qt::LeftButton, {}, Hucre.center());
    QTest::mouseDClick(K->GridYazdir->viewport(), Qt::LeftButton, {}, Hucre.center());
    Testing::Settle();
    EXPECT_EQ(Isaretli(), 2);
    QTest::mouseClick(K->btnYazdirTamam, Qt::LeftButton);
  });
  ASSERT_EQ(Calismalar.size(), 1);
  EXPECT_EQ(Calismalar[0].KonaklamaSatiri, 2);
  // Cancelled: nothing printed.
  Calismalar.clear();
  Secim([&](TForm *) { QTest::mouseClick(K->btnYazdirVazgec, Qt::LeftButton); });
  EXPECT_TRUE(Calismalar.isEmpty());
  // Printing changed nothing of the stay.
  EXPECT_EQ(K->Rez_Ds->State(), dsBrowse);
}

TEST_F(TRaporKancalariTesti, ThePrintButtonsOfTheListsAndCardsOpenTheReportMenuOnTheirSlots) {
  ASSERT_TRUE(Giris());
  const QString Ini = gDkZenvaraGenel->IniDizini();
  const qint64 Rez = Kayit(0, An(2026, 3, 10, 14), An(2026, 3, 12),
                           {{Misafir(QStringLiteral("Ali"), QStringLiteral("Veli")), Oda(QStringLiteral("101")), 1, 1}},
                           500);
  auto Bekle = [&](const char *ADosya, const char *ASlot) {
    SCOPED_TRACE(ASlot);
    ASSERT_EQ(Calismalar.size(), 1);
    EXPECT_EQ(Calismalar[0].Dosya, gDkZenvaraGenel->DefDizaynDizini() + QString::fromLatin1(ADosya));
    EXPECT_EQ(Calismalar[0].Slot, Ini + QString::fromLatin1(ASlot));
    Calismalar.clear();
  };
  for (const char *D : {"SilinenKayitLog.dkrp", "rezervasyonliste.dkrp", "rezervasyonliste1.dkrp",
                        "RezervasyonKontrol.dkrp", "bosodayatak.dkrp", "otelozet.dkrp", "Fatura.dkrp", "TopluFatura.dkrp",
                        "foliorap.dkrp"})
    RaporDosyasi(QString::fromLatin1(D));

  // The delete log.
  Genel::FormAc(F_DeleteLogF);
  Testing::Settle();
  ASSERT_TRUE(F_DeleteLogF->btnYazdir->isVisible());
  Tikla(F_DeleteLogF->btnYazdir);
  MenuSec(QStringLiteral("Ön İzleme"));
  Bekle("SilinenKayitLog.dkrp", "F_DeleteLogF_ToolButtonYazdir.ini");

  // The reservation list's drop-down.
  AnaF->MenuItem(QStringLiteral("YRezervasyonListesi1"))->Click();
  Testing::Settle();
  TToolButton *L = F_RezervasyonF->ToolButtonYazdir;
  ASSERT_TRUE(L->isVisible());
  QApplication::setActiveWindow(L->window());
  QTest::mouseClick(L, Qt::LeftButton, {}, QPoint(L->width() - 4, L->height() / 2));
  MenuSec(QStringLiteral("Ön İzleme"));
  Bekle("rezervasyonliste.dkrp", "F_RezervasyonF_ToolButtonYazdir.ini");
  // Its "Özel Yazdır": the arrow and F5, each on the second report's slot.
  TToolButton *L1 = F_RezervasyonF->ToolButtonYazdir1;
  ASSERT_TRUE(L1->isVisible());
  EXPECT_NE(L1->x(), L->x());
  QTest::mouseClick(L1, Qt::LeftButton, {}, QPoint(L1->width() - 4, L1->height() / 2));
  MenuSec(QStringLiteral("Ön İzleme"));
  Bekle("rezervasyonliste1.dkrp", "F_RezervasyonF_ToolButtonYazdir1.ini");
  QTest::keyClick(F_RezervasyonF, Qt::Key_F5);
  MenuSec(QStringLiteral("Yazdır"));
  Bekle("rezervasyonliste1.dkrp", "F_RezervasyonF_ToolButtonYazdir1.ini");

  // The rack's "Yazdır" (F4).
  Genel::FormAc(K_RezervasyonF);
  Testing::Settle();
  QApplication::setActiveWindow(K_RezervasyonF->window());
  QTest::keyClick(K_RezervasyonF, Qt::Key_F4);
  MenuSec(QStringLiteral("Ön İzleme"));
  Bekle("RezervasyonKontrol.dkrp", "K_RezervasyonF_ToolButtonYazdir.ini");

  // The room finder's two buttons.
  Genel::FormAc(A_OdaAraF);
  Testing::Settle();
  ASSERT_TRUE(A_OdaAraF->btnYazdir->isVisible());
  Tikla(A_OdaAraF->btnYazdir);
  MenuSec(QStringLiteral("Ön İzleme"));
  Bekle("bosodayatak.dkrp", "A_OdaAraF_ToolButton3.ini");
  A_OdaAraF->PageControlSol->SetActivePage(A_OdaAraF->TabOzet);
  Testing::Settle();
  Tikla(A_OdaAraF->btnOzetYazdir);
  MenuSec(QStringLiteral("Ön İzleme"));
  Bekle("otelozet.dkrp", "A_OdaAraF_ToolButton2.ini");

  // The stay card's invoice and folio buttons; the invoice ones set the collective mode.
  TK_RezKF *K = KartAc(Rez);
  ASSERT_NE(K, nullptr);
  EXPECT_TRUE(K->KonaklamaYazdir->Enabled());
  ASSERT_TRUE(K->btnTopluFaturaYazdir->isEnabled());
  Tikla(K->btnTopluFaturaYazdir);
  EXPECT_TRUE(K->TopluFatura);
  MenuSec(QStringLiteral("Ön İzleme"));
  Bekle("TopluFatura.dkrp", "K_RezKF_ToolButtonTopluFatYaz.ini");
  EXPECT_EQ(Veri("FATURA"), K->RxFatura);
  ASSERT_TRUE(K->btnFaturaYazdir->isEnabled());
  Tikla(K->btnFaturaYazdir);
  EXPECT_FALSE(K->TopluFatura);
  MenuSec(QStringLiteral("Ön İzleme"));
  Bekle("Fatura.dkrp", "K_RezKF_ToolButtonFatYaz.ini");
  EXPECT_EQ(Veri("FATURA"), K->RzFatura_Ds);
  Tikla(K->btnOdemeYazdir);
  MenuSec(QStringLiteral("Ön İzleme"));
  Bekle("foliorap.dkrp", "K_RezKF_ToolButton4.ini");
  EXPECT_EQ(Veri("FOLIORAPORU"), K->Odeme_Ds);
  // The guest lines for the folio, standing on the room owner's.
  TDataSet *Misafirler = Veri("MISAFIRBILGISI");
  ASSERT_NE(Misafirler, nullptr);
  EXPECT_EQ(Misafirler->RecordCount(), K->RezMus_Ds->RecordCount());
  EXPECT_EQ(Misafirler->FieldByName(QStringLiteral("ODASAHIBI"))->AsInteger(), 1);
  // Printing changes nothing of the stay.
  EXPECT_EQ(K->Rez_Ds->State(), dsBrowse);
  EXPECT_FALSE(Testing::SaveScreenshot(K->grab(), QStringLiteral("K_RezK_YazdirButonlari.png")).isEmpty());
}

TEST_F(TRaporKancalariTesti, TheInHouseReportsRunWithTheGridHiddenAndShowItAgain) {
  ASSERT_TRUE(Giris());
  RaporDosyasi(QStringLiteral("Btm_1.dkrp"));
  AnaF->MenuItem(QStringLiteral("YOtelde1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_KalanlarF, nullptr);
  TToolButton *B = F_KalanlarF->ToolButtonBtm1;
  ASSERT_TRUE(B->isVisible());
  ASSERT_TRUE(F_KalanlarF->DKRXDBGrid1->isVisible());
  QApplication::setActiveWindow(B->window());
  QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(B->width() - 4, B->height() / 2));
  MenuSec(QStringLiteral("Ön İzleme"));
  ASSERT_EQ(Calismalar.size(), 1);
  EXPECT_EQ(Calismalar[0].Dosya, gDkZenvaraGenel->DefDizaynDizini() + QStringLiteral("Btm_1.dkrp"));
  EXPECT_EQ(Calismalar[0].Slot, gDkZenvaraGenel->IniDizini() + QStringLiteral("F_KalanlarF_ToolButtonBtm1.ini"));
  EXPECT_FALSE(Calismalar[0].KalanlarIzgarasiGorunur);
  EXPECT_TRUE(F_KalanlarF->DKRXDBGrid1->isVisible());
  // Without its report file the grid comes back too.
  Calismalar.clear();
  QApplication::setActiveWindow(B->window());
  QTest::mouseClick(F_KalanlarF->ToolButtonBtm2, Qt::LeftButton, {},
                    QPoint(F_KalanlarF->ToolButtonBtm2->width() - 4, B->height() / 2));
  MenuSec(QStringLiteral("Ön İzleme"));
  EXPECT_TRUE(Calismalar.isEmpty());
  EXPECT_TRUE(F_KalanlarF->DKRXDBGrid1->isVisible());
}

// The company logo and the accommodation tax rate in a report run by the main form: the
// picture control shows the logo; the label the rate (as the program writes numbers) while
// the tax is used, else nothing
// (the engine's "ERROR" for an empty parameter).
TEST_F(TRaporKancalariTesti, TheLogoAndTheAccommodationTaxRateFillTheirControls) {
  ASSERT_TRUE(Giris());
  DkRaporHooks() = FEski;
  QPixmap Logo(40, 40);
  Logo.fill(Qt::red);
  AnaF->ImageFIRMA_LOGO->SetPicture(Logo);
  const QString Rapor = RaporParametreTest::ParametreRaporu(QStringLiteral("FIRMALOGO"),
                                                            QStringLiteral("KONAKLAMAVERGI_ORANI"));
  const struct {
    const char *Ad, *Ayar, *Metin;
  } Durumlar[] = {{"the tax used", "KONAKLAMA_VERGISI_KULLAN=1, KONAKLAMA_VERGI_ORANI=2.5", "2,5"},
                  {"the tax not used", "KONAKLAMA_VERGISI_KULLAN=0, KONAKLAMA_VERGI_ORANI=2.5", "ERROR"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    AyarYaz(QString::fromLatin1(D.Ayar));
    D_Genel->Ayar_Ds->Open();
    TDkPreparedReport Hazir;
    ASSERT_TRUE(RaporParametreTest::Calistir(Rapor, Hazir));
    EXPECT_TRUE(RaporParametreTest::Yakin(RaporParametreTest::Renk(Hazir, 20, 25), QColor(Qt::red)))
        << RaporParametreTest::Renk(Hazir, 20, 25).name().toStdString();
    const QStringList Metinler = Hazir.PageTexts(0);
    EXPECT_TRUE(Metinler.contains(QString::fromLatin1(D.Metin))) << Metinler.join(QLatin1Char('|')).toStdString();
  }
}

