#include "dklib/controls/dbadmin/DKIBGeriYukleFormU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/dbadmin/DkDBAdminFormsU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>

#include <memory>

using namespace DkDBAdminForms;

// --- The list of the sets.

TDKIBYedekListView::TDKIBYedekListView(TComponent *AOwner) : QTreeWidget(nullptr), TControl(AOwner, this) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  header()->setStretchLastSection(true);
}

int TDKIBYedekListView::SeciliSatir() const {
  const QList<QTreeWidgetItem *> S = selectedItems();
  return S.isEmpty() ? -1 : indexOfTopLevelItem(S.first());
}

// --- The form.

namespace {

TLabel *NewLabel(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft, int ATop, int AWidth,
                 const QString &ACaption = QString()) {
  auto *L = NewControl<TLabel>(AOwner, AParent, AName, ALeft, ATop, AWidth, 14);
  L->SetAutoSize(false);
  L->SetCaption(ACaption);
  return L;
}

} // namespace

TDKIBGeriYukleF::TDKIBGeriYukleF(TComponent *AOwner, TDKIBYedek *AYedek, const QList<TComponent *> &ADatabases)
    : TForm(AOwner), FYedek(AYedek), FDatabases(ADatabases) {
  FormHazirla(this, QStringLiteral("DKIBGeriYukleF"), 680, 360);
  SetCaption(FYedek->Caption);
  DKFormHeader1 = Baslik(this, FYedek->Caption);

  PanelAlt = Panel(this, this, QStringLiteral("PanelAlt"), alBottom);
  PanelAlt->SetHeight(41);
  BtnGeri = NewControl<TButton>(this, PanelAlt, "BtnGeri", 8, 8, 100, 25);
  BtnGeri->SetCaption(T(QStringLiteral("Geri")));
  BtnGeri->SetEnabled(false);
  BtnGeri->OnClick = [this](TObject *) { Geri(); };
  BtnGeriYukle = NewControl<TButton>(this, PanelAlt, "BtnGeriYukle", 464, 8, 100, 25);
  BtnGeriYukle->SetCaption(T(QStringLiteral("Geri Yükle")));
  BtnGeriYukle->OnClick = [this](TObject *) { GeriYukle(); };
  BtnKapat = NewControl<TButton>(this, PanelAlt, "BtnKapat", 572, 8, 100, 25);
  BtnKapat->SetCaption(T(QStringLiteral("Kapat")));
  BtnKapat->SetCancel(true);
  BtnKapat->OnClick = [this](TObject *) { Close(); };

  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);

  // The list page.
  TabOtomatik = new TTabSheet(this);
  TabOtomatik->SetName(QStringLiteral("TabOtomatik"));
  TabOtomatik->SetPageControl(PageControl1);
  TabOtomatik->SetCaption(T(QStringLiteral("Otomatik Geri Yükleme")));
  PanelSifirla = Panel(this, TabOtomatik, QStringLiteral("PanelSifirla"), alBottom);
  PanelSifirla->SetHeight(37);
  BtnSifirla = NewControl<TButton>(this, PanelSifirla, "BtnSifirla", 6, 6, 230, 25);
  BtnSifirla->SetCaption(T(QStringLiteral("Tüm Yedekleme Bilgilerini Sıfırla")));
  BtnSifirla->OnClick = [this](TObject *) { TumBilgileriSifirla(); };
  ListView1 = new TDKIBYedekListView(this);
  ListView1->SetName(QStringLiteral("ListView1"));
  ListView1->SetParent(TabOtomatik);
  ListView1->SetAlign(alClient);
  ListView1->setHeaderLabels({T(QStringLiteral("Yedekleme Tipi")), T(QStringLiteral("Yedekleme Tarihi")),
                              T(QStringLiteral("Yedekleme Saati")), T(QStringLiteral("Kaynak Dizin")),
                              T(QStringLiteral("Hedef Dizin"))});
  for (int C : {0, 1, 2})
    ListView1->setColumnWidth(C, 110);
  ListView1->setColumnWidth(3, 160);

  // The manual page.
  TabManuel = new TTabSheet(this);
  TabManuel->SetName(QStringLiteral("TabManuel"));
  TabManuel->SetPageControl(PageControl1);
  TabManuel->SetCaption(T(QStringLiteral("Manuel Geri Yükleme")));
  LblBilgiDosyasi = NewLabel(this, TabManuel, "LblBilgiDosyasi", 16, 16, 300, T(QStringLiteral("Bilgi Dosyası")));
  EdtBilgiDosyasi = NewControl<TEdit>(this, TabManuel, "EdtBilgiDosyasi", 16, 32, 600, 21);
  EdtBilgiDosyasi->OnExit = [this](TObject *) { BilgiDosyasiGoster(); };
  BtnDosyaSec = NewControl<TButton>(this, TabManuel, "BtnDosyaSec", 620, 31, 28, 23);
  BtnDosyaSec->SetCaption(QStringLiteral("..."));
  BtnDosyaSec->OnClick = [this](TObject *) { BilgiDosyasiSec(); };
  const char *const Basliklar[] = {"Yedekleme Tipi", "Yedekleme Tarihi", "Yedekleme Saati", "Kaynak Dizin",
                                   "Hedef Dizin"};
  TLabel **BaslikLbl[] = {&LblTipBaslik, &LblTarihBaslik, &LblSaatBaslik, &LblKaynakBaslik, &LblHedefBaslik};
  TLabel **DegerLbl[] = {&LblTip, &LblTarih, &LblSaat, &LblKaynakDizin, &LblHedefDizin};
  const char *const BaslikAd[] = {"LblTipBaslik", "LblTarihBaslik", "LblSaatBaslik", "LblKaynakBaslik",
                                  "LblHedefBaslik"};
  const char *const DegerAd[] = {"LblTip", "LblTarih", "LblSaat", "LblKaynakDizin", "LblHedefDizin"};
  for (int I = 0; I < 5; ++I) {
    const int Top = 72 + I * 24;
    *BaslikLbl[I] = NewLabel(this, TabManuel, BaslikAd[I], 16, Top, 120,
                             T(QString::fromUtf8(Basliklar[I])) + QStringLiteral(" :"));
    *DegerLbl[I] = NewLabel(this, TabManuel, DegerAd[I], 140, Top, 508);
    QFont Bold = (*DegerLbl[I])->font();
    Bold.setBold(true);
    (*DegerLbl[I])->setFont(Bold);
  }

  // The progress panel.
  PanelIlerleme = Panel(this, this, QStringLiteral("PanelIlerleme"), alClient);
  PanelIlerleme->SetVisible(false);
  Animate1 = Animasyon(PanelIlerleme, 16, 24, 648);
  LblDurum = NewControl<TLabel>(this, PanelIlerleme, "LblDurum", 16, 52, 648, 80);
  LblDurum->SetAutoSize(false);
  LblDurum->SetWordWrap(true);
  LblDurum->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  OnCloseQuery = [this](TObject *, bool &CanClose) { CanClose = !FCalisiyor; };
  PageControl1->SetActivePage(TabOtomatik);
}

TDKIBGeriYukleF::~TDKIBGeriYukleF() = default;

QString TDKIBGeriYukleF::T(const QString &AText) const { return Ceviri(FYedek->DkGenel, AText); }

void TDKIBGeriYukleF::Goster(TDKIBYedek *AYedek, const QList<TComponent *> &ADatabases) {
  std::unique_ptr<TDKIBGeriYukleF> F(CreateForm<TDKIBGeriYukleF>(nullptr, AYedek, ADatabases));
  F->ShowModal();
}

void TDKIBGeriYukleF::DoShow() {
  TForm::DoShow();
  if (!FListelendi) {
    FListelendi = true;
    ListeyiDoldur();
  }
}

void TDKIBGeriYukleF::ListeyiDoldur() {
  // A reading error shows the warning box.
  TGeciciDeger<std::function<void(const QString &, const QString &)>> H(
      FYedek->OnUyari, [this](const QString &ATitle, const QString &AText) { Uyari(FYedek->DkGenel, ATitle, AText); });
  FListe = FYedek->YedekListesi();
  ListView1->clear();
  for (const TYedekBilgi &B : FListe)
    ListView1->addTopLevelItem(new QTreeWidgetItem(QStringList{B.Tip, B.Tarih, B.Saat, B.KaynakDizin, B.HedefDizin}));
}

void TDKIBGeriYukleF::TumBilgileriSifirla() {
  if (!Soru(FYedek->DkGenel, T(QStringLiteral("Tüm yedekleme bilgilerini silmek istediğinizden emin misiniz?")), true))
    return;
  FYedek->TumYedekBilgileriniSil();
  FListe.clear();
  ListView1->clear();
}

void TDKIBGeriYukleF::BilgiDosyasiGoster() {
  // A missing file empties the labels.
  const TYedekBilgi B = TDKIBYedek::BilgiDosyasiOku(EdtBilgiDosyasi->Text().trimmed());
  LblTip->SetCaption(B.Tip);
  LblTarih->SetCaption(B.Tarih);
  LblSaat->SetCaption(B.Saat);
  LblKaynakDizin->SetCaption(B.KaynakDizin);
  LblHedefDizin->SetCaption(B.HedefDizin);
}

void TDKIBGeriYukleF::BilgiDosyasiSec() {
  QFileDialog Dlg(this);
  Dlg.setObjectName(QStringLiteral("OpenDialog1"));
  Dlg.setFileMode(QFileDialog::ExistingFile);
  Dlg.setNameFilter(T(QStringLiteral("InterBase Bilgi Dosyaları")) + QStringLiteral(" (*.IBD)"));
  const QString Current = EdtBilgiDosyasi->Text().trimmed();
  if (ExecFileDialog(Dlg, QFileInfo(Current).isFile() ? QFileInfo(Current).absolutePath() : FYedek->HedefDizin) !=
          QDialog::Accepted ||
      Dlg.selectedFiles().isEmpty())
    return;
  EdtBilgiDosyasi->SetText(Dlg.selectedFiles().first());
  BilgiDosyasiGoster();
}

void TDKIBGeriYukleF::Calistir(const std::function<void()> &AIs) {
  // The progress panel; the form and "Kapat" wait for the end.
  PageControl1->SetVisible(false);
  PanelIlerleme->SetVisible(true);
  LblDurum->SetCaption(QString());
  Animate1->show();
  BtnGeriYukle->SetEnabled(false);
  BtnGeri->SetEnabled(false);
  BtnKapat->SetEnabled(false);
  SetEnabled(false);
  FCalisiyor = true;
  struct TEnd {
    TDKIBGeriYukleF *F;
    ~TEnd() {
      F->FCalisiyor = false;
      F->Animate1->hide();
      F->SetEnabled(true);
      F->BtnKapat->SetEnabled(true);
      F->BtnGeri->SetEnabled(true);
    }
  } End{this};
  // Every line to the status line (and still to the component's handler), an error to the
  // warning box.
  const auto Durum = FYedek->OnDurum;
  TGeciciDeger<std::function<void(const QString &)>> H1(FYedek->OnDurum, [this, Durum](const QString &S) {
    LblDurum->SetCaption(S);
    if (Durum)
      Durum(S);
  });
  TGeciciDeger<std::function<void(const QString &, const QString &)>> H2(
      FYedek->OnUyari, [this](const QString &ATitle, const QString &AText) { Uyari(FYedek->DkGenel, ATitle, AText); });
  AIs();
}

void TDKIBGeriYukleF::GeriYukle() {
  if (FCalisiyor || PanelIlerleme->Visible())
    return;
  TDKIBYedek::VeritabanlariniKapat(FDatabases);
  if (PageControl1->ActivePage() == TabOtomatik) {
    if (FListe.isEmpty()) {
      Bilgi(FYedek->DkGenel, T(QStringLiteral("Geri yüklenecek yedekleme bulunamadı...")));
      return;
    }
    const int Row = ListView1->SeciliSatir();
    if (Row < 0 || Row >= FListe.size()) {
      Bilgi(FYedek->DkGenel, T(QStringLiteral("Geri yükleme için yedeklemelerden birini seçmelisiniz...")));
      return;
    }
    const TYedekBilgi Set = FListe[Row];
    Calistir([&] { FYedek->GeriYukleSet(FDatabases, Set); });
    return;
  }
  // The manual page: the info file named, into the source folder it gives.
  BilgiDosyasiGoster();
  const QString Bilgi_ = EdtBilgiDosyasi->Text().trimmed();
  if (!QFileInfo(Bilgi_).isFile() || LblKaynakDizin->Caption().trimmed().isEmpty()) {
    Bilgi(FYedek->DkGenel, T(QStringLiteral("Geri yükleme için hedef bilgi dosyası bulunamadı...")));
    return;
  }
  const QString Kaynak = LblKaynakDizin->Caption();
  Calistir([&] { FYedek->GeriYukleBilgiDosyasi(FDatabases, Bilgi_, Kaynak); });
}

void TDKIBGeriYukleF::Geri() {
  if (FCalisiyor)
    return;
  PanelIlerleme->SetVisible(false);
  PageControl1->SetVisible(true);
  BtnGeri->SetEnabled(false);
  BtnGeriYukle->SetEnabled(true);
}
