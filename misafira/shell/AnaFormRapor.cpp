// The main form's report hooks: the report menu of the print buttons and its slots, the
// print button of the lists, the parameters, printer and copies of the report engine, the
// default reports and the catalogues the designer offers.
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DkRaporPrintU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/RaporKatalogU.h"
#include "misafira/shell/RaporVeriKaydiU.h"
#include "platform/db/Fields.h"
#include "platform/db/DataSet.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Screen.h"

#include <QFileInfo>

// The engine and StrHolder1 must already exist, which is why CreateComponents calls this after
// making both. The four output items share Onizleme1Click, which tells them apart by comparing its
// Sender with the item pointers kept here.
void TAnaF::RaporMenusuOlustur(const QStringList &AAlanSatirlari) {
  PopupOzelRapor = new TPopupMenu(this);
  PopupOzelRapor->SetName(QStringLiteral("PopupOzelRapor"));
  Yazdir1 = AddItem(PopupOzelRapor->Items(), QStringLiteral("Yazdir1"), QStringLiteral("Yazdır"), &TAnaF::Onizleme1Click);
  Onizleme1 = AddItem(PopupOzelRapor->Items(), QStringLiteral("Onizleme1"), QStringLiteral("Ön İzleme"),
                      &TAnaF::Onizleme1Click);
  EmailOlarakGonder1 = AddItem(PopupOzelRapor->Items(), QStringLiteral("EmailOlarakGonder1"),
                               QStringLiteral("Email Olarak Gönder"), &TAnaF::Onizleme1Click);
  PDFOlarakKaydet1 = AddItem(PopupOzelRapor->Items(), QStringLiteral("PDFOlarakKaydet1"), QStringLiteral("PDF Olarak Kaydet"),
                             &TAnaF::Onizleme1Click);
  AddItem(PopupOzelRapor->Items(), QStringLiteral("N_Rapor1"), QStringLiteral("-"));
  asarla1 = AddItem(PopupOzelRapor->Items(), QStringLiteral("asarla1"), QStringLiteral("Aktif Raporu Tasarla"),
                    &TAnaF::asarla1Click);
  Ayarlar1 = AddItem(PopupOzelRapor->Items(), QStringLiteral("Ayarlar1"), QStringLiteral("Ayarlar"), &TAnaF::Ayarlar1Click);

  // CreateComponents adds this list empty. Until its lines are assigned here, AnaRaporVarsayilani
  // finds no default file for any key.
  if (TJvMultiStringHolderCollectionItem *I = StrHolder1->ItemByName(QStringLiteral("RaporAyarlari")))
    I->Strings()->Assign(RaporAyarlariSatirlari());
  TStringList Alanlar;
  Alanlar.Assign(AAlanSatirlari);
  DkRapor->SetFieldList(&Alanlar);
  TStringList Parametreler;
  Parametreler.Assign(RaporParametreSatirlari());
  DkRapor->SetParametreList(&Parametreler);
  // The engine's event passes the parameter name before the value, while DkRaporGetParam takes the
  // value first. The lambda swaps the two.
  DkRapor->OnGetParam = [this](TObject *Sender, TComponent *&Component, const QString &ParamStr, QString &GValue) {
    DkRaporGetParam(Sender, Component, GValue, ParamStr);
  };
  DkRapor->OnGetPrinterIndex = [this](TObject *Sender, int &PrnIndex) { DkRaporGetPrinterIndex(Sender, PrnIndex); };
  DkRapor->OnGetPrinterCopies = [this](TObject *Sender, int &Copies) { DkRaporGetPrinterCopies(Sender, Copies); };
}

namespace {

// Looks the key up in the "KEY=file" lines of RaporAyarlari and puts the design folder in front. A
// key without a line gives the folder alone, so the result is not empty just because no default
// exists.
QString AnaRaporVarsayilani(TAnaF *F, const QString &AAnahtar) {
  TJvMultiStringHolderCollectionItem *I = F->StrHolder1 ? F->StrHolder1->ItemByName(QStringLiteral("RaporAyarlari")) : nullptr;
  const QString Dosya = I ? I->Strings()->Values(AAnahtar) : QString();
  return (gDkZenvaraGenel ? gDkZenvaraGenel->DefDizaynDizini() : QString()) + Dosya;
}

// Without the core component the folder is empty, and a slot file name built on it becomes a
// relative one.
QString AnaRaporIniDizini() { return gDkZenvaraGenel ? gDkZenvaraGenel->IniDizini() : QString(); }

} // namespace

// Remembers the button and its slot name before the popup opens, because the menu handlers run
// later and learn only from these fields and the popup component which report is meant. A hidden
// or disabled button opens nothing.
void TAnaF::RaporMenusuAc(TControl *AButon, const QString &ASlotAdi) {
  if (!AButon || !PopupOzelRapor || !AButon->Visible() || !AButon->Enabled())
    return;
  FRaporButonu = AButon;
  FRaporSlotAdi = ASlotAdi;
  QWidget *W = AButon->Widget();
  // The button's lower left corner in screen coordinates.
  const QPoint P = W->mapToGlobal(QPoint(0, W->height()));
  PopupOzelRapor->SetPopupComponent(AButon);
  PopupOzelRapor->Popup(P.x(), P.y());
}

// Works out which report slot the open menu belongs to and derives its key, settings file and
// default report. The arguments are written only on the way to a true result, so a false one
// leaves them untouched.
bool TAnaF::RaporSlotuBul(QString &AAnahtar, QString &ASlot, QString &AVarsayilan, TComponent *&AForm) {
  TComponent *C = PopupOzelRapor ? PopupOzelRapor->PopupComponent() : nullptr;
  if (!C)
    return false;
  QString Ad;
  // The remembered slot name counts only while the popup still belongs to the button that set it;
  // otherwise a name left from an earlier menu would pick the wrong report. Tool buttons are left
  // to the other branch, which uses their own names.
  if (C == FRaporButonu && !FRaporSlotAdi.isEmpty() && !dynamic_cast<TToolButton *>(C)) {
    // A card's push button under the name its slot keeps.
    AForm = C->Owner();
    Ad = FRaporSlotAdi;
  } else {
    // 1. The tool bar's first visible button whose left edge is the popup point.
    auto *B = dynamic_cast<TToolButton *>(C);
    // The popup component may be a button of the bar or the bar itself.
    TToolBar *Bar = B ? B->ToolBar() : dynamic_cast<TToolBar *>(C);
    if (!Bar)
      return false;
    const int X = Bar->mapFromGlobal(PopupOzelRapor->PopupPoint()).x();
    TToolButton *Bulunan = nullptr;
    for (int I = 0; I < Bar->ButtonCount() && !Bulunan; ++I)
      if (TToolButton *T = Bar->Buttons(I); T && T->isVisible() && T->x() == X)
        Bulunan = T;
    // No button starts at that point, so the popup's own button is taken. When the popup belongs
    // to the bar itself there is none, and the search fails.
    if (!Bulunan)
      Bulunan = B;
    if (!Bulunan)
      return false;
    AForm = Bar->Owner();
    Ad = Bulunan->Name();
  }
  // For example, the owner F_KalanlarF and a button ToolButton1 give the key
  // "F_KalanlarF_ToolButton1" and that name with ".ini" in the settings folder. Renaming a form or
  // a button therefore cuts it off from its saved settings.
  AAnahtar = (AForm ? AForm->Name() : QString()) + QLatin1Char('_') + Ad;
  ASlot = AnaRaporIniDizini() + AAnahtar + QStringLiteral(".ini");
  AVarsayilan = AnaRaporVarsayilani(this, AAnahtar);
  return true;
}

void TAnaF::Onizleme1Click(TObject *Sender) {
  QString Anahtar, Slot, Varsayilan;
  TComponent *Form = nullptr;
  if (!DkRapor || !RaporSlotuBul(Anahtar, Slot, Varsayilan, Form))
    return;
  // 1. The in-house list's grid is hidden while its report runs, whatever the end.
  TControl *Gizli = nullptr;
  if (Form && Form->Name() == QLatin1String("F_KalanlarF"))
    Gizli = dynamic_cast<TControl *>(Form->FindComponent(QStringLiteral("DKRXDBGrid1")));
  // The destructor puts the grid back on each return below and on an exception. The earlier
  // visibility is read while the object is built, so this must stand before the grid is hidden.
  struct TGeriGoster {
    TControl *C;
    bool Gorunur;
    ~TGeriGoster() {
      if (C)
        C->SetVisible(Gorunur);
    }
  } GeriGoster{Gizli, Gizli && Gizli->Visible()};
  if (Gizli)
    Gizli->SetVisible(false);
  // 2. The forms' own checks (the registration card's guest choice).
  if (!RaporOnKontrolleri(Anahtar))
    return;
  // 3. The report of the slot.
  const QString Rapor = DkRapor->DefRaporBul(Slot, Varsayilan, false);
  if (Rapor.isEmpty())
    return;
  // Set before the output starts, because the engine's printer and copies events read the slot
  // from here.
  SonRaporAyarDosyasi = Slot;
  if (!QFileInfo::exists(DkRapor->ResolveFile(Rapor))) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->MesajBilgi(QLatin1Char('"') + Rapor + QStringLiteral("\"\r\nRapor Dosyası Bulunamadı!!.."), 1);
    return;
  }
  // Whatever is not one of these three items, "Ön İzleme" included, ends in the preview.
  if (Sender == Yazdir1)
    DkRapor->Print(Rapor);
  else if (Sender == EmailOlarakGonder1)
    DkRapor->EMail(Rapor, QString());
  else if (Sender == PDFOlarakKaydet1)
    DkRapor->Pdf(Rapor);
  else
    DkRapor->Preview(Rapor);
}

void TAnaF::asarla1Click(TObject *) {
  QString Anahtar, Slot, Varsayilan;
  TComponent *Form = nullptr;
  if (!DkRapor || !RaporSlotuBul(Anahtar, Slot, Varsayilan, Form))
    return;
  const QString Rapor = DkRapor->DefRaporBul(Slot, Varsayilan, true);
  if (!Rapor.isEmpty())
    DkRapor->Dizayn(Rapor);
}

void TAnaF::Ayarlar1Click(TObject *) {
  QString Anahtar, Slot, Varsayilan;
  TComponent *Form = nullptr;
  if (!DkRapor || !RaporSlotuBul(Anahtar, Slot, Varsayilan, Form))
    return;
  DkRapor->Ayarla(Slot, Varsayilan, true);
}

// The direct print of a tool button, without the menu. The settings file joins the owner and
// button names without an underscore, while the default's key has one: F_KalanlarF and ToolButton1
// give "F_KalanlarFToolButton1.ini" but the key "F_KalanlarF_ToolButton1".
void TAnaF::ToolButtonRaporClick(TObject *Sender) {
  auto *B = dynamic_cast<TToolButton *>(Sender);
  if (!B || !DkRapor)
    return;
  const QString Sahip = B->Owner() ? B->Owner()->Name() : QString();
  const QString Slot = AnaRaporIniDizini() + Sahip + B->Name() + QStringLiteral(".ini");
  const QString Varsayilan = AnaRaporVarsayilani(this, Sahip + QLatin1Char('_') + B->Name());
  QString Rapor = DkRapor->DefRaporBul(Slot, Varsayilan, false);
  // The name "default" stands for a report called like the button's caption.
  if (Rapor == QLatin1String("default"))
    Rapor = B->Caption();
  if (Rapor.isEmpty())
    return;
  DkRapor->Print(Rapor);
}

void TAnaF::DkRaporGetParam(TObject *, TComponent *&Component, QString &GValue, const QString &ParamStr) {
  try {
    if (ParamStr == QLatin1String("FIRMALOGO")) {
      if (ImageFIRMA_LOGO)
        RaporResmiAta(Component, ImageFIRMA_LOGO->Picture().toImage());
      return;
    }
    if (ParamStr == QLatin1String("KONAKLAMAVERGI_ORANI")) {
      TDataSet *A = D_Genel ? D_Genel->Ayar_Ds : nullptr;
      TField *Kullan = A && A->Active() ? A->FindField(QStringLiteral("KONAKLAMA_VERGISI_KULLAN")) : nullptr;
      TField *Oran = A && A->Active() ? A->FindField(QStringLiteral("KONAKLAMA_VERGI_ORANI")) : nullptr;
      // The rate is handed over only when the settings row switches the tax on with 1; otherwise
      // the engine's value stays.
      if (Kullan && Oran && Kullan->AsInteger() == 1)
        GValue = Oran->AsString();
      return;
    }
    // Works on a copy, so a parameter that RaporParametresi refuses, or fails on halfway, leaves
    // GValue as it was.
    QString Deger = GValue;
    if (RaporParametresi(Component, ParamStr, Deger))
      GValue = Deger;
  } catch (...) {
    // A parameter that cannot be filled keeps its value.
  }
}

// Without a remembered slot the engine's own printer index stands. AppEvents1Exception clears the
// slot, so a failed report does not hand its printer to the next one.
void TAnaF::DkRaporGetPrinterIndex(TObject *, int &PrnIndex) {
  if (!SonRaporAyarDosyasi.isEmpty() && DkRapor)
    PrnIndex = DkRapor->DefPrinterBul(SonRaporAyarDosyasi);
}

void TAnaF::DkRaporGetPrinterCopies(TObject *, int &Copies) {
  if (!SonRaporAyarDosyasi.isEmpty() && DkRapor)
    Copies = DkRapor->DefKopyaBul(SonRaporAyarDosyasi);
}

// Looks at the first form of the screen list only. YGizleClick does nothing while this gives a
// preview, so Esc does not hide the program from under it.
TForm *TAnaF::OndekiRaporOnizlemesi() const {
  if (!Screen || Screen->FormCount() == 0)
    return nullptr;
  return dynamic_cast<TDkRaporPreviewF *>(Screen->Forms(0));
}
